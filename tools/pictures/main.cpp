// SPDX-License-Identifier: GPL-3.0-or-later
// Generates every picture of the game into assets/pictures, plus two review sheets into
// assets/review. Deterministic: the same bytes on every run on one machine.
//
//   teskra_pictures [assets-dir] [blue-marble-texture]
//   teskra_pictures --variants OUT-DIR --scale K [assets-dir] [blue-marble-texture]
//
// The second form draws the same pictures at K (2 or 3) pixels per logical pixel into OUT-DIR
// as name@Kx.png / name@Kx.gif, with pictures@Kx.qrc listing them for the resource compiler.
#include "Earth.h"
#include "Faces.h"
#include "Gif.h"
#include "Paint.h"
#include "Screens.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QStringList>

#include <cstdio>
#include <exception>
#include <functional>

namespace {

// Frames hold palette indices in row order, so the pixel at (x, y) is entry y * width + x: in a
// 135-wide picture, (2, 1) reads entry 137. The animation needs at least one frame, because
// front() on an empty list is undefined.
QImage firstFrame(const gen::IndexedFrames& anim) {
    QImage img(anim.width, anim.height, QImage::Format_RGB32);
    for (int y = 0; y < anim.height; ++y) {
        for (int x = 0; x < anim.width; ++x) {
            img.setPixel(x, y, anim.palette[anim.frames.front()[y * anim.width + x]]);
        }
    }
    return img;
}

// Lays the faces out in a grid nine cells wide, with the card back in one extra cell after the
// last face. Pictures are drawn at their own size, so they have to fit the 135 x 120 cell.
QImage faceSheet(const std::vector<gen::FaceCard>& faces, const QImage& back) {
    constexpr int cols = 9, cw = 135, ch = 120, gap = 10, label = 14;
    // Rounds up with the back counted in: 35 faces make 36 cells and (35 + 1 + 8) / 9 = 4 rows,
    // while 36 faces make 37 cells and 5 rows.
    const int rows = (static_cast<int>(faces.size()) + 1 + cols - 1) / cols;
    QImage sheet =
        gen::blankImage(cols * (cw + gap) + gap, rows * (ch + gap + label) + gap, QColor(24, 24, 24));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont f = gen::pixelFont(gen::fonts().sans, 11, true);
    // Runs one step past the last face for the back. The isBack test keeps faces[i] from being
    // read at that index.
    for (size_t i = 0; i <= faces.size(); ++i) {
        const int x = gap + static_cast<int>(i % cols) * (cw + gap);
        const int y = gap + static_cast<int>(i / cols) * (ch + gap + label);
        const bool isBack = i == faces.size();
        p.drawImage(x, y + label, isBack ? back : faces[i].image);
        p.setPen(Qt::white);
        p.setFont(f);
        // The label counts from 1, matching the Rb file names that main and writeVariants give the
        // same face.
        p.drawText(QRect(x, y, cw, label), Qt::AlignLeft | Qt::AlignVCenter,
                   isBack ? QString("Back") : QString("Rb%1").arg(i + 1));
    }
    return sheet;
}

// Works in two passes: the first gives each picture its place and so finds the height of the
// sheet, the second paints onto an image of that height.
QImage otherSheet(const std::vector<gen::NamedImage>& items) {
    // Large pictures at half size, small ones at full size, flowed into rows.
    constexpr int width = 1060, gap = 12, label = 14;
    // Points into items, which stays unchanged and outlives this list, so no picture is copied.
    std::vector<std::pair<QRect, const gen::NamedImage*>> placed;
    int x = gap, y = gap, rowH = 0;
    for (const auto& item : items) {
        const bool big = item.image.width() > 520;
        const QSize s = big ? item.image.size() / 2 : item.image.size();
        // Starts a new row when the picture and its right margin don't fit. Two 520-wide pictures
        // can't share a row: the first moves x from 12 to 544, and 544 + 520 + 12 = 1076 is over
        // 1060.
        if (x + s.width() + gap > width) {
            x = gap;
            y += rowH + gap + label;
            rowH = 0;
        }
        placed.push_back({QRect(QPoint(x, y + label), s), &item});
        // Narrow pictures such as icons still take 90 pixels, which leaves their file names some
        // room.
        x += std::max(s.width(), 90) + gap;
        rowH = std::max(rowH, s.height());
    }
    // y is still the top of the last row here, so that row's label and height have to be added.
    QImage sheet = gen::blankImage(width, y + rowH + label + gap, QColor(40, 40, 48));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setFont(gen::pixelFont(gen::fonts().sans, 10, true));
    for (const auto& [r, item] : placed) {
        // The pictures come in different formats, Format_Indexed8 among them. Converting gives the
        // painter one true-colour format to scale smoothly.
        p.drawImage(r, item->image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        p.setPen(Qt::white);
        p.drawText(QRect(r.left(), r.top() - label, 300, label), Qt::AlignLeft | Qt::AlignVCenter,
                   item->file);
    }
    return sheet;
}

// The still pictures of the windows, after the faces and the card back, in the order both
// outputs write them.
void saveScreenPictures(const gen::Earth& earth,
                        const std::function<void(const QString&, const QImage&)>& save) {
    // The callback decides what saving means: writeVariants adds the scale to the name and lists
    // it, while main also keeps the picture for the review sheet.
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
    for (const auto& item : gen::scoreBoxPictures()) {
        save(item.file, item.image);
    }
}

// The pictures at a pixel scale of 2 or 3, with the resource list that names them.
void writeVariants(const gen::Earth& earth, const QString& outDir, int k) {
    // The drawing calls below take no scale argument, so this object carries it. It has to be a
    // named variable: a temporary would be destroyed at the end of its own statement.
    const gen::ScaleScope scale(k);
    QDir().mkpath(outDir);
    const QString suffix = QStringLiteral("@%1x").arg(k);
    QStringList written;
    auto save = [&](const QString& file, const QImage& img) {
        const QString name = QString(file).insert(file.lastIndexOf('.'), suffix);
        gen::savePng(img, outDir + "/" + name, 3); // build output: speed over size
        written << name;
    };
    auto gif = [&](const QString& file, const gen::IndexedFrames& anim) {
        const QString name = QString(file).insert(file.lastIndexOf('.'), suffix);
        gen::writeLoopingGif(anim, 5, outDir + "/" + name);
        written << name;
    };
    const auto faces = gen::faceCards();
    for (size_t i = 0; i < faces.size(); ++i) {
        save(QString("Rb%1.png").arg(i + 1), faces[i].image);
    }
    save("Back.png", gen::cardBack());
    saveScreenPictures(earth, save);
    // Sizes, seeds and file names repeat those in main, so a change to either list has to be made
    // in both.
    gif("imageanim.gif", gen::titleAnimation());
    gif("Imagenoise.gif", gen::staticNoise(135, 120, 1234));
    gif("Imagenoisewide.gif", gen::staticNoise(380, 23, 5678));

    QByteArray qrc = "<RCC>\n  <qresource prefix=\"/pictures\">\n";
    // The resource compiler resolves these names relative to the .qrc file, which lies in the same
    // directory, so they carry no path.
    for (const QString& name : written) {
        qrc += "    <file>" + name.toUtf8() + "</file>\n";
    }
    qrc += "  </qresource>\n</RCC>\n";
    QFile list(outDir + QStringLiteral("/pictures%1.qrc").arg(suffix));
    // A short write counts as a failure too. The exception ends up in main's handler and gives
    // exit code 1.
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate) || list.write(qrc) != qrc.size()) {
        throw std::runtime_error("cannot write the resource list in " + outDir.toStdString());
    }
}

} // namespace

// Returns 0 on success, 1 when generation throws and 2 for a scale outside the range.
int main(int argc, char** argv) {
    // Has to come before QGuiApplication, which picks its platform plugin while it is constructed.
    // With the offscreen plugin no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QString variantDir;
    int variantScale = 0;
    if (args.size() >= 4 && args[0] == "--variants" && args[2] == "--scale") {
        variantDir = args[1];
        variantScale = args[3].toInt();
        // Drops the four option words, so the assets directory and the texture sit at indexes 0
        // and 1 in both forms.
        args = args.mid(4);
        // toInt() gives 0 for text that isn't a number, so that is rejected here as well. Past
        // this check a non-zero variantScale means the second form.
        if (variantScale < 2 || variantScale > 3) {
            std::fprintf(stderr, "teskra_pictures: --scale must be 2 or 3\n");
            return 2;
        }
    }
    const QString assets = args.size() > 0 ? args[0] : QStringLiteral(TESKRA_ASSETS_DIR);
    const QString texture = args.size() > 1 ? args[1] : "/usr/share/xplanet/images/earth.jpg";
    try {
        if (variantScale != 0) {
            gen::registerFonts(assets + "/fonts");
            const gen::Earth earth(texture);
            writeVariants(earth, variantDir, variantScale);
            return 0;
        }
        // Fonts come before any drawing, since the sheet labels take their family from
        // gen::fonts().
        gen::registerFonts(assets + "/fonts");
        const gen::Earth earth(texture);
        const QString out = assets + "/pictures/";
        QDir().mkpath(out);
        QDir().mkpath(assets + "/review");
        std::vector<gen::NamedImage> others;
        // Keeps each picture for the review sheet as well. QImage shares its pixels, so the list
        // doesn't duplicate them.
        auto save = [&](const QString& file, const QImage& img) {
            gen::savePng(img, out + file);
            others.push_back({file, img});
        };

        const auto faces = gen::faceCards();
        QFile credits(out + "credits.txt");
        if (!credits.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            throw std::runtime_error("cannot write credits.txt");
        }
        // Line n of credits.txt belongs to Rb n, as both follow the order of faces.
        for (size_t i = 0; i < faces.size(); ++i) {
            gen::savePng(faces[i].image, out + QString("Rb%1.png").arg(i + 1));
            credits.write(faces[i].credit.toUtf8() + "\n");
        }
        credits.close();
        const QImage back = gen::cardBack();
        gen::savePng(back, out + "Back.png");

        saveScreenPictures(earth, save);
        for (const auto& item : gen::icons(earth)) {
            gen::savePng(item.image.convertToFormat(QImage::Format_ARGB32), out + item.file);
            others.push_back(item);
        }
        const auto anim = gen::titleAnimation();
        gen::writeLoopingGif(anim, 5, out + "imageanim.gif");
        // This text serves only as a label on the sheet; the GIF itself was written above.
        others.push_back({"imageanim.gif (frame 1)", firstFrame(anim)});
        const auto noise = gen::staticNoise(135, 120, 1234);
        gen::writeLoopingGif(noise, 5, out + "Imagenoise.gif");
        others.push_back({"Imagenoise.gif (frame 1)", firstFrame(noise)});
        const auto wide = gen::staticNoise(380, 23, 5678);
        gen::writeLoopingGif(wide, 5, out + "Imagenoisewide.gif");
        others.push_back({"Imagenoisewide.gif (frame 1)", firstFrame(wide)});

        gen::savePng(faceSheet(faces, back), assets + "/review/faces.png");
        // Has to wait until others is complete, because the sheet shows just what has been
        // collected by then.
        gen::savePng(otherSheet(others), assets + "/review/others.png");
    } catch (const std::exception& e) {
        // Pictures written before the failure stay on disk, so the output directory may hold a mix
        // of new and old files.
        std::fprintf(stderr, "teskra_pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
