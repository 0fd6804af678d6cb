// Generates every picture of the game into assets/pictures, plus two review sheets into
// assets/review. Deterministic: the same bytes on every run on one machine.
//
//   teskra_pictures [assets-dir] [blue-marble-texture]
#include "Earth.h"
#include "Faces.h"
#include "Gif.h"
#include "Paint.h"
#include "Screens.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <exception>

namespace {

QImage firstFrame(const gen::IndexedFrames& anim) {
    QImage img(anim.width, anim.height, QImage::Format_RGB32);
    for (int y = 0; y < anim.height; ++y) {
        for (int x = 0; x < anim.width; ++x) {
            img.setPixel(x, y, anim.palette[anim.frames.front()[y * anim.width + x]]);
        }
    }
    return img;
}

QImage faceSheet(const std::vector<gen::FaceCard>& faces, const QImage& back) {
    constexpr int cols = 9, cw = 135, ch = 120, gap = 10, label = 14;
    const int rows = (static_cast<int>(faces.size()) + 1 + cols - 1) / cols;
    QImage sheet =
        gen::blankImage(cols * (cw + gap) + gap, rows * (ch + gap + label) + gap, QColor(24, 24, 24));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont f = gen::pixelFont(gen::fonts().sans, 11, true);
    for (size_t i = 0; i <= faces.size(); ++i) {
        const int x = gap + static_cast<int>(i % cols) * (cw + gap);
        const int y = gap + static_cast<int>(i / cols) * (ch + gap + label);
        const bool isBack = i == faces.size();
        p.drawImage(x, y + label, isBack ? back : faces[i].image);
        p.setPen(Qt::white);
        p.setFont(f);
        p.drawText(QRect(x, y, cw, label), Qt::AlignLeft | Qt::AlignVCenter,
                   isBack ? QString("Back") : QString("Rb%1").arg(i + 1));
    }
    return sheet;
}

QImage otherSheet(const std::vector<gen::NamedImage>& items) {
    // Large pictures at half size, small ones at full size, flowed into rows.
    constexpr int width = 1060, gap = 12, label = 14;
    std::vector<std::pair<QRect, const gen::NamedImage*>> placed;
    int x = gap, y = gap, rowH = 0;
    for (const auto& item : items) {
        const bool big = item.image.width() > 520;
        const QSize s = big ? item.image.size() / 2 : item.image.size();
        if (x + s.width() + gap > width) {
            x = gap;
            y += rowH + gap + label;
            rowH = 0;
        }
        placed.push_back({QRect(QPoint(x, y + label), s), &item});
        x += std::max(s.width(), 90) + gap;
        rowH = std::max(rowH, s.height());
    }
    QImage sheet = gen::blankImage(width, y + rowH + label + gap, QColor(40, 40, 48));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setFont(gen::pixelFont(gen::fonts().sans, 10, true));
    for (const auto& [r, item] : placed) {
        p.drawImage(r, item->image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        p.setPen(Qt::white);
        p.drawText(QRect(r.left(), r.top() - label, 300, label), Qt::AlignLeft | Qt::AlignVCenter,
                   item->file);
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString assets = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TESKRA_ASSETS_DIR);
    const QString texture =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : "/usr/share/xplanet/images/earth.jpg";
    try {
        gen::registerFonts(assets + "/fonts");
        const gen::Earth earth(texture);
        const QString out = assets + "/pictures/";
        QDir().mkpath(out);
        QDir().mkpath(assets + "/review");
        std::vector<gen::NamedImage> others;
        auto save = [&](const QString& file, const QImage& img) {
            gen::savePng(img, out + file);
            others.push_back({file, img});
        };

        const auto faces = gen::faceCards();
        QFile credits(out + "credits.txt");
        if (!credits.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            throw std::runtime_error("cannot write credits.txt");
        }
        for (size_t i = 0; i < faces.size(); ++i) {
            gen::savePng(faces[i].image, out + QString("Rb%1.png").arg(i + 1));
            credits.write(faces[i].credit.toUtf8() + "\n");
        }
        credits.close();
        const QImage back = gen::cardBack();
        gen::savePng(back, out + "Back.png");

        save("Form2_StorBild1.png", gen::loadingPicture(earth));
        save("StorBild1.png", gen::menuScreenPicture(earth));
        save("Bakgrund2.png", gen::boardBackground(earth));
        save("Imagehighscoreback.png", gen::highScoreBackground(earth));
        for (const auto& item : gen::menuStripPictures()) {
            save(item.file, item.image);
        }
        for (const auto& item : gen::buttonPictures()) {
            save(item.file, item.image);
        }
        for (const auto& item : gen::icons(earth)) {
            gen::savePng(item.image.convertToFormat(QImage::Format_ARGB32), out + item.file);
            others.push_back(item);
        }
        const auto anim = gen::titleAnimation();
        gen::writeLoopingGif(anim, 5, out + "imageanim.gif");
        others.push_back({"imageanim.gif (frame 1)", firstFrame(anim)});
        const auto noise = gen::staticNoise(135, 120, 1234);
        gen::writeLoopingGif(noise, 5, out + "Imagenoise.gif");
        others.push_back({"Imagenoise.gif (frame 1)", firstFrame(noise)});
        const auto wide = gen::staticNoise(380, 23, 5678);
        gen::writeLoopingGif(wide, 5, out + "Imagenoisewide.gif");
        others.push_back({"Imagenoisewide.gif (frame 1)", firstFrame(wide)});

        gen::savePng(faceSheet(faces, back), assets + "/review/faces.png");
        gen::savePng(otherSheet(others), assets + "/review/others.png");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "teskra_pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
