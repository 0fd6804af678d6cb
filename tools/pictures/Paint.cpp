// SPDX-License-Identifier: GPL-3.0-or-later
#include "Paint.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace gen {

// Supplies the drawing toolkit for the pictures: scaled images, PNG output, fonts, and painter
// helpers for skies, land, plants, water, text and ornaments. Sizes are logical; a global picture
// scale is baked into new images as their device pixel ratio, so painters need no scaling of their
// own, while code that touches pixels directly has to ask the image for its scale. Set the scale
// before creating images and register fonts before drawing text. Random scenery draws from a
// generator passed in by the caller, so the order and number of draws shape what follows. Many
// helpers leave their pen and brush set on the painter.
QColor mix(const QColor& a, const QColor& b, double t) {
    // Outside 0..1 the result is simply a or b, which also keeps the channels within the range
    // fromRgbF accepts.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

namespace {
int g_scale = 1;
}

int pictureScale() {
    return g_scale;
}

// Affects only images created afterwards; existing ones keep their own ratio. Values below 1
// become 1, so an image size is never multiplied by zero.
void setPictureScale(int k) {
    g_scale = std::max(1, k);
}

// Reads the scale from the image instead of the global, so it stays right for an image made before
// the scale changed.
int scaleOf(const QImage& image) {
    return std::max(1, static_cast<int>(std::lround(image.devicePixelRatio())));
}

// Takes logical sizes: 135 x 120 at scale 2 allocates 270 x 240 pixels, and a painter on it still
// works in 135 x 120 coordinates.
QImage blankImage(int w, int h, const QColor& fill) {
    QImage img(w * g_scale, h * g_scale, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(g_scale);
    img.fill(fill);
    return img;
}

QImage clearImage(int w, int h) {
    return blankImage(w, h, Qt::transparent);
}

void savePng(const QImage& image, const QString& path, int zlibLevel) {
    // Opaque 24-bit pictures, except palette images and straight-alpha ones (the icons), which keep
    // their format; no time or text chunks are written.
    const bool keep = image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_ARGB32;
    // A kept image shares its pixels with the caller's until the setters below detach it, so the
    // caller's image is not altered.
    QImage out = keep ? image : image.convertToFormat(QImage::Format_RGB32);
    out.setDotsPerMeterX(3780);
    out.setDotsPerMeterY(3780);
    QImageWriter writer(path, "png");
    // Qt's PNG quality q is zlib level (100 - q) * 9 / 91: quality 0 is level 9.
    writer.setQuality(zlibLevel >= 9 ? 0 : (9 - std::clamp(zlibLevel, 0, 9)) * 91 / 9 + 1);
    if (!writer.write(out)) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

namespace {
Fonts g_fonts;
}

const Fonts& fonts() {
    return g_fonts;
}

// Needs a running QGuiApplication, and must come before text is drawn in these families, or Qt
// substitutes another font. Files load in name order; an empty folder or a font that fails to load
// throws. The condensed face comes from the system, not from fontDir.
void registerFonts(const QString& fontDir) {
    const QDir dir(fontDir);
    const QStringList files = dir.entryList({"*.ttf", "*.otf"}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        throw std::runtime_error("no fonts in " + fontDir.toStdString());
    }
    for (const QString& f : files) {
        if (QFontDatabase::addApplicationFont(dir.filePath(f)) < 0) {
            throw std::runtime_error("cannot load font " + f.toStdString());
        }
    }
    const QString condensed = QStringLiteral("/usr/share/fonts/truetype/open-sans/OpenSans-CondBold.ttf");
    if (QFontDatabase::addApplicationFont(condensed) < 0) {
        throw std::runtime_error("cannot load " + condensed.toStdString() + " (install fonts-open-sans)");
    }
}

// Returns outlines whose capitals are capPixels high, with the ink starting at x = 0 and the
// baseline at y = 0. The text is laid out at 200 pixels and then shrunk, so fractional cap heights
// work.
QPainterPath capsPath(const QString& family, const QString& text, double capPixels, bool bold,
                      double tracking) {
    QFont f = pixelFont(family, 200, bold);
    const double scale = capPixels / QFontMetricsF(f).capHeight();
    if (tracking != 0.0) {
        // Tracking is given in final pixels, so it is divided by the scale that will shrink it
        // later: at scale 0.1, a tracking of 2 becomes 20 here and 2 again after mapping.
        f.setLetterSpacing(QFont::AbsoluteSpacing, tracking / scale);
    }
    QPainterPath path;
    path.addText(0, 0, f, text);
    const QRectF box = path.boundingRect();
    // Qt applies the scale to the points first and the translation last, which is why the offset
    // is itself multiplied by scale.
    return QTransform::fromTranslate(-box.left() * scale, 0).scale(scale, scale).map(path);
}

// Sizes are in pixels, so screen resolution does not change them. Hinting is off so that glyph
// shapes are not bent to the pixel grid and outlines scale evenly.
QFont pixelFont(const QString& family, int pixels, bool bold, bool italic) {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The gradient spans r itself: stop 0 is its top edge and stop 1 its bottom. Qt ignores stops
// outside 0..1.
void verticalGradient(QPainter& p, const QRectF& r, const std::vector<std::pair<double, QColor>>& stops) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    for (const auto& [at, c] : stops) {
        g.setColorAt(at, c);
    }
    p.fillRect(r, g);
}

// The glow reaches r * glowScale and fades by alpha alone, keeping its hue. The core goes on last
// so that it covers the brightest part of the glow.
void glowDisc(QPainter& p, QPointF c, double r, const QColor& core, const QColor& glow, double glowScale) {
    QRadialGradient g(c, r * glowScale);
    QColor g0 = glow;
    QColor g1 = glow;
    g1.setAlpha(0);
    g.setColorAt(0.0, g0);
    g.setColorAt(1.0, g1);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r * glowScale, r * glowScale);
    p.setBrush(core);
    p.drawEllipse(c, r, r);
}

// Each star takes five draws in a fixed order: x, y, brightness, size, tint. Adding or reordering
// one changes the whole sky for a given seed. Brightness runs from a quarter of maxAlpha up to
// maxAlpha, which must not exceed 1.
void starField(QPainter& p, Rng& rng, const QRectF& area, int count, double maxAlpha) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double x = rng.range(area.left(), area.right());
        const double y = rng.range(area.top(), area.bottom());
        const double a = rng.range(0.25, 1.0) * maxAlpha;
        const double s = rng.unit() < 0.1 ? 1.3 : 0.6;
        QColor c(255, 255, rng.unit() < 0.3 ? 215 : 255);
        c.setAlphaF(static_cast<float>(a));
        p.setBrush(c);
        p.drawEllipse(QPointF(x, y), s, s);
    }
}

// A random walk across steps + 1 points, closed along bottom so it can be filled. steps must be
// above zero because it divides the width.
QPainterPath ridgePath(Rng& rng, double x0, double x1, double baseY, double bottom, double amp, int steps,
                       double roughness) {
    QPainterPath path;
    path.moveTo(x0, bottom);
    double y = baseY - amp * rng.unit();
    for (int i = 0; i <= steps; ++i) {
        const double x = x0 + (x1 - x0) * i / steps;
        y += (rng.unit() - 0.5) * amp * roughness;
        // Stops the walk from drifting away. With baseY 100 and amp 20 the ridge stays between 80
        // and 106, so it may dip slightly below its base line.
        y = std::clamp(y, baseY - amp, baseY + amp * 0.3);
        path.lineTo(x, y);
    }
    path.lineTo(x1, bottom);
    path.closeSubpath();
    return path;
}

// Slope points are fractions of the distance from the peak to each foot, so a peak off centre
// still gives a closed, natural outline. Body, shade and snow are painted in that order, each over
// the last.
void mountain(QPainter& p, QPointF peak, double leftX, double rightX, double baseY, const QColor& body,
              const QColor& shade, const QColor& snow, double snowFraction) {
    QPainterPath m;
    m.moveTo(leftX, baseY);
    m.lineTo(peak.x() - (peak.x() - leftX) * 0.55, peak.y() + (baseY - peak.y()) * 0.45);
    m.lineTo(peak.x() - (peak.x() - leftX) * 0.2, peak.y() + (baseY - peak.y()) * 0.12);
    m.lineTo(peak);
    m.lineTo(peak.x() + (rightX - peak.x()) * 0.3, peak.y() + (baseY - peak.y()) * 0.2);
    m.lineTo(peak.x() + (rightX - peak.x()) * 0.6, peak.y() + (baseY - peak.y()) * 0.5);
    m.lineTo(rightX, baseY);
    m.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(m);
    // The shaded flank: the right half of the mountain.
    QPainterPath s;
    s.moveTo(peak);
    // These points repeat the right slope of the body exactly; change both together or the shade
    // will leave the outline.
    s.lineTo(peak.x() + (rightX - peak.x()) * 0.3, peak.y() + (baseY - peak.y()) * 0.2);
    s.lineTo(peak.x() + (rightX - peak.x()) * 0.6, peak.y() + (baseY - peak.y()) * 0.5);
    s.lineTo(rightX, baseY);
    s.lineTo(peak.x() + (rightX - peak.x()) * 0.1, baseY);
    s.closeSubpath();
    p.setBrush(shade);
    p.drawPath(s);
    if (snowFraction > 0) {
        const double sy = peak.y() + (baseY - peak.y()) * snowFraction;
        const double lx = peak.x() - (peak.x() - leftX) * snowFraction;
        const double rx = peak.x() + (rightX - peak.x()) * snowFraction;
        QPainterPath cap;
        cap.moveTo(peak);
        cap.lineTo(rx, sy);
        const int teeth = 4;
        for (int i = 1; i <= teeth; ++i) {
            const double x = rx + (lx - rx) * i / teeth;
            // Odd steps hang 6% of the mountain's height lower, which makes the jagged edge. Step
            // 4 is even and lands on the left end of the snow line, where the path closes to the
            // peak.
            const double y = sy + ((i % 2) ? (baseY - peak.y()) * 0.06 : 0.0);
            cap.lineTo(x, y);
        }
        cap.closeSubpath();
        // Keeps the teeth inside the mountain when the snow line lies close to the base.
        p.setClipPath(m);
        p.setBrush(snow);
        p.drawPath(cap);
        p.setClipping(false);
    }
}

void cloud(QPainter& p, QPointF c, double w, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPainterPath path;
    path.addEllipse(QPointF(c.x(), c.y()), w * 0.30, w * 0.16);
    path.addEllipse(QPointF(c.x() - w * 0.25, c.y() + w * 0.04), w * 0.22, w * 0.12);
    path.addEllipse(QPointF(c.x() + w * 0.26, c.y() + w * 0.05), w * 0.24, w * 0.11);
    path.addEllipse(QPointF(c.x() + w * 0.05, c.y() - w * 0.08), w * 0.18, w * 0.13);
    // Must be set before simplified(): with the default odd-even rule, places where two ellipses
    // overlap would become holes. Merging them into one shape also gives a translucent colour an
    // even density.
    path.setFillRule(Qt::WindingFill);
    p.drawPath(path.simplified());
}

// Buildings run from left to right with gaps of up to 2, and the last one may pass x1 because only
// its start is tested.
void skyline(QPainter& p, Rng& rng, double x0, double x1, double baseY, double minH, double maxH, double minW,
             double maxW, const QColor& body, const QColor& lights, double lightChance) {
    double x = x0;
    while (x < x1) {
        const double w = rng.range(minW, maxW);
        const double h = rng.range(minH, maxH);
        const QRectF r(x, baseY - h, w, h);
        p.setPen(Qt::NoPen);
        p.setBrush(body);
        p.drawRect(r);
        // A quarter of the buildings get a roof block in the middle fifth of their width.
        if (rng.unit() < 0.25) {
            p.drawRect(QRectF(x + w * 0.4, baseY - h - h * 0.12, w * 0.2, h * 0.12));
        }
        // With no lights, no draws are spent on windows, so the same seed gives a different row of
        // buildings than a lit skyline does.
        if (lightChance > 0) {
            for (double wy = r.top() + 2; wy < baseY - 2; wy += 3) {
                for (double wx = r.left() + 1.5; wx < r.right() - 1.5; wx += 2.5) {
                    if (rng.unit() < lightChance) {
                        p.fillRect(QRectF(wx, wy, 1.2, 1.4), lights);
                    }
                }
            }
        }
        x += w + rng.range(0.0, 2.0);
    }
}

// Four triangles, wider towards the ground, each overlapping the one above by a fifth of h. For h
// = 100 the tips are 100, 78, 56 and 34 above baseY, and the lowest skirt ends 8 below it.
void conifer(QPainter& p, double x, double baseY, double h, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const int tiers = 4;
    for (int i = 0; i < tiers; ++i) {
        const double top = baseY - h + h * 0.22 * i;
        const double bottom = top + h * 0.42;
        const double half = h * (0.14 + 0.07 * i);
        QPolygonF tri;
        tri << QPointF(x, top) << QPointF(x + half, bottom) << QPointF(x - half, bottom);
        p.drawPolygon(tri);
    }
    p.drawRect(QRectF(x - h * 0.03, baseY - h * 0.1, h * 0.06, h * 0.1));
}

// The trunk goes first so the leaves, which reach down to 35% of h, hide its top end at 45%.
void broadTree(QPainter& p, double x, double baseY, double h, const QColor& trunk, const QColor& leaves) {
    p.setPen(Qt::NoPen);
    p.setBrush(trunk);
    p.drawRect(QRectF(x - h * 0.05, baseY - h * 0.45, h * 0.1, h * 0.45));
    p.setBrush(leaves);
    p.drawEllipse(QPointF(x, baseY - h * 0.65), h * 0.32, h * 0.3);
    p.drawEllipse(QPointF(x - h * 0.2, baseY - h * 0.52), h * 0.2, h * 0.17);
    p.drawEllipse(QPointF(x + h * 0.2, baseY - h * 0.55), h * 0.2, h * 0.18);
}

// lean is a share of the height: 0.2 with h = 50 moves the top 10 to the right, and a negative
// value leans left. The trunk outline runs up one side and back down the other, narrowing from 6%
// of h to 2.5%.
void palm(QPainter& p, double x, double baseY, double h, const QColor& c, double lean) {
    QPainterPath trunk;
    const QPointF top(x + lean * h, baseY - h);
    trunk.moveTo(x - h * 0.03, baseY);
    trunk.quadTo(QPointF(x + lean * h * 0.2, baseY - h * 0.5), top);
    trunk.lineTo(top.x() + h * 0.025, top.y());
    trunk.quadTo(QPointF(x + lean * h * 0.2 + h * 0.05, baseY - h * 0.5), QPointF(x + h * 0.03, baseY));
    trunk.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(trunk);
    QPen pen(c, std::max(1.0, h * 0.05), Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Degrees with y pointing down, so -90 is straight up and the fronds fan out over the top.
    const double angles[] = {-160, -130, -100, -70, -35, -10, 20};
    for (double a : angles) {
        const double rad = a * M_PI / 180.0;
        // The fan is a flattened ellipse lowered by 16% of h, which makes the side fronds droop.
        // For h = 100, the -35 frond ends 34 to the right and about 2 below the trunk top.
        const QPointF end(top.x() + std::cos(rad) * h * 0.42, top.y() + std::sin(rad) * h * 0.25 + h * 0.16);
        QPainterPath leaf;
        leaf.moveTo(top);
        leaf.quadTo(QPointF((top.x() + end.x()) / 2, top.y() - h * 0.1 + (end.y() - top.y()) * 0.2), end);
        p.drawPath(leaf);
    }
    // The fronds needed a pen; clearing it keeps the caller's next shapes from being outlined.
    p.setPen(Qt::NoPen);
}

// The branches end inside the crown, which is painted after them and covers their tips. The line
// width never falls below 1, so small trees stay visible.
void acacia(QPainter& p, double x, double baseY, double h, const QColor& c) {
    p.setPen(QPen(c, std::max(1.0, h * 0.06)));
    p.drawLine(QPointF(x, baseY), QPointF(x, baseY - h * 0.55));
    p.drawLine(QPointF(x, baseY - h * 0.45), QPointF(x - h * 0.3, baseY - h * 0.8));
    p.drawLine(QPointF(x, baseY - h * 0.5), QPointF(x + h * 0.35, baseY - h * 0.82));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath crown;
    crown.addEllipse(QPointF(x, baseY - h * 0.88), h * 0.6, h * 0.12);
    crown.addEllipse(QPointF(x - h * 0.25, baseY - h * 0.92), h * 0.3, h * 0.09);
    crown.addEllipse(QPointF(x + h * 0.28, baseY - h * 0.9), h * 0.32, h * 0.1);
    crown.setFillRule(Qt::WindingFill);
    p.drawPath(crown.simplified());
}

void waterBand(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom) {
    verticalGradient(p, r, {{0.0, top}, {1.0, bottom}});
}

// Mirrors the rows above waterY into the rows below it, blending with the water already painted
// there, so paint the scene and the water first. Pixels are read as QRgb, so the image must be a
// 32-bit format. It stops early at the image's top or bottom edge.
void reflect(QImage& img, int waterY, int rows, const QColor& tint, double tintAmount, double ripple,
             std::uint32_t seed) {
    Rng rng(seed);
    const QImage src = img.copy();
    const int w = img.width();
    // Rows and the wobble are logical; at a pixel scale k each logical row is k image rows.
    const int k = scaleOf(img);
    waterY *= k;
    rows *= k;
    ripple *= k;
    for (int i = 0; i < rows && waterY + i < img.height(); ++i) {
        const int sy = waterY - 1 - i;
        if (sy < 0) {
            break;
        }
        // Back to logical rows, so the waves keep the same length at any picture scale.
        const double li = static_cast<double>(i) / k;
        // The sideways shift grows with distance from the shore, from 0.4 to nearly 1.4 times
        // ripple.
        const double wobble = std::sin(li * 1.3 + rng.unit() * 0.8) * ripple * (0.4 + i / double(rows));
        // Share of the original water that shows through: 15% at the shore, 45% halfway, close to
        // 75% at the last row.
        const double fade = 0.15 + 0.6 * i / rows;
        auto* dst = reinterpret_cast<QRgb*>(img.scanLine(waterY + i));
        const auto* s = reinterpret_cast<const QRgb*>(src.scanLine(sy));
        const auto* under = reinterpret_cast<const QRgb*>(src.scanLine(waterY + i));
        for (int x = 0; x < w; ++x) {
            // Clamping repeats the edge pixel where the shift would read outside the row.
            const int sx = std::clamp(static_cast<int>(std::lround(x + wobble)), 0, w - 1);
            // fromRgb drops the stored alpha, so the reflected pixel counts as opaque.
            const QColor refl = mix(QColor::fromRgb(s[sx]), tint, tintAmount);
            const QColor out = mix(refl, QColor::fromRgb(under[x]), fade);
            dst[x] = out.rgba();
        }
    }
}

void ripples(QPainter& p, Rng& rng, const QRectF& r, const QColor& c, int count) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int i = 0; i < count; ++i) {
        const double y = rng.range(r.top(), r.bottom());
        const double x = rng.range(r.left(), r.right());
        // Strokes lengthen towards the viewer: the factor is 0.5 at the top and 1.5 at the bottom
        // of r. The lower bound of 1 prevents a division by zero on a flat rectangle.
        const double len = rng.range(3.0, 9.0) * (0.5 + (y - r.top()) / std::max(1.0, r.height()));
        p.drawRect(QRectF(x, y, len, 0.8));
    }
}

// Centres the inked outline, not the font's line box, so text without descenders does not sit too
// high. The returned rectangle is the ink's place in the caller's coordinates, rounded outwards.
QRect drawTextCentred(QPainter& p, const QFont& f, const QString& text, QPointF c, const QColor& colour) {
    QPainterPath path;
    path.addText(0, 0, f, text);
    const QRectF box = path.boundingRect();
    // Whole steps only, so the baseline stays on a whole coordinate when the font is drawn at any
    // centre.
    const QPointF shift(std::round(c.x() - box.center().x()), std::round(c.y() - box.center().y()));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.translate(shift);
    p.drawPath(path);
    p.restore();
    return box.translated(shift).toAlignedRect();
}

// Returns the largest size whose ink fits maxWidth. From 14 down to 10 it measures 14, 13, 12 and
// 11, then returns 10 unmeasured, so at the minimum the text may still be too wide.
QFont fittingFont(const QString& family, int pixels, int minPixels, bool bold, const QString& text,
                  double maxWidth) {
    for (int px = pixels; px > minPixels; --px) {
        QFont f = pixelFont(family, px, bold);
        QPainterPath path;
        path.addText(0, 0, f, text);
        if (path.boundingRect().width() <= maxWidth) {
            return f;
        }
    }
    return pixelFont(family, minPixels, bold);
}

// Layers go from sea to land, white top, night shading, highlight and rim. save and restore give
// the caller back its clip, pen and brush.
void flatGlobe(QPainter& p, QPointF c, double r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Sea.
    QRadialGradient sea(c + QPointF(-r * 0.35, -r * 0.4), r * 1.5);
    sea.setColorAt(0.0, QColor(0x6C, 0xC6, 0xF4));
    sea.setColorAt(1.0, QColor(0x23, 0x74, 0xC0));
    p.setBrush(sea);
    p.drawEllipse(c, r, r);
    QPainterPath disc;
    disc.addEllipse(c, r, r);
    // The land and the white top reach past the unit circle on purpose of this clip, which trims
    // them to the globe's edge.
    p.setClipPath(disc);
    // Land: two friendly continents in unit coordinates.
    auto land = [&](std::initializer_list<QPointF> pts) {
        QPolygonF poly;
        for (const QPointF& q : pts) {
            poly << c + q * r;
        }
        QPainterPath path;
        path.addPolygon(poly);
        path.closeSubpath();
        p.drawPath(path);
    };
    p.setBrush(QColor(0x62, 0xCC, 0x6E));
    land({{-0.95, -0.55},
          {-0.55, -0.78},
          {-0.2, -0.62},
          {-0.28, -0.3},
          {-0.5, -0.12},
          {-0.42, 0.1},
          {-0.22, 0.3},
          {-0.3, 0.7},
          {-0.5, 0.9},
          {-0.62, 0.5},
          {-0.8, 0.1},
          {-1.0, -0.1}});
    land({{0.05, -0.8},
          {0.45, -0.85},
          {0.75, -0.55},
          {0.6, -0.3},
          {0.78, -0.05},
          {0.62, 0.35},
          {0.38, 0.7},
          {0.22, 0.45},
          {0.1, 0.05},
          {0.18, -0.2},
          {0.0, -0.4}});
    p.setBrush(QColor(0xF2, 0xF7, 0xFA));
    p.drawEllipse(c + QPointF(0, -r * 0.98), r * 0.5, r * 0.16);
    // The night side, then the highlight.
    QRadialGradient night(c + QPointF(-r * 0.5, -r * 0.5), r * 2.0);
    night.setColorAt(0.55, QColor(0x0A, 0x18, 0x30, 0));
    night.setColorAt(1.0, QColor(0x0A, 0x18, 0x30, 150));
    p.setBrush(night);
    p.drawEllipse(c, r, r);
    // The clip ends before the rim is drawn, because half of that line's width lies outside the
    // disc.
    p.setClipping(false);
    p.setBrush(QColor(255, 255, 255, 80));
    p.drawEllipse(c + QPointF(-r * 0.42, -r * 0.45), r * 0.22, r * 0.14);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x10, 0x3E, 0x6E), std::max(1.0, r * 0.05)));
    p.drawEllipse(c, r, r);
    p.restore();
}

void sparkle(QPainter& p, QPointF c, double reach, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The control points sit 0.3 * waist from the centre, pulling the sides inwards into four thin
    // points. For reach 10 the waist is 1.6 and the offset 0.48.
    const double waist = std::max(0.6, reach * 0.16);
    QPainterPath star;
    star.moveTo(c.x(), c.y() - reach);
    star.quadTo(c.x() + waist * 0.3, c.y() - waist * 0.3, c.x() + reach, c.y());
    star.quadTo(c.x() + waist * 0.3, c.y() + waist * 0.3, c.x(), c.y() + reach);
    star.quadTo(c.x() - waist * 0.3, c.y() + waist * 0.3, c.x() - reach, c.y());
    star.quadTo(c.x() - waist * 0.3, c.y() - waist * 0.3, c.x(), c.y() - reach);
    star.closeSubpath();
    p.setBrush(colour);
    p.drawPath(star);
    QColor halo = colour;
    halo.setAlphaF(0.5f * colour.alphaF());
    p.setBrush(halo);
    p.drawEllipse(c, reach * 0.3, reach * 0.3);
    p.setBrush(colour);
    p.drawEllipse(c, reach * 0.16, reach * 0.16);
    p.restore();
}

} // namespace gen
