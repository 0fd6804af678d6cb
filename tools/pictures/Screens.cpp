// SPDX-License-Identifier: GPL-3.0-or-later
#include "Screens.h"

#include "Paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <stdexcept>

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

const QString kTitle = QStringLiteral("Teskra Earth");

// ---------------------------------------------------------------------------------------------
// The game's one family of panels and buttons: night-blue fills, a green rim, white or cream
// text, rounded corners; the card back and the score boxes share it.

const QColor kNight(0x14, 0x2C, 0x46);     // button and panel fill
const QColor kNightDeep(0x0C, 0x1C, 0x2E); // deeper fill, text on the green chip
const QColor kRim(0x3C, 0xDC, 0x5A);       // the accent green

// A rounded button: night fill, a soft lighter top, the green rim.
void drawButtonShape(QPainter& p, const QRectF& r, double radius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0.0, QColor(0x1E, 0x40, 0x62));
    fill.setColorAt(1.0, kNight);
    p.setPen(QPen(kRim, 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
}

void fillPath(QPainter& p, const QPainterPath& path, const QColor& c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
    p.restore();
}

// ---------------------------------------------------------------------------------------------
// Menu strip. Coordinates are those of the 52-row strip; the base picture shows strip rows 1 to
// 50, so it is drawn one row up. Capitals are sized in pixels and sit on whole-pixel baselines.

const QColor kWord(0xC9, 0xD2, 0xCD);    // unlit entries, digits and commands
const QColor kHeader(0x5A, 0xD2, 0x72);  // the row captions
const QRect kLevelRect(355, 3, 280, 43); // the level picture, in the strip

constexpr double kEntryCaps = 9.0;
constexpr double kHeaderCaps = 8.0;
constexpr double kCommandCaps = 11.0;
constexpr double kDigitHeight = 10.0;
constexpr double kEntryBaseline = 43.0;
constexpr double kHeaderBaseline = 21.0;
constexpr double kCommandBaseline = 43.0;
// The chosen entry's chip and the commands' buttons: one row for all of them.
constexpr double kChipTop = 30.0, kChipBottom = 47.0;
constexpr double kButtonTop = 27.0, kButtonBottom = 48.0;

enum class Kind { Header, Entry, Digit, Command };

struct Word {
    QString key;
    QString text;
    Kind kind;
    double x;            // centre of the ink (entries, digits, commands) or its left edge (headers)
    bool level = false;  // drawn in the level picture rather than the base
    double maxWidth = 0; // the click area's width less a margin, or the caption's room
};

struct Lit {
    QString file;
    QString word;
    QRect stripRect; // position and size in the strip
};

std::vector<Word> stripWords() {
    std::vector<Word> w;
    // Entries stay inside their click areas: each gets the click area's width less a margin.
    auto entry = [&](const QString& key, const QString& text, double cx, double clickWidth) {
        w.push_back({key, text, Kind::Entry, cx, false, clickWidth - 3});
    };
    auto digit = [&](const QString& key, const QString& text, double cx, bool level) {
        w.push_back({key, text, Kind::Digit, cx, level, 11});
    };
    auto header = [&](const QString& key, const QString& text, double left, double room, bool level) {
        w.push_back({key, text, Kind::Header, left, level, room});
    };
    auto command = [&](const QString& key, const QString& text, double cx, double buttonWidth) {
        w.push_back({key, text, Kind::Command, cx, false, buttonWidth - 8});
    };
    header("captionGame", "TYPE OF GAME", 32, 300, false);
    header("captionCards", "NO. OF CARDS (EQUAL TO EACH OTHER)", 370, 276, false);
    header("captionLevel", "CHOOSE LEVEL AGAINST COMPUTER (TWO CARDS)", 370, 256, true);
    header("captionMusic", "MUSIC IN GAME", 668, 88, false);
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
    entry("on", "ON", 691.5, 26);
    entry("off", "OFF", 720.5, 28);
    command("start", "START", 810.0, 47);
    command("high", "HIGH-SCORE", 881.0, 89);
    command("quit", "QUIT", 948.0, 37);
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

// The word's outline in strip coordinates.
QPainterPath wordPath(const Word& w) {
    double caps = kEntryCaps, baseline = kEntryBaseline, tracking = 0.2;
    switch (w.kind) {
    case Kind::Header:
        caps = kHeaderCaps;
        baseline = kHeaderBaseline;
        tracking = 0.7;
        break;
    case Kind::Digit:
        caps = kDigitHeight;
        tracking = 0;
        break;
    case Kind::Command:
        caps = kCommandCaps;
        baseline = kCommandBaseline;
        tracking = 0.4;
        break;
    case Kind::Entry:
        break;
    }
    // Tighter letters first, then a smaller size, until the word fits its room.
    QPainterPath path = capsPath(fonts().condensed, w.text, caps, true, tracking);
    for (double t = tracking; path.boundingRect().width() > w.maxWidth && t > -0.4; t -= 0.1) {
        path = capsPath(fonts().condensed, w.text, caps, true, t);
    }
    const double width = path.boundingRect().width();
    const double left = w.kind == Kind::Header ? w.x : std::round(w.x - width / 2);
    return path.translated(left, baseline);
}

class Strip {
  public:
    Strip() : words_(stripWords()) {
        for (const Word& w : words_) {
            paths_[w.key] = wordPath(w);
        }
    }

    // The base picture (strip rows 1..50) with nothing lit.
    QImage base() const {
        QImage img = blankImage(1000, 50);
        QPainter p(&img);
        p.translate(0, -1);
        paintBase(p);
        return img;
    }

    // The whole strip as it shows with litKey lit (and the level picture in level mode), in
    // strip coordinates: the lit pictures are cut from it.
    QImage compose(const QString& litKey, bool levelMode) const {
        QImage img = blankImage(1000, 52);
        QPainter p(&img);
        p.save();
        p.translate(0, 1);
        p.drawImage(0, 0, base());
        p.restore();
        if (levelMode) {
            p.drawImage(kLevelRect.topLeft(), levelPicture());
        }
        if (!litKey.isEmpty()) {
            paintLit(p, litKey);
        }
        return img;
    }

    QImage levelPicture() const {
        QImage img = blankImage(kLevelRect.width(), kLevelRect.height());
        QPainter p(&img);
        p.translate(-kLevelRect.topLeft());
        for (const Word& w : words_) {
            if (w.level) {
                fillPath(p, paths_.at(w.key), colourOf(w));
            }
        }
        return img;
    }

    bool isLevelWord(const QString& key) const { return find(key).level; }

  private:
    const Word& find(const QString& key) const {
        for (const Word& w : words_) {
            if (w.key == key) {
                return w;
            }
        }
        throw std::runtime_error("no strip word " + key.toStdString());
    }

    static QColor colourOf(const Word& w) { return w.kind == Kind::Header ? kHeader : kWord; }

    void paintBase(QPainter& p) const {
        p.fillRect(QRect(0, 50, 1000, 1), QColor(0x1E, 0x5E, 0x2C));
        for (int x : {349, 656, 760}) {
            p.fillRect(QRect(x, 9, 1, 37), QColor(0x24, 0x44, 0x30));
        }
        for (const Word& w : words_) {
            if (!w.level) {
                fillPath(p, paths_.at(w.key), colourOf(w));
            }
        }
    }

    // A chosen entry or digit: its word in deep blue on a green chip. A command: its word in
    // white on a button of the panel family.
    void paintLit(QPainter& p, const QString& key) const {
        const Word& w = find(key);
        const QPainterPath& path = paths_.at(key);
        const QRectF ink = path.boundingRect();
        if (w.kind == Kind::Command) {
            const QRectF button(std::round(w.x - w.maxWidth / 2 - 4), kButtonTop, w.maxWidth + 8,
                                kButtonBottom - kButtonTop);
            drawButtonShape(p, button, 5);
            fillPath(p, path, Qt::white);
            return;
        }
        const double pad = w.kind == Kind::Digit ? 3 : 5;
        const double left = std::floor(ink.left() - pad), right = std::ceil(ink.right() + pad);
        QRectF chip(left, kChipTop, right - left, kChipBottom - kChipTop);
        const QRect lit = litRectOf(key);
        chip = chip.intersected(QRectF(lit));
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kRim);
        p.drawRoundedRect(chip, 4, 4);
        p.restore();
        fillPath(p, path, kNightDeep);
    }

    static QRect litRectOf(const QString& key) {
        for (const Lit& l : litPictures()) {
            if (l.word == key) {
                return l.stripRect;
            }
        }
        return QRect(0, 0, 1000, 52);
    }

    std::vector<Word> words_;
    std::map<QString, QPainterPath> paths_;
};

// MENU and OK: the words on a button of the panel family.
QImage litButton(int w, int h, const QString& text, double caps) {
    QImage img = blankImage(w, h);
    QPainter p(&img);
    drawButtonShape(p, QRectF(1, 2, w - 2, h - 4), 6);
    QPainterPath path = capsPath(fonts().condensed, text, caps, true, 0.8);
    const QRectF box = path.boundingRect();
    const double baseline = std::round(h / 2.0 + caps / 2.0);
    fillPath(p, path.translated(std::round((w - box.width()) / 2), baseline), Qt::white);
    return img;
}

void drawGlobe(QPainter& p, const Earth& earth, QPointF centre, int diameter, double lat0, double lon0,
               double glowAlpha = 0.55, double fadeFrom = -1, double fadeTo = -1) {
    // Atmosphere glow behind the globe. With a fade, the glow is painted on its own layer and
    // faded out towards fadeTo, so it ends softly above a picture's edge instead of at it.
    QRadialGradient g(centre, diameter * 0.62);
    g.setColorAt(0.78, QColor(80, 170, 255, static_cast<int>(255 * glowAlpha)));
    g.setColorAt(0.84, QColor(60, 140, 255, static_cast<int>(110 * glowAlpha)));
    g.setColorAt(1.0, QColor(20, 60, 160, 0));
    auto* target = dynamic_cast<QImage*>(p.device());
    if (fadeTo > fadeFrom && target != nullptr) {
        QImage layer(target->size(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(target->devicePixelRatio());
        layer.fill(Qt::transparent);
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.setPen(Qt::NoPen);
        lp.setBrush(g);
        lp.drawEllipse(centre, diameter * 0.62, diameter * 0.62);
        lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(QPointF(0, fadeFrom), QPointF(0, fadeTo));
        fade.setColorAt(0.0, QColor(0, 0, 0, 255));
        fade.setColorAt(1.0, QColor(0, 0, 0, 0));
        lp.fillRect(
            QRectF(0, 0, layer.deviceIndependentSize().width(), layer.deviceIndependentSize().height()),
            fade);
        lp.end();
        p.drawImage(QPointF(0, 0), layer);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(centre, diameter * 0.62, diameter * 0.62);
    }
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

// A 256-colour picture of an image that is opaque but for its rounded corners: the opaque
// pixels share 240 colours, the corners' soft edge takes the other 16 (the edge colour at 15
// steps of cover, and clear).
QImage withClearCorners(const QImage& drawn) {
    constexpr int edgeSteps = 15;
    const QImage argb = drawn.convertToFormat(QImage::Format_ARGB32);
    QImage rgb = argb.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> table;
    for (QRgb c : quantisePalette(rgb, 256 - edgeSteps - 1)) {
        table.push_back(c);
    }
    QImage out = rgb.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
    const int firstEdge = static_cast<int>(table.size());
    table.push_back(qRgba(0, 0, 0, 0));
    for (int step = 1; step <= edgeSteps; ++step) {
        table.push_back(qRgba(kRim.red(), kRim.green(), kRim.blue(), step * 255 / (edgeSteps + 1)));
    }
    out.setColorTable(table);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha < 255) {
                const int step = std::min(edgeSteps, (alpha * (edgeSteps + 1) + 127) / 255);
                out.setPixel(x, y, static_cast<uint>(firstEdge + step));
            }
        }
    }
    out.setDevicePixelRatio(drawn.devicePixelRatio());
    return out;
}

} // namespace

std::vector<NamedImage> menuStripPictures() {
    const Strip strip;
    std::vector<NamedImage> out;
    out.push_back({"Imagemeny.png", strip.base()});
    out.push_back({"ImageLevelmeny.png", strip.levelPicture()});
    for (const Lit& lit : litPictures()) {
        const QImage full = strip.compose(lit.word, strip.isLevelWord(lit.word));
        const int k = scaleOf(full);
        QImage cut = full.copy(QRect(lit.stripRect.topLeft() * k, lit.stripRect.size() * k));
        cut.setDevicePixelRatio(k);
        out.push_back({lit.file, cut});
    }
    return out;
}

std::vector<NamedImage> buttonPictures() {
    return {{"Imagemenu.png", litButton(81, 33, "MENU", 12)}, {"Imageok.png", litButton(67, 28, "OK", 12)}};
}

namespace {

// A box of the panel family: night-blue, the green rim, rounded corners.
void familyBox(QPainter& p, const QRectF& r, double radius, bool solid = false) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0.0, QColor(0x1A, 0x3A, 0x5C));
    fill.setColorAt(1.0, kNightDeep);
    p.setPen(QPen(kRim, 1.0));
    if (solid) {
        p.setBrush(QColor(0x12, 0x28, 0x42)); // a picture of few colours: no bands
    } else {
        p.setBrush(fill);
    }
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
}

// A small card, face down (the back's colours) or face up (a sunny scene).
void miniCard(QPainter& p, const QRectF& r, double angle, bool faceUp) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(r.center());
    p.rotate(angle);
    const QRectF card(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    p.setPen(QPen(QColor(0xFF, 0xF1, 0xD0), 1.2));
    if (faceUp) {
        QLinearGradient sky(card.topLeft(), card.bottomLeft());
        sky.setColorAt(0.0, QColor(0x6C, 0xC6, 0xF4));
        sky.setColorAt(1.0, QColor(0xFF, 0xD8, 0x8A));
        p.setBrush(sky);
    } else {
        p.setBrush(QColor(0x1F, 0x5C, 0x8C));
    }
    p.drawRoundedRect(card, 2.5, 2.5);
    p.setPen(Qt::NoPen);
    QPainterPath inside;
    inside.addRoundedRect(card.adjusted(0.6, 0.6, -0.6, -0.6), 2, 2);
    p.setClipPath(inside);
    if (faceUp) {
        p.setBrush(QColor(0x62, 0xCC, 0x6E));
        p.drawEllipse(QPointF(0, card.bottom() + 2), card.width() * 0.7, card.height() * 0.35);
        p.setBrush(QColor(0xFF, 0xE0, 0x60));
        p.drawEllipse(QPointF(card.width() * 0.2, card.top() + card.height() * 0.3), 2.2, 2.2);
    } else {
        flatGlobe(p, QPointF(0, 0), card.width() * 0.3);
    }
    p.restore();
}

} // namespace

std::vector<NamedImage> scoreBoxPictures() {
    // The score box: two halves, each a player's name and points, split where the divider lies
    // (rows 36 to 38); a small globe watermark to the right of the points.
    QImage players = blankImage(87, 79);
    {
        QPainter p(&players);
        familyBox(p, QRectF(0, 0, 87, 79), 6);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(0.35);
        flatGlobe(p, QPointF(74, 26), 7);
        flatGlobe(p, QPointF(74, 66), 7);
    }
    // The wrong-move box: the caption and count above, two unmatched cards and a red cross below.
    QImage errors = blankImage(87, 79);
    {
        QPainter p(&errors);
        familyBox(p, QRectF(0, 0, 87, 79), 6);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRectF(8, 38.5, 71, 1), QColor(0x3C, 0xDC, 0x5A, 90));
        miniCard(p, QRectF(24, 45, 20, 26), -10, false);
        miniCard(p, QRectF(43, 45, 20, 26), 9, true);
        const QPointF badge(62, 48);
        p.setPen(QPen(QColor(0xFF, 0xF1, 0xD0), 1.2));
        p.setBrush(QColor(0xE0, 0x40, 0x40));
        p.drawEllipse(badge, 6.5, 6.5);
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(badge + QPointF(-2.6, -2.6), badge + QPointF(2.6, 2.6));
        p.drawLine(badge + QPointF(-2.6, 2.6), badge + QPointF(2.6, -2.6));
    }
    return {{"PanelPlayer.png", players}, {"PanelError.png", errors}};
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
    // The glow fades out from row 470 and is gone two rows above the bottom edge.
    drawGlobe(p, earth, QPointF(725, 300), 430, 18, 10, 0.55, 470, 531);

    // The title, set as a wordmark of its own (the banner above writes it by hand), kept in the
    // rows above where the high-score panel's top edge lies at any window size (row 118).
    const QRectF titleArea(30, 22, 480, 90);
    {
        p.save();
        p.translate(titleArea.center());
        p.scale(1.0, 0.3);
        QRadialGradient shade(QPointF(0, 0), 280);
        shade.setColorAt(0.0, QColor(0, 0, 0, 255));
        shade.setColorAt(0.8, QColor(0, 0, 0, 255));
        shade.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawEllipse(QPointF(0, 0), 280, 280);
        p.restore();
    }
    const QPainterPath teskra = capsPath(fonts().condensed, "TESKRA", 38, true, 5);
    const QPainterPath earthWord = capsPath(fonts().condensed, "EARTH", 38, true, 5);
    const double gap = 16;
    const double wordsWidth = teskra.boundingRect().width() + gap + earthWord.boundingRect().width();
    const double left = std::round(265 - wordsWidth / 2);
    constexpr double baseline = 72;
    fillPath(p, teskra.translated(left + 2, baseline + 2), QColor(0, 0, 0, 170));
    fillPath(p, teskra.translated(left, baseline), Qt::white);
    const double earthLeft = left + teskra.boundingRect().width() + gap;
    fillPath(p, earthWord.translated(earthLeft + 2, baseline + 2), QColor(0, 0, 0, 170));
    fillPath(p, earthWord.translated(earthLeft, baseline), accentGreen());
    // A thin rule with the little globe in its middle, then the line under it.
    p.fillRect(QRectF(left, baseline + 9, wordsWidth, 1.5), QColor(0xFF, 0xF1, 0xD0, 160));
    p.fillRect(QRectF(265 - 13, baseline + 5, 26, 10), Qt::black);
    flatGlobe(p, QPointF(265, baseline + 9.75), 6.5);
    QFont sub = pixelFont(fonts().comic, 18, true);
    drawTextCentred(p, sub, "a memory journey around the world", QPointF(265, 103), QColor(0xDD, 0xE6, 0xE0));

    // The lighter area at the lower left that frames the slideshow and its caption: a panel of
    // the game's family, lighter than the night around it.
    const QRectF area(56, 270, 432, 202);
    familyBox(p, area, 14);
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    p.setClipRect(area.adjusted(3, 3, -3, -3));
    p.setOpacity(0.35);
    flatGlobe(p, QPointF(100, 360), 26);
    flatGlobe(p, QPointF(445, 360), 26);
    p.restore();
    const QRect frame(196, 296, 137, 122);
    const QRect caption(81, 433, 381, 25);
    for (const QRect& r : {frame, caption}) {
        p.setPen(QPen(QColor(0xFF, 0xF1, 0xD0), 1.5));
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(r).adjusted(-3, -3, 3, 3), 3, 3);
        p.fillRect(r, Qt::black);
    }
    const QPainterPath label = capsPath(fonts().condensed, "PLACES OF THE GAME", 9, true, 1.2);
    fillPath(p, label.translated(std::round(264 - label.boundingRect().width() / 2), 288),
             QColor(0xFF, 0xF1, 0xD0));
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

QImage highScoreBackground(const Earth& /*earth*/) {
    // The panel family at its largest: night-blue with the green rim, the list and the name
    // entry framed like screens, the game's globe on each side and the heading on a clear sky.
    // In the picture's coordinates (the panel's less one): the list area lies at 111,47
    // (313 x 151), the OK / name area at 133,234 (266 x 38).
    // Outside the rounded rim the picture is clear, so the window shows through at its corners.
    QImage img = clearImage(530, 283);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    familyBox(p, QRectF(0, 0, 530, 283), 12, true);
    Rng rng(99);
    // Stars only on the sides, never near the heading or the framed areas.
    p.save();
    QPainterPath sky;
    sky.addRoundedRect(QRectF(4, 4, 522, 275), 10, 10);
    QPainterPath keepClear;
    keepClear.addRect(QRectF(150, 0, 230, 46));
    keepClear.addRect(QRectF(104, 40, 327, 236));
    p.setClipPath(sky.subtracted(keepClear));
    starField(p, rng, QRectF(0, 0, 530, 283), 90, 0.55);
    p.restore();
    for (const QRectF& r : {QRectF(111, 47, 313, 151), QRectF(133, 234, 266, 38)}) {
        p.setPen(QPen(QColor(0x3C, 0xDC, 0x5A, 150), 1));
        p.setBrush(Qt::black);
        p.drawRoundedRect(r.adjusted(-3.5, -3.5, 3.5, 3.5), 5, 5);
    }
    flatGlobe(p, QPointF(56, 140), 34);
    flatGlobe(p, QPointF(474, 140), 34);
    for (QPointF at : {QPointF(30, 100), QPointF(86, 186), QPointF(500, 96), QPointF(446, 190)}) {
        sparkle(p, at, 5, QColor(0xFF, 0xF1, 0xD0));
    }
    const QPainterPath heading = capsPath(fonts().condensed, "HIGH-SCORE", 22, true, 2.5);
    const QRectF hb = heading.boundingRect();
    const double hl = std::round(265 - hb.width() / 2);
    fillPath(p, heading.translated(hl, 32), Qt::white);
    p.fillRect(QRectF(hl + hb.width() / 4, 37, hb.width() / 2, 2), accentGreen());
    p.end();
    return withClearCorners(img);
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
    // Sparkles sit on the letters' edges, so their white rays reach out over the black.
    auto covered = [&](int x, int y) { return qAlpha(mask.pixel(x * k + k / 2, y * k + k / 2)); };
    auto onEdge = [&](int x, int y) {
        if (covered(x, y) <= 200) {
            return false;
        }
        for (auto [dx, dy] : {std::pair{5, 0}, std::pair{-5, 0}, std::pair{0, 5}, std::pair{0, -5}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && nx < 400 && ny >= 0 && ny < 100 && covered(nx, ny) == 0) {
                return true;
            }
        }
        return false;
    };
    std::vector<Spark> sparks;
    while (sparks.size() < 12) {
        const int x = 8 + rng.below(384), y = 6 + rng.below(72);
        if (onEdge(x, y)) {
            sparks.push_back({x, y, static_cast<int>(sparks.size()) * 40 / 12 + rng.below(3)});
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
        // Sparkles: white four-pointed stars that flare up and fade over six frames.
        QImage glints = clearImage(400, 100);
        {
            QPainter gp(&glints);
            for (const Spark& s : sparks) {
                const int age = (f - s.start + kFrames) % kFrames;
                if (age < 6) {
                    const double flare = std::sin(M_PI * (age + 0.5) / 6.0);
                    sparkle(gp, QPointF(s.x + 0.5, s.y + 0.5), 2.5 + 8.0 * flare, Qt::white);
                }
            }
        }
        for (int y = 0; y < h; ++y) {
            const auto* g = reinterpret_cast<const QRgb*>(glints.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const double a = qAlpha(g[x]) / 255.0;
                if (a <= 0) {
                    continue;
                }
                // White over the letter's brightness, on the grey ramp whose top is white.
                std::uint8_t& px = frame[static_cast<std::size_t>(y * w + x)];
                const double level = px >= 128 ? px - 128 : px;
                px = static_cast<std::uint8_t>(std::lround(a * 127 + (1 - a) * level));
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
