#include "Screens.h"

#include "Paint.h"

#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

const QString kTitle = QStringLiteral("Teskra Earth");

// ---------------------------------------------------------------------------------------------
// Menu strip. Coordinates are those of the 1000 x 50 base picture; the strip shows it one row
// down, so a lit picture placed at strip (x, y) covers base pixels from (x, y - 1).

const QColor kUnlit(0x9A, 0xA3, 0x9D);
const QColor kUnlitCommand(0xC4, 0xC8, 0xC5);
const QColor kLit(0xFF, 0xFF, 0xFF);
const QColor kCaption(0x2E, 0xB8, 0x4A);
const QRect kLevelRect(355, 2, 280, 43); // the level picture, in base coordinates
constexpr double kCaptionWidth = 255.0;

enum class Anchor { Left, Centre };

struct Word {
    QString key;
    QString text;
    double x;  // left edge or centre of the ink
    double cy; // centre of the ink
    int pixels;
    bool caption;
    bool level; // drawn in the level picture rather than the base
    Anchor anchor;
    QColor unlit;
    double maxWidth = 0; // the ink shrinks to this width when set
};

struct Lit {
    QString file;
    QString word;
    QRect stripRect; // position and size in the strip
};

std::vector<Word> stripWords() {
    std::vector<Word> w;
    // Entries stay inside their click areas, so each gets the click area's width less a margin.
    auto entry = [&](const QString& key, const QString& text, double cx, double clickWidth) {
        w.push_back({key, text, cx, 36.0, 11, false, false, Anchor::Centre, kUnlit, clickWidth - 4});
    };
    auto digit = [&](const QString& key, const QString& text, double cx, bool level) {
        w.push_back({key, text, cx, 36.0, 12, false, level, Anchor::Centre, kUnlit});
    };
    auto command = [&](const QString& key, const QString& text, double cx) {
        w.push_back({key, text, cx, 33.0, 13, false, false, Anchor::Centre, kUnlitCommand});
    };
    auto caption = [&](const QString& key, const QString& text, double left, bool level) {
        w.push_back({key, text, left, 12.0, 10, true, level, Anchor::Left, kCaption, kCaptionWidth});
    };
    caption("captionGame", "TYPE OF GAME", 32, false);
    caption("captionCards", "NO. OF CARDS (EQUAL TO EACH OTHER)", 370, false);
    caption("captionLevel", "CHOOSE LEVEL AGAINST COMPUTER (TWO CARDS)", 370, true);
    caption("captionMusic", "MUSIC IN GAME", 668, false);
    entry("onePlayer", "ONE PLAYER", 66.5, 69);
    entry("playerComputer", "PLAYER / COMPUTER", 169.0, 108);
    entry("playerPlayer", "PLAYER / PLAYER", 284.0, 90);
    const double digitCentre[8] = {0, 387.5, 400.5, 413.5, 427.0, 440.0, 453.5, 466.0};
    for (int d = 2; d <= 7; ++d) {
        digit(QString("digit%1").arg(d), QString::number(d), digitCentre[d], false);
    }
    for (int d = 1; d <= 5; ++d) {
        digit(QString("level%1").arg(d), QString::number(d), digitCentre[d], true);
    }
    entry("on", "ON", 692.0, 26);
    entry("off", "OFF", 721.0, 28);
    command("start", "START", 810.5);
    command("high", "HIGH-SCORE", 881.5);
    command("quit", "QUIT", 948.5);
    return w;
}

std::vector<Lit> litPictures() {
    return {
        {"Imagehigh.png", "high", {836, 19, 91, 31}},
        {"Imagestart.png", "start", {786, 16, 49, 34}},
        {"Imagequit.png", "quit", {929, 18, 39, 32}},
        {"ImageOnMusic.png", "on", {679, 29, 26, 21}},
        {"ImageOffMusic.png", "off", {707, 30, 28, 20}},
        {"ImageOnePlayer.png", "onePlayer", {24, 30, 90, 21}},
        {"Imageplayercomputer.png", "playerComputer", {98, 29, 143, 21}},
        {"Imageplayerplayer.png", "playerPlayer", {223, 29, 120, 21}},
        {"Imagec1.png", "level1", {381, 30, 15, 20}},
        {"Imagec2.png", "digit2", {394, 30, 15, 20}},
        {"Imagec3.png", "digit3", {407, 30, 14, 20}},
        {"Imagec4.png", "digit4", {420, 29, 15, 21}},
        {"Imagec5.png", "digit5", {433, 30, 14, 20}},
        {"Imagec6.png", "digit6", {447, 29, 14, 21}},
        {"Imagec7.png", "digit7", {460, 29, 13, 21}},
    };
}

QPainterPath wordPath(const Word& w) {
    QFont f = pixelFont(fonts().sans, w.pixels, true);
    if (w.caption) {
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    }
    QPainterPath path;
    path.addText(0, 0, f, w.text);
    // Shrink until the word fits its click area or group (the level caption must stay inside its
    // picture).
    while (w.maxWidth > 0 && path.boundingRect().width() > w.maxWidth && f.pixelSize() > 7) {
        f.setPixelSize(f.pixelSize() - 1);
        path = QPainterPath();
        path.addText(0, 0, f, w.text);
    }
    const QRectF box = path.boundingRect();
    const double left = w.anchor == Anchor::Left ? w.x : w.x - box.width() / 2;
    const QPointF shift(std::round(left - box.left()), std::round(w.cy - box.center().y()));
    return path.translated(shift);
}

// Coverage of one word as an alpha mask over the whole base picture.
QImage wordMask(const Word& w) {
    QImage mask = clearImage(1000, 50);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(wordPath(w));
    return mask;
}

void blendMask(QImage& img, const QImage& mask, const QColor& c, QPoint offset = {}) {
    offset *= scaleOf(img); // a logical offset, in the image's pixels
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const int my = y + offset.y();
        if (my < 0 || my >= mask.height()) {
            continue;
        }
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(my));
        for (int x = 0; x < img.width(); ++x) {
            const int mx = x + offset.x();
            if (mx < 0 || mx >= mask.width()) {
                continue;
            }
            const double a = qAlpha(m[mx]) / 255.0;
            if (a > 0) {
                line[x] = mix(QColor::fromRgb(line[x]), c, a).rgba();
            }
        }
    }
}

QRect inkRect(const QImage& mask) {
    int l = mask.width(), t = mask.height(), r = -1, b = -1;
    for (int y = 0; y < mask.height(); ++y) {
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            if (qAlpha(m[x]) > 40) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
        }
    }
    return QRect(QPoint(l, t), QPoint(r, b));
}

void drawMarker(QImage& img, const QRect& ink, QPoint offset = {}) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(accentGreen());
    const double w = std::max(6.0, std::round(ink.width() * 0.6));
    const double cx = ink.left() + ink.width() / 2.0;
    p.drawRect(QRectF(std::round(cx - w / 2), ink.bottom() + 3, w, 2).translated(-offset));
}

class Strip {
  public:
    Strip() : words_(stripWords()) {
        for (const Word& w : words_) {
            masks_[w.key] = wordMask(w);
            // Markers sit where the 1x ink puts them, at every pixel scale.
            const ScaleScope one(1);
            ink_[w.key] = inkRect(wordMask(w));
        }
    }

    QImage background() const {
        QImage img = blankImage(1000, 50);
        QPainter p(&img);
        const QColor line(0x1E, 0x5E, 0x2C);
        p.fillRect(QRect(0, 49, 1000, 1), line);
        for (int x : {349, 656, 760}) {
            p.fillRect(QRect(x, 8, 1, 36), QColor(0x1B, 0x3A, 0x24));
        }
        return img;
    }

    // The base picture with litKey drawn lit (and marked); in level mode the level picture is laid
    // over it, as on screen.
    QImage compose(const QString& litKey, bool levelMode) const {
        QImage img = background();
        for (const Word& w : words_) {
            if (!w.level) {
                blendMask(img, masks_.at(w.key), w.key == litKey ? kLit : w.unlit);
            }
        }
        if (levelMode) {
            const QImage level = levelPicture(litKey);
            QPainter p(&img);
            p.drawImage(kLevelRect.topLeft(), level);
        }
        if (!litKey.isEmpty()) {
            drawMarker(img, ink_.at(litKey));
        }
        return img;
    }

    QImage levelPicture(const QString& litKey = {}) const {
        QImage img = blankImage(kLevelRect.width(), kLevelRect.height());
        for (const Word& w : words_) {
            if (w.level) {
                blendMask(img, masks_.at(w.key), w.key == litKey ? kLit : w.unlit, kLevelRect.topLeft());
            }
        }
        return img;
    }

    bool isLevelWord(const QString& key) const {
        for (const Word& w : words_) {
            if (w.key == key) {
                return w.level;
            }
        }
        return false;
    }

  private:
    std::vector<Word> words_;
    std::map<QString, QImage> masks_;
    std::map<QString, QRect> ink_;
};

QImage litButton(int w, int h, const QString& text, int pixels) {
    QImage img = blankImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect ink =
        drawTextCentred(p, pixelFont(fonts().sans, pixels, true), text, QPointF(w / 2.0, h / 2.0 - 2), kLit);
    p.end();
    drawMarker(img, ink);
    return img;
}

void drawGlobe(QPainter& p, const Earth& earth, QPointF centre, int diameter, double lat0, double lon0,
               double glowAlpha = 0.55) {
    // Atmosphere glow behind the globe.
    QRadialGradient g(centre, diameter * 0.62);
    g.setColorAt(0.78, QColor(80, 170, 255, static_cast<int>(255 * glowAlpha)));
    g.setColorAt(0.84, QColor(60, 140, 255, static_cast<int>(110 * glowAlpha)));
    g.setColorAt(1.0, QColor(20, 60, 160, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, diameter * 0.62, diameter * 0.62);
    const int k = pictureScale();
    QImage globe = earth.globe(diameter * k, lat0, lon0);
    globe.setDevicePixelRatio(k);
    p.drawImage(QPointF(centre.x() - diameter / 2.0, centre.y() - diameter / 2.0), globe);
}

QPainterPath titlePath(int pixels) {
    QPainterPath path;
    path.addText(0, 0, pixelFont(fonts().script, pixels), kTitle);
    return path;
}

void drawTitle(QPainter& p, QPointF centre, int pixels, const QColor& colour, bool shadow) {
    QPainterPath path = titlePath(pixels);
    const QRectF box = path.boundingRect();
    path.translate(std::round(centre.x() - box.center().x()), std::round(centre.y() - box.center().y()));
    p.setPen(Qt::NoPen);
    if (shadow) {
        p.setBrush(QColor(0, 0, 0, 170));
        p.drawPath(path.translated(3, 3));
    }
    p.setBrush(colour);
    p.drawPath(path);
}

std::vector<QRgb> quantisePalette(const QImage& img, int colours) {
    // Popularity over a 5-bit-per-channel histogram: enough for a picture that is mostly black,
    // grey and one globe.
    std::map<std::uint32_t, int> counts;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const std::uint32_t key =
                (qRed(line[x]) >> 3) << 10 | (qGreen(line[x]) >> 3) << 5 | (qBlue(line[x]) >> 3);
            ++counts[key];
        }
    }
    std::vector<std::pair<int, std::uint32_t>> order;
    for (const auto& [key, n] : counts) {
        order.emplace_back(-n, key);
    }
    std::sort(order.begin(), order.end());
    std::vector<QRgb> palette;
    palette.push_back(qRgb(0, 0, 0));
    palette.push_back(qRgb(255, 255, 255));
    palette.push_back(accentGreen().rgb());
    for (const auto& [n, key] : order) {
        if (static_cast<int>(palette.size()) >= colours) {
            break;
        }
        const QRgb c =
            qRgb(((key >> 10) & 31) * 255 / 31, ((key >> 5) & 31) * 255 / 31, (key & 31) * 255 / 31);
        if (std::find(palette.begin(), palette.end(), c) == palette.end()) {
            palette.push_back(c);
        }
    }
    while (static_cast<int>(palette.size()) < colours) {
        const int v = static_cast<int>(palette.size());
        palette.push_back(qRgb(v, v, v));
    }
    return palette;
}

} // namespace

std::vector<NamedImage> menuStripPictures() {
    const Strip strip;
    std::vector<NamedImage> out;
    out.push_back({"Imagemeny.png", strip.compose({}, false)});
    out.push_back({"ImageLevelmeny.png", strip.levelPicture()});
    for (const Lit& lit : litPictures()) {
        const QImage full = strip.compose(lit.word, strip.isLevelWord(lit.word));
        const QRect base = lit.stripRect.translated(0, -1);
        const int k = scaleOf(full);
        QImage cut = full.copy(QRect(base.topLeft() * k, base.size() * k));
        cut.setDevicePixelRatio(k);
        out.push_back({lit.file, cut});
    }
    return out;
}

std::vector<NamedImage> buttonPictures() {
    return {{"Imagemenu.png", litButton(81, 33, "MENU", 14)}, {"Imageok.png", litButton(67, 28, "OK", 14)}};
}

QImage loadingPicture(const Earth& earth) {
    QImage img = blankImage(200, 200);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    drawGlobe(p, earth, QPointF(100, 58), 84, 25, 15, 0.45);
    drawTitle(p, QPointF(100, 122), 34, Qt::white, false);
    const QRect ink =
        drawTextCentred(p, pixelFont(fonts().sans, 11, true), "LOADING...", QPointF(100, 150), Qt::white);
    p.fillRect(QRectF(ink.left(), ink.bottom() + 4, ink.width(), 1), accentGreen());
    return img;
}

QImage menuScreenPicture(const Earth& earth) {
    QImage img = blankImage(1000, 533);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    Rng rng(4711);
    starField(p, rng, QRectF(0, 10, 1000, 523), 420, 0.9);
    drawGlobe(p, earth, QPointF(725, 300), 430, 18, 10);

    // Clear the sky behind the title, so no star reads as a stray mark beside the letters.
    {
        p.save();
        p.translate(265, 118);
        p.scale(1.0, 0.36);
        QRadialGradient shade(QPointF(0, 0), 250);
        shade.setColorAt(0.0, QColor(0, 0, 0, 255));
        shade.setColorAt(0.8, QColor(0, 0, 0, 255));
        shade.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawEllipse(QPointF(0, 0), 250, 250);
        p.restore();
    }

    // Title and a short line under it.
    drawTitle(p, QPointF(265, 92), 78, Qt::white, true);
    QFont sub = pixelFont(fonts().comic, 18, true);
    drawTextCentred(p, sub, "a memory journey around the world", QPointF(265, 152), accentGreen());

    // The lighter area at the lower left that frames the slideshow and its caption.
    const QRectF area(56, 270, 432, 202);
    QLinearGradient g(area.topLeft(), area.bottomRight());
    g.setColorAt(0.0, QColor(0x3A, 0x4A, 0x40));
    g.setColorAt(1.0, QColor(0x1C, 0x26, 0x20));
    p.setPen(QPen(QColor(0x3C, 0xDC, 0x5A, 150), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(area, 14, 14);
    // Subtle meridians on the area, as on the card backs.
    p.setPen(QPen(QColor(0x3C, 0xDC, 0x5A, 35), 1));
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i < 8; ++i) {
        p.drawLine(QPointF(area.left() + area.width() * i / 8, area.top() + 6),
                   QPointF(area.left() + area.width() * i / 8, area.bottom() - 6));
    }
    const QRect frame(196, 296, 137, 122);
    const QRect caption(81, 433, 381, 25);
    for (const QRect& r : {frame, caption}) {
        p.fillRect(r.adjusted(-3, -3, 3, 3), QColor(0x0C, 0x10, 0x0E));
        p.setPen(QPen(accentGreen(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(r).adjusted(-2.5, -2.5, 2.5, 2.5));
        p.fillRect(r, Qt::black);
    }
    QFont label = pixelFont(fonts().sans, 11, true);
    drawTextCentred(p, label, "PLACES OF THE GAME", QPointF(264, 284), QColor(0xDD, 0xE6, 0xE0));
    return img;
}

QImage boardBackground(const Earth& earth) {
    const int k = pictureScale();
    QImage map =
        earth.millerMap(1000 * k, 533 * k, 82.0).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    map.setDevicePixelRatio(k);
    QPainter p(&map);
    p.setRenderHint(QPainter::Antialiasing);
    // A little darker so the cards stand out, with a faint graticule.
    p.fillRect(map.rect(), QColor(0, 0, 0, 50));
    p.setPen(QPen(QColor(0x3C, 0xDC, 0x5A, 40), 1));
    for (int lon = -150; lon < 180; lon += 30) {
        const double x = (lon + 180.0) / 360.0 * 1000.0;
        p.drawLine(QPointF(x, 0), QPointF(x, 533));
    }
    const double scale = 1000 / (2 * M_PI);
    auto millerY = [](double lat) { return 1.25 * std::log(std::tan(M_PI / 4 + 0.4 * lat * M_PI / 180)); };
    for (int lat = -60; lat <= 60; lat += 30) {
        const double y = (millerY(82.0) - millerY(lat)) * scale;
        p.drawLine(QPointF(0, y), QPointF(1000, y));
    }
    return map;
}

QImage highScoreBackground(const Earth& earth) {
    QImage img = blankImage(530, 283);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    Rng rng(99);
    starField(p, rng, QRectF(0, 0, 530, 283), 160, 0.8);
    // Frame.
    p.setPen(QPen(QColor(0x3C, 0xDC, 0x5A, 180), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2.5, 2.5, 525, 278), 10, 10);
    drawGlobe(p, earth, QPointF(56, 150), 84, 20, -40, 0.5);
    drawGlobe(p, earth, QPointF(474, 150), 84, 25, 110, 0.5);
    const QFont f = pixelFont(fonts().sans, 30, true);
    const QRect ink = drawTextCentred(p, f, "HIGH-SCORE", QPointF(265, 24), Qt::white);
    p.fillRect(QRect(ink.left() + ink.width() / 4, ink.bottom() + 4, ink.width() / 2, 2), accentGreen());
    p.end();
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> table;
    for (QRgb c : quantisePalette(rgb, 256)) {
        table.push_back(c);
    }
    return rgb.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
}

std::vector<NamedImage> icons(const Earth& earth) {
    std::vector<NamedImage> out;
    for (int size : {32, 64, 128, 256}) {
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const double s = size;
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
        const int d = static_cast<int>(std::lround(s * 0.78));
        p.drawImage(QPointF((s - d) / 2.0, (s - d) / 2.0), earth.globe(d, 20, 15, 1.1));
        // A green orbit ring crossing the globe, the game's accent.
        p.setPen(QPen(accentGreen(), std::max(1.5, s * 0.06)));
        p.setBrush(Qt::NoBrush);
        p.save();
        p.translate(s / 2, s / 2);
        p.rotate(-20);
        p.drawEllipse(QPointF(0, 0), s * 0.47, s * 0.17);
        p.restore();
        out.push_back({QString("icon%1.png").arg(size), img});
    }
    return out;
}

IndexedFrames titleAnimation() {
    const int k = pictureScale();
    const int w = 400 * k, h = 100 * k;
    IndexedFrames anim;
    anim.width = w;
    anim.height = h;
    // 0..127: black to white; 128..255: black to a pale green-white, the shimmer.
    for (int i = 0; i < 128; ++i) {
        const int v = i * 255 / 127;
        anim.palette.push_back(qRgb(v, v, v));
    }
    for (int i = 0; i < 128; ++i) {
        const double t = i / 127.0;
        anim.palette.push_back(
            qRgb(static_cast<int>(190 * t), static_cast<int>(255 * t), static_cast<int>(205 * t)));
    }
    // Coverage of the lettering, centred in the rows that stay visible above the menu strip.
    QImage mask = clearImage(400, 100);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        drawTitle(p, QPointF(200, 42), 66, Qt::white, false);
    }
    Rng rng(2024);
    struct Spark {
        int x, y, start;
    };
    std::vector<Spark> sparks;
    while (sparks.size() < 14) {
        const int x = rng.below(400), y = rng.below(80);
        if (qAlpha(mask.pixel(x * k + k / 2, y * k + k / 2)) > 200) {
            sparks.push_back({x, y, rng.below(40)});
        }
    }
    constexpr int kFrames = 40;
    for (int f = 0; f < kFrames; ++f) {
        std::vector<std::uint8_t> frame(static_cast<std::size_t>(w * h), 0);
        const double band = -120.0 + 640.0 * f / kFrames;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const double a = qAlpha(mask.pixel(x, y)) / 255.0;
                if (a <= 0) {
                    continue;
                }
                const double d = (static_cast<double>(x) / k + 0.6 * y / k) - band;
                const double shine = std::exp(-d * d / (2 * 26.0 * 26.0));
                const double v = a * (0.82 + 0.18 * shine);
                frame[y * w + x] = static_cast<std::uint8_t>(shine > 0.45 ? 128 + std::lround(v * 127)
                                                                          : std::lround(v * 127));
            }
        }
        // Sparkles: a small four-point star that flares up for a few frames.
        for (const Spark& s : sparks) {
            const int age = (f - s.start + kFrames) % kFrames;
            if (age >= 6) {
                continue;
            }
            const double flare = std::sin(M_PI * (age + 0.5) / 6.0);
            const int reach = 1 + static_cast<int>(std::lround(3 * flare));
            // The star's arms in logical steps, each a k x k block wide.
            for (int i = -reach; i <= reach; ++i) {
                const auto value = static_cast<std::uint8_t>(
                    128 + std::lround(127 * flare * (1.0 - std::abs(i) / (reach + 1.0))));
                for (auto [lx, ly] : {std::pair{s.x + i, s.y}, std::pair{s.x, s.y + i}}) {
                    for (int dy = 0; dy < k; ++dy) {
                        for (int dx = 0; dx < k; ++dx) {
                            const int x = lx * k + dx, y = ly * k + dy;
                            if (x >= 0 && x < w && y >= 0 && y < h) {
                                frame[y * w + x] = std::max(frame[y * w + x], value);
                            }
                        }
                    }
                }
            }
        }
        anim.frames.push_back(std::move(frame));
    }
    return anim;
}

IndexedFrames staticNoise(int w, int h, std::uint32_t seed) {
    // Static is drawn grain by grain at the pixel scale: finer grain, the same look.
    const int k = pictureScale();
    const double logicalH = h;
    w *= k;
    h *= k;
    IndexedFrames anim;
    anim.width = w;
    anim.height = h;
    for (int i = 0; i < 32; ++i) {
        const int v = 12 + i * 243 / 31;
        anim.palette.push_back(qRgb(v, v, std::min(255, v + 4)));
    }
    Rng rng(seed);
    for (int f = 0; f < 10; ++f) {
        std::vector<std::uint8_t> frame(w * h);
        const double bar = std::fmod(f * logicalH / 10.0 * 1.0, logicalH);
        for (int y = 0; y < h; ++y) {
            const double ly = static_cast<double>(y) / k;
            const double dy = std::min(std::abs(ly - bar), logicalH - std::abs(ly - bar));
            const double lift = 8.0 * std::exp(-dy * dy / (2.0 * (logicalH / 8.0) * (logicalH / 8.0)));
            const double lineGain = rng.range(0.75, 1.1);
            double smear = rng.range(0, 31);
            for (int x = 0; x < w; ++x) {
                // Mostly fresh noise with a little horizontal smear, like a tube's scan lines.
                smear = smear * 0.35 + rng.range(0, 31) * 0.65;
                const double v = std::clamp(smear * lineGain + lift - 3.0, 0.0, 31.0);
                frame[y * w + x] = static_cast<std::uint8_t>(std::lround(v));
            }
        }
        anim.frames.push_back(std::move(frame));
    }
    return anim;
}

} // namespace gen
