// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing helpers shared by the picture generator: a seeded random source, sky, water, hills,
// skylines, trees and the small text routines. Everything here is deterministic.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdint>
#include <vector>

namespace gen {

// xorshift32: the same numbers on every machine, unlike the std distributions.
class Rng {
  public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double unit() { return (next() >> 8) / 16777216.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

  private:
    std::uint32_t state_;
};

// The one green of the game's accents.
inline QColor accentGreen() {
    return QColor(0x3C, 0xDC, 0x5A);
}

QColor mix(const QColor& a, const QColor& b, double t);

// Pictures are drawn at a pixel scale of 1, 2 or 3 from the same code: an image of w x h logical
// pixels holds w*k x h*k pixels and carries the device-pixel ratio k, so a QPainter on it draws in
// logical coordinates. Pixel loops read the ratio from the image they work on.
int pictureScale();
void setPictureScale(int k);
// Sets the pixel scale for the life of the object.
class ScaleScope {
  public:
    explicit ScaleScope(int k) : previous_(pictureScale()) { setPictureScale(k); }
    ~ScaleScope() { setPictureScale(previous_); }
    ScaleScope(const ScaleScope&) = delete;
    ScaleScope& operator=(const ScaleScope&) = delete;

  private:
    int previous_;
};
// The pixel scale of an image (its device-pixel ratio as a whole number).
int scaleOf(const QImage& image);

QImage blankImage(int w, int h, const QColor& fill = Qt::black);
// A transparent image of w x h logical pixels at the current pixel scale.
QImage clearImage(int w, int h);
// Smallest files by default (zlib level 9); the build-time variants pass a faster level.
void savePng(const QImage& image, const QString& path, int zlibLevel = 9);

// Fonts registered from assets/fonts; family names as the font database reports them.
struct Fonts {
    QString sans = "Liberation Sans";
    QString mono = "Liberation Mono";
    QString comic = "Comic Neue";
    QString script = "Kaushan Script";
    QString condensed = "Open Sans Condensed"; // bold; the menu strip's words
};
const Fonts& fonts();
// The layout fonts from fontDir, and the strip's condensed face from the system (Debian's
// fonts-open-sans; it is drawn into the pictures only, never shipped).
void registerFonts(const QString& fontDir);
// Text as a path with its baseline at y = 0 and its left edge at x = 0, scaled so that its
// capitals are capPixels tall (a fractional size, so capitals land on whole pixels).
QPainterPath capsPath(const QString& family, const QString& text, double capPixels, bool bold = true,
                      double tracking = 0.0);
QFont pixelFont(const QString& family, int pixels, bool bold = false, bool italic = false);

// Scenery.
void verticalGradient(QPainter& p, const QRectF& r, const std::vector<std::pair<double, QColor>>& stops);
void glowDisc(QPainter& p, QPointF c, double r, const QColor& core, const QColor& glow,
              double glowScale = 3.0);
void starField(QPainter& p, Rng& rng, const QRectF& area, int count, double maxAlpha = 1.0);
QPainterPath ridgePath(Rng& rng, double x0, double x1, double baseY, double bottom, double amp, int steps,
                       double roughness);
void mountain(QPainter& p, QPointF peak, double leftX, double rightX, double baseY, const QColor& body,
              const QColor& shade, const QColor& snow, double snowFraction);
void cloud(QPainter& p, QPointF c, double w, const QColor& colour);
void skyline(QPainter& p, Rng& rng, double x0, double x1, double baseY, double minH, double maxH, double minW,
             double maxW, const QColor& body, const QColor& lights, double lightChance);
void conifer(QPainter& p, double x, double baseY, double h, const QColor& c);
void broadTree(QPainter& p, double x, double baseY, double h, const QColor& trunk, const QColor& leaves);
void palm(QPainter& p, double x, double baseY, double h, const QColor& c, double lean = 0.0);
void acacia(QPainter& p, double x, double baseY, double h, const QColor& c);
void waterBand(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom);
// Mirrors the rows above waterY into the rows below it, rippled and tinted.
void reflect(QImage& img, int waterY, int rows, const QColor& tint, double tintAmount, double ripple,
             std::uint32_t seed);
void ripples(QPainter& p, Rng& rng, const QRectF& r, const QColor& c, int count);

// Draws text so that its ink box is centred on c (or fits in the box); returns the ink rectangle.
QRect drawTextCentred(QPainter& p, const QFont& f, const QString& text, QPointF c, const QColor& colour);
// Largest pixel size (down to minPixels) at which text fits in maxWidth.
QFont fittingFont(const QString& family, int pixels, int minPixels, bool bold, const QString& text,
                  double maxWidth);

// The game's flat globe (card back, score boxes, high-score panel): blue sea, green land, a
// soft night side and a highlight, drawn with the painter only.
void flatGlobe(QPainter& p, QPointF centre, double radius);
// A four-pointed sparkle: long thin rays, a bright core.
void sparkle(QPainter& p, QPointF centre, double reach, const QColor& colour);

} // namespace gen
