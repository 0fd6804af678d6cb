// SPDX-License-Identifier: GPL-3.0-or-later
#include "Faces.h"

#include "Paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <functional>

namespace gen {

namespace {

// Paints fifty small scenes and one card back, each on an image of 135 by 120. faceCards walks the
// table from recipes, and for each row makes a blank image, runs the scene's function and then
// lays the caption over the bottom, so a scene must keep what matters above that band. Scenes
// paint from back to front with y growing downwards. Many of those with water close their first
// painter, mirror the upper part, and open a second painter for things in front. Scenes that
// scatter details build their own Rng from a constant seed.
constexpr int W = 135;
constexpr int H = 120;
constexpr int kBand = 16; // caption band at the bottom

using C = QColor;

// A painter whose resting state is "no outline". poly and ellipse set that state again, and line
// returns to it, so code that sets an outline by hand has to clear it before drawing filled paths.
// Painting ends when the object goes out of scope, which matters because an image takes one active
// painter at a time.
struct Pen : QPainter {
    explicit Pen(QImage& img) : QPainter(&img) {
        // Most shapes use fractional coordinates and would look ragged at this size without
        // smoothing.
        setRenderHint(QPainter::Antialiasing);
        setPen(Qt::NoPen);
    }
    // The polygon closes itself, so the last point need not repeat the first. The brush stays set
    // to c afterwards, and a later drawPath or drawRoundedRect will use it unless another is set.
    void poly(std::initializer_list<QPointF> pts, const QColor& c) {
        setPen(Qt::NoPen);
        setBrush(c);
        drawPolygon(QPolygonF(QList<QPointF>(pts)));
    }
    // fillRect takes its colour directly and neither uses nor changes the pen and brush, so a rect
    // can stand between setting a brush and using it.
    void rect(double x, double y, double w, double h, const QColor& c) { fillRect(QRectF(x, y, w, h), c); }
    void ellipse(double cx, double cy, double rx, double ry, const QColor& c) {
        setPen(Qt::NoPen);
        setBrush(c);
        drawEllipse(QPointF(cx, cy), rx, ry);
    }
    // The round cap adds half the width beyond both ends, so a thick short line looks like a
    // rounded limb. The brush is left alone.
    void line(double x0, double y0, double x1, double y1, const QColor& c, double w) {
        setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
        drawLine(QPointF(x0, y0), QPointF(x1, y1));
        setPen(Qt::NoPen);
    }
    // Spreads the colours evenly from the top of the card to bottom: three colours land at 0, 0.5
    // and 1. Scenes usually let the sky reach a little below the horizon and paint the ground over
    // it, so that no gap shows between the two.
    void sky(std::initializer_list<QColor> cs, double bottom = H) {
        std::vector<std::pair<double, QColor>> stops;
        const int n = static_cast<int>(cs.size());
        int i = 0;
        for (const QColor& c : cs) {
            // A single colour would make the divisor n - 1 zero, so it is placed at 0 instead.
            stops.emplace_back(n > 1 ? double(i++) / (n - 1) : 0.0, c);
        }
        verticalGradient(*this, QRectF(0, 0, W, bottom), stops);
    }
};

// Landmarks and small motifs used by several cards.

void crenellated(Pen& p, double x, double top, double w, double h, const QColor& c, double tooth = 4) {
    p.rect(x, top, w, h, c);
    // Teeth and gaps are equally wide, hence the double step. The bound stops one unit before the
    // end so that no tooth starts at the very edge. A wall 26 wide with teeth of 3 gets five, at
    // offsets 0, 6, 12, 18 and 24.
    for (double tx = x; tx < x + w - 1; tx += tooth * 2) {
        p.rect(tx, top - tooth * 0.8, tooth, tooth * 0.8, c);
    }
}

// Built upwards from its foot: with baseY 74, height 40 and roof height 18 the wall starts at y 34
// and the roof ends in a tip at y 16. The eaves stick out 1.5 on both sides. A roof height of 0
// makes a flat triangle that paints nothing, which leaves the top free for a dome.
void roundTower(Pen& p, double cx, double baseY, double w, double h, const QColor& wall, const QColor& roof,
                double roofH) {
    p.rect(cx - w / 2, baseY - h, w, h, wall);
    p.poly({{cx - w / 2 - 1.5, baseY - h}, {cx, baseY - h - roofH}, {cx + w / 2 + 1.5, baseY - h}}, roof);
}

// Fills the box with panes of ww by wh, set dx and dy apart from corner to corner rather than by
// the gap between them. Panes are placed from the top left, so any space left over falls at the
// right and at the bottom.
void windows(Pen& p, double x, double y, double w, double h, double dx, double dy, const QColor& c,
             double ww = 1.4, double wh = 2.0) {
    // A pane is started only if more than half of it fits in the box. In a box 9 wide with step 3
    // and panes 1.2 wide the limit is 8.4, which gives three columns at 0, 3 and 6.
    for (double yy = y; yy < y + h - wh * 0.5; yy += dy) {
        for (double xx = x; xx < x + w - ww * 0.5; xx += dx) {
            p.rect(xx, yy, ww, wh, c);
        }
    }
}

// Lights a grid of cells at random, with chance as the share that is lit. Columns stand 0.6 closer
// than rows, so the default step gives 2.0 across and 2.6 down.
void lightsIn(Pen& p, Rng& rng, double x, double y, double w, double h, const QColor& c, double chance,
              double step = 2.6) {
    for (double yy = y; yy < y + h - 1; yy += step) {
        for (double xx = x; xx < x + w - 1; xx += step - 0.6) {
            // The generator is asked once per cell whether the cell ends up lit or dark. Changing
            // chance therefore leaves the number of draws as it is, while changing the box or the
            // step shifts what later shapes receive.
            if (rng.unit() < chance) {
                p.rect(xx, yy, 1.1, 1.3, c);
            }
        }
    }
}

// A bird is two shallow arcs that meet at its body, stroked and not filled. The flock scatters up
// to 14 sideways and 6 up or down around the given point, and the outline is cleared again at the
// end for the shapes that follow.
void birds(Pen& p, Rng& rng, double x, double y, int n, const QColor& c) {
    p.setPen(QPen(c, 0.9));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < n; ++i) {
        const double bx = x + rng.range(-14, 14), by = y + rng.range(-6, 6), s = rng.range(1.5, 2.8);
        QPainterPath b;
        b.moveTo(bx - s, by);
        b.quadTo(bx - s / 2, by - s * 0.7, bx, by);
        b.quadTo(bx + s / 2, by - s * 0.7, bx + s, by);
        p.drawPath(b);
    }
    p.setPen(Qt::NoPen);
}

// Hands reflect the strip from the waterline to the lower edge of the card, so a waterline at 73
// means 47 rows. Callers end their Pen's block first, so that no painter is open on the image
// during the call. What is painted before it can show in the water, and what comes later lies on
// top unreflected.
void mirror(QImage& img, int waterY, const QColor& tint, double amount, double ripple, std::uint32_t seed) {
    reflect(img, waterY, H - waterY, tint, amount, ripple, seed);
}

// The ridge runs from 2 left of the card to 2 right of it and down past the bottom, so its
// smoothed side and bottom edges fall outside the picture. The caller must have no outline set, or
// the ridge would be stroked as well.
void hills(Pen& p, Rng& rng, double baseY, double amp, const QColor& c, int steps = 14, double rough = 0.9) {
    p.setBrush(c);
    p.drawPath(ridgePath(rng, -2, W + 2, baseY, H + 2, amp, steps, rough));
}

// Runs after the scene, since it darkens and overwrites the bottom of the picture. The text is
// handled as a path and not as drawn text, so that it can be measured, squeezed and placed to the
// pixel.
void caption(QImage& img, const QString& label, const QColor& accent) {
    Pen p(img);
    // The shade begins 4 rows above the band, at y 100, and is 20 rows tall. Its stop at 0.25 is
    // thus at y 105, so the scene fades out over a few rows and does not end in a hard line.
    QLinearGradient g(0, H - kBand - 4, 0, H);
    g.setColorAt(0.0, QColor(0, 0, 0, 0));
    g.setColorAt(0.25, QColor(0, 0, 0, 175));
    g.setColorAt(1.0, QColor(0, 0, 0, 215));
    p.fillRect(QRectF(0, H - kBand - 4, W, kBand + 4), g);
    p.rect(0, H - kBand, W, 1, QColor(accent.red(), accent.green(), accent.blue(), 200));
    // Capitals of 7 pixels on a whole-pixel baseline; a long name closes up its letters and,
    // if it must, narrows a little rather than shrinking.
    constexpr double room = W - 8;
    QPainterPath text = capsPath(fonts().sans, label, 7.0, true, 0.3);
    // Tries closer spacing in steps of 0.1, from 0.2 down to -0.4, and stops at the first that
    // fits. The limit of -0.45 lies between two steps, so rounding in the repeated subtraction
    // cannot add or drop a try.
    for (double t = 0.2; text.boundingRect().width() > room && t > -0.45; t -= 0.1) {
        text = capsPath(fonts().sans, label, 7.0, true, t);
    }
    const double width = text.boundingRect().width();
    // The last resort, for a name still too wide at the closest spacing. Only x is scaled, so the
    // capitals keep their height: a width of 140 is multiplied by 127 / 140, about 0.91.
    if (width > room) {
        text = QTransform::fromScale(room / width, 1.0).map(text);
    }
    // The width is measured again because the text may just have been narrowed. Rounding the left
    // edge to a whole pixel keeps the smoothing of the letters from changing with the length of
    // the name.
    const double left = std::round((W - text.boundingRect().width()) / 2);
    p.setBrush(Qt::white);
    p.drawPath(text.translated(left, H - 4));
    // A thin frame so the card reads as a postcard on any background.
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.setBrush(Qt::NoBrush);
    // A line one pixel wide is centred on its path, so the inset of half a pixel makes it cover
    // exactly the outermost row and column on each side.
    p.drawRect(QRectF(0.5, 0.5, W - 1, H - 1));
}

// ------------------------------------------------------------------------------------------
// The fifty scenes, in caption-table order.

void amboseli(QImage& img) {
    // Morning in Amboseli: Kilimanjaro's snow cap floats above a band of cloud over the hazy
    // blue mountain, elephants cross the golden grass, an acacia stands against the sky.
    Rng rng(1);
    Pen p(img);
    // The sky goes down to 74 although the grass starts at 66; the grass is painted later and
    // hides the overlap.
    p.sky({C(0x4E, 0x86, 0xC8), C(0xA8, 0xC8, 0xE0), C(0xF0, 0xE4, 0xC8)}, 74);
    mountain(p, QPointF(58, 22), -30, 150, 70, C(0x6E, 0x80, 0xA8), C(0x5A, 0x6A, 0x92), C(0xF8, 0xFA, 0xFF),
             0.2);
    // Nine flat clouds, 15 apart with up to 4 of jitter. They come after the mountain and lie
    // around y 50, well below the peak at 22, so the summit stays clear above them, and their
    // partial opacity lets the slope show through.
    for (int i = 0; i < 9; ++i) {
        p.ellipse(8 + i * 15 + rng.range(-4, 4), 50 + rng.range(-2, 2), rng.range(10, 16), rng.range(3, 4),
                  C(255, 255, 255, 170));
    }
    verticalGradient(p, QRectF(0, 66, W, 54), {{0, C(0xD8, 0xB8, 0x6A)}, {1, C(0x9A, 0x74, 0x30)}});
    for (int i = 0; i < 50; ++i) {
        p.rect(rng.range(0, W), rng.range(68, 104), rng.range(2, 6), 0.8, C(0xB0, 0x8A, 0x3E));
    }
    p.rect(0, 66, W, 3, C(0x7A, 0x8A, 0x4A)); // the swamp's green line at the foot
    acacia(p, 108, 90, 44, C(0x2A, 0x24, 0x18));
    // Elephants walking left, a calf behind.
    const C e(0x5A, 0x50, 0x4C), shade(0x48, 0x40, 0x3C);
    // All offsets and sizes are multiplied by s around the centre of the body, so one drawing
    // serves for adult and calf. The feet end 12 * s below the centre: the adult at 84 stands on y
    // 96 and the calf, at 88 with scale 0.6, on about 95.
    auto elephant = [&](double x, double y, double s) {
        p.ellipse(x, y, 13 * s, 8 * s, e);
        p.ellipse(x - 13 * s, y - 3 * s, 6 * s, 6 * s, e);
        p.rect(x - 9 * s, y + 2 * s, 4 * s, 10 * s, shade);
        p.rect(x + 5 * s, y + 2 * s, 4 * s, 10 * s, shade);
        p.rect(x - 4 * s, y + 3 * s, 3.5 * s, 9 * s, e);
        p.rect(x + 9 * s, y + 3 * s, 3.5 * s, 9 * s, e);
        p.line(x - 17 * s, y - 1 * s, x - 20 * s, y + 11 * s, e, 2.6 * s);
        p.ellipse(x - 10 * s, y - 4 * s, 3.5 * s, 5 * s, shade);
        p.line(x - 15.5 * s, y + 1 * s, x - 20 * s, y + 2.5 * s, C(0xF4, 0xEE, 0xDC), 1.1 * s);
    };
    elephant(36, 84, 1.0);
    elephant(66, 88, 0.6);
    birds(p, rng, 80, 30, 4, C(0x3A, 0x3A, 0x4A));
}

// The position is the left end of the foot of the wall, and everything else is measured up from
// there. The style picks the gable: 0, 1, or the third shape for any other number, so a caller can
// pass a plain remainder.
void gableHouse(Pen& p, double x, double baseY, double w, double h, const QColor& c, const QColor& trim,
                const QColor& win, int style) {
    p.rect(x, baseY - h, w, h, c);
    const double top = baseY - h;
    if (style == 0) { // step gable
        p.rect(x + w * 0.15, top - 4, w * 0.7, 4, c);
        p.rect(x + w * 0.3, top - 8, w * 0.4, 4, c);
    } else if (style == 1) { // bell gable
        p.ellipse(x + w / 2, top, w * 0.36, 6, c);
    } else { // spout gable
        p.poly({{x, top}, {x + w / 2, top - 9}, {x + w, top}}, c);
    }
    p.rect(x + w / 2 - 1, top - 2, 2, 2, trim);
    // The grid starts below the gable and stops short of the street to leave room for the door. A
    // house 40 high gets six rows, the last 33 below the wall's top. The door is painted
    // afterwards and covers any pane it meets.
    windows(p, x + 2, top + 3, w - 3, h - 8, 4, 6, win, 2, 3);
    p.rect(x + w / 2 - 1.5, baseY - 5, 3, 5, C(0x2A, 0x1A, 0x14));
}

void amsterdamCanal(QImage& img) {
    Rng rng(2);
    {
        // This block exists to end the painter before mirror works on the same image. What should
        // be reflected is painted inside it, and what floats on the water is painted by the second
        // Pen below.
        Pen p(img);
        p.sky({C(0x5D, 0xA9, 0xE9), C(0xCD, 0xE8, 0xFA)}, 70);
        cloud(p, QPointF(30, 16), 34, C(255, 255, 255, 230));
        cloud(p, QPointF(104, 10), 26, C(255, 255, 255, 200));
        const C colours[] = {C(0x8E, 0x3B, 0x2A), C(0x2F, 0x4E, 0x6F), C(0xD9, 0xB2, 0x6F),
                             C(0x5B, 0x2F, 0x22), C(0x3F, 0x6B, 0x4A), C(0xB6, 0x54, 0x32),
                             C(0x7A, 0x6A, 0x58)};
        double x = -2;
        int i = 0;
        // Houses stand wall to wall, since x moves on by exactly one house width. The row starts
        // just off the left edge and its last house may run over the right one, where it is cut
        // off. Widths of 14 to 19 make it eight to ten houses.
        while (x < W) {
            const double w = rng.range(14, 19), h = rng.range(36, 48);
            // Seven colours and three gables have no common factor, so a pairing of colour and
            // gable comes back only after 21 houses, more than fit in the row.
            gableHouse(p, x, 72, w, h, colours[i % 7], C(255, 255, 255), C(0xF2, 0xF0, 0xE6), i % 3);
            x += w;
            ++i;
        }
        // The quay hides the feet of the houses and ends at y 73, exactly where the mirrored water
        // begins, so no strip of unpainted card is left between them.
        p.rect(0, 70, W, 3, C(0x4A, 0x40, 0x3A));
        broadTree(p, 8, 72, 22, C(0x3A, 0x28, 0x1A), C(0x3F, 0x7E, 0x2F));
        broadTree(p, 126, 72, 20, C(0x3A, 0x28, 0x1A), C(0x4C, 0x8C, 0x36));
    }
    mirror(img, 73, C(0x2A, 0x4A, 0x5A), 0.35, 1.6, 22);
    Pen p(img);
    // A canal boat.
    p.poly({{40, 92}, {92, 92}, {88, 98}, {45, 98}}, C(0x1F, 0x2A, 0x33));
    p.rect(52, 87, 28, 5, C(0xE8, 0xE8, 0xE0));
    windows(p, 54, 88, 25, 3, 4, 3, C(0x4A, 0x70, 0x90), 2.5, 2);
}

void amsterdamMill(QImage& img) {
    Rng rng(3);
    Pen p(img);
    p.sky({C(0x1B, 0x12, 0x3A), C(0x7A, 0x3A, 0x78), C(0xF0, 0x8A, 0x5A)}, 78);
    glowDisc(p, QPointF(28, 70), 7, C(0xFF, 0xE0, 0xA0), C(0xFF, 0x90, 0x60, 140), 3.0);
    starField(p, rng, QRectF(0, 0, W, 30), 18, 0.8);
    // Tulip field in rows converging to the horizon.
    p.rect(0, 76, W, 44, C(0x1E, 0x30, 0x18));
    const C rows[] = {C(0xE0, 0x20, 0x30), C(0xF5, 0xD0, 0x20), C(0xE8, 0x60, 0xA0), C(0xF0, 0x80, 0x20)};
    // The perspective comes from two different spacings for the same row number: 3 apart at the
    // horizon and 32 apart at the bottom. Row 4 starts at the middle of the horizon, and the outer
    // rows leave the card at the sides before they reach its foot.
    for (int i = 0; i < 9; ++i) {
        const double xb = -60 + i * 32;
        p.poly({{67.5 + (i - 4) * 3.0, 76}, {67.5 + (i - 4) * 3.0 + 2.2, 76}, {xb + 22, 121}, {xb, 121}},
               rows[i % 4]);
    }
    // Windmill silhouette.
    const C m(0x14, 0x0C, 0x1C);
    p.poly({{84, 78}, {112, 78}, {106, 40}, {90, 40}}, m);
    p.poly({{88, 41}, {108, 41}, {98, 30}}, m);
    p.rect(95, 64, 6, 14, C(0xFF, 0xC8, 0x70));
    p.rect(96, 50, 4, 5, C(0xFF, 0xC8, 0x70));
    // From here the origin is the hub of the sails, so that a blade can be drawn once, pointing
    // up. The saved state is restored after the loop; without that, later shapes would be turned
    // and shifted too.
    p.save();
    p.translate(98, 36);
    for (int a = 0; a < 4; ++a) {
        // Rotations add up. The first turn of 20 tilts the whole cross, and the three quarter
        // turns after it put the blades at 20, 110, 200 and 290 degrees.
        p.rotate(a == 0 ? 20 : 90);
        p.rect(-1, -34, 2, 34, m);
        p.setPen(QPen(m, 0.7));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1, -32, 6, 24));
        p.setPen(Qt::NoPen);
    }
    p.restore();
}

void boston(QImage& img) {
    Rng rng(4);
    {
        Pen p(img);
        p.sky({C(0x2F, 0x78, 0xB8), C(0xA6, 0xD2, 0xEC)}, 76);
        cloud(p, QPointF(100, 20), 40, C(255, 255, 255, 220));
        // Back Bay towers: the glass tower, a crowned one and brick blocks.
        skyline(p, rng, 0, W, 76, 14, 30, 6, 12, C(0x7C, 0x8A, 0x99), C(0xD0, 0xE0, 0xF0), 0.0);
        p.poly({{52, 76}, {52, 22}, {62, 18}, {62, 76}}, C(0x5A, 0x9A, 0xC8));
        // The second face shares the edge at x 62 with the lighter one before it. Two flat colours
        // meeting on that line are enough to make the tower look solid, so the shared points must
        // move together.
        p.poly({{62, 18}, {68, 22}, {68, 76}, {62, 76}}, C(0x3A, 0x6E, 0x98));
        p.rect(78, 32, 12, 44, C(0x8A, 0x7A, 0x6A));
        p.poly({{78, 32}, {84, 24}, {90, 32}}, C(0x5A, 0x6A, 0x5A));
        p.rect(30, 44, 10, 32, C(0xA0, 0x5A, 0x40));
        windows(p, 31, 47, 9, 28, 3, 4, C(0xE8, 0xD8, 0xB0), 1.2, 1.6);
        windows(p, 79, 36, 11, 38, 3, 4, C(0xE8, 0xE8, 0xD8), 1.2, 1.6);
        // The bank ends at y 77, the same value mirror gets as its waterline.
        p.rect(0, 75, W, 2, C(0x3A, 0x42, 0x48));
    }
    mirror(img, 77, C(0x1E, 0x4E, 0x78), 0.45, 1.3, 44);
    Pen p(img);
    // A sailboat on the Charles.
    p.poly({{100, 60}, {100, 92}, {84, 92}}, C(255, 255, 255));
    p.poly({{102, 66}, {102, 92}, {112, 92}}, C(0xE0, 0xE8, 0xF0));
    p.poly({{82, 94}, {116, 94}, {112, 98}, {86, 98}}, C(0xC0, 0x30, 0x30));
    // Painted after the boat, so that some of the glints cross its hull and set it into the water.
    ripples(p, rng, QRectF(0, 82, W, 20), C(255, 255, 255, 90), 25);
}

void burjAlArab(QImage& img) {
    Rng rng(5);
    {
        Pen p(img);
        p.sky({C(0x4A, 0xA8, 0xE0), C(0xE8, 0xF4, 0xF8), C(0xF4, 0xDE, 0xB0)}, 82);
        glowDisc(p, QPointF(20, 20), 6, C(255, 255, 240), C(255, 250, 200, 120), 3.5);
        // The sail on its island.
        QPainterPath sail;
        // The straight side at x 60 is the mast side, and the curve bulges to the right down to
        // the island. The shaded shape below uses the same straight side with a flatter curve,
        // which leaves a bright strip along the outer edge.
        sail.moveTo(60, 82);
        sail.lineTo(60, 18);
        sail.quadTo(98, 34, 96, 82);
        sail.closeSubpath();
        p.setBrush(C(0xF8, 0xFA, 0xFC));
        p.drawPath(sail);
        QPainterPath shade;
        shade.moveTo(60, 18);
        shade.quadTo(76, 30, 80, 82);
        shade.lineTo(60, 82);
        shade.closeSubpath();
        p.setBrush(C(0xD8, 0xE2, 0xEA));
        p.drawPath(shade);
        p.line(58, 82, 58, 12, C(0x9A, 0xA4, 0xB0), 2.2);
        p.line(60, 12, 60, 6, C(0x9A, 0xA4, 0xB0), 1);
        for (int i = 0; i < 6; ++i) {
            p.line(61, 28 + i * 9, 60 + 4 + i * 5.5, 28 + i * 9, C(0xB0, 0xBA, 0xC6), 0.8);
        }
        p.ellipse(96, 46, 7, 1.8, C(0x8A, 0x96, 0xA2));
        p.rect(48, 80, 58, 4, C(0xE8, 0xD0, 0xA0));
        p.rect(0, 84, W, 36, C(0x20, 0xB0, 0xC0));
    }
    mirror(img, 84, C(0x18, 0xA8, 0xC0), 0.55, 1.2, 55);
    Pen p(img);
    ripples(p, rng, QRectF(0, 86, W, 20), C(255, 255, 255, 110), 30);
}

void flindersStation(QImage& img) {
    // The long ochre station with its green copper dome, the clock tower at the corner, the row
    // of clocks over the entrance and a green tram in front.
    Pen p(img);
    // This scene has no random parts. The sky can stop at 60 because the facade, painted later,
    // covers the full width from y 50.
    p.sky({C(0x4A, 0x9C, 0xE8), C(0xBF, 0xE4, 0xFA)}, 60);
    cloud(p, QPointF(110, 12), 30, C(255, 255, 255, 235));
    const C ochre(0xF0, 0xB8, 0x4A), brick(0xC0, 0x5A, 0x2C), copper(0x4C, 0xB0, 0x8C);
    // Clock tower on the right.
    p.rect(98, 18, 18, 40, ochre);
    p.poly({{96, 18}, {107, 5}, {118, 18}}, copper);
    p.ellipse(107, 29, 5.5, 5.5, C(0xFF, 0xFF, 0xF4));
    p.line(107, 29, 107, 25.5, C(0x20, 0x20, 0x20), 0.9);
    p.line(107, 29, 110, 30, C(0x20, 0x20, 0x20), 0.9);
    // The dome on its drum.
    p.rect(30, 38, 44, 14, ochre);
    {
        QPainterPath dome;
        // With ends at y 39 and both control points at y 14 the curve itself peaks at 20.25, not
        // at 14. The lantern painted next spans 13 to 20 and so sits right on top; changing the
        // control points means moving it as well.
        dome.moveTo(28, 39);
        dome.cubicTo(28, 14, 76, 14, 76, 39);
        dome.closeSubpath();
        p.setBrush(copper);
        p.drawPath(dome);
        p.ellipse(44, 28, 5, 7, C(0x8A, 0xE0, 0xC0, 160));
        p.rect(50, 13, 4, 7, copper);
        p.ellipse(52, 12, 2.2, 2.2, C(0xF0, 0xC0, 0x40));
    }
    // The long facade with its brick bands and arched windows.
    p.rect(0, 50, W, 42, ochre);
    p.rect(0, 50, W, 3, brick);
    p.rect(0, 66, W, 2, brick);
    p.rect(0, 80, W, 2, brick);
    // Windows stand 9 apart along the whole front. Those starting between 32 and 70 are left out
    // to make room for the entrance at 36 to 68. The one at 31 is kept, as it ends at 35.5 just
    // beside the opening.
    for (double x = 4; x < W - 4; x += 9) {
        if (x > 32 && x < 70) {
            continue;
        }
        p.rect(x, 56, 4.5, 8, C(0x5A, 0x34, 0x1C));
        p.ellipse(x + 2.25, 56, 2.25, 2, C(0x5A, 0x34, 0x1C));
        p.rect(x, 70, 4.5, 8, C(0x5A, 0x34, 0x1C));
    }
    // The entrance under the dome and the row of clocks above it.
    p.rect(36, 60, 32, 32, C(0x7A, 0x40, 0x1C));
    p.ellipse(52, 60, 16, 8, C(0x7A, 0x40, 0x1C));
    // Five clocks 6 apart, from x 40 to 64, so that the row is centred on the entrance at x 52.
    for (int i = 0; i < 5; ++i) {
        p.ellipse(40 + i * 6, 66, 2.4, 2.4, C(0xFF, 0xFF, 0xF0));
        p.line(40 + i * 6, 66, 40 + i * 6, 64.5, C(0x20, 0x20, 0x20), 0.6);
    }
    // Street and a green-and-cream tram.
    p.rect(0, 92, W, 14, C(0x50, 0x50, 0x58));
    p.rect(0, 100, W, 1, C(0xC0, 0xC0, 0xC0));
    p.line(70, 82, 118, 82, C(0x20, 0x20, 0x20), 0.6);
    p.rect(62, 86, 56, 16, C(0x2E, 0x8A, 0x4A));
    p.rect(62, 96, 56, 3, C(0xF4, 0xE6, 0xB0));
    windows(p, 66, 88, 50, 6, 7, 8, C(0xFF, 0xF4, 0xC0), 5, 5);
    p.line(90, 86, 98, 82, C(0x20, 0x20, 0x20), 0.9);
}

void hongKong(QImage& img) {
    // Victoria Harbour at the blue hour: the Peak's dark ridge, the towers lighting up against
    // a deep cobalt sky that still glows pale at the horizon, and a junk with a red sail.
    Rng rng(7);
    {
        Pen p(img);
        p.sky({C(0x0C, 0x1E, 0x5A), C(0x1E, 0x4A, 0x9E), C(0x6A, 0x9A, 0xD8), C(0xB8, 0xD0, 0xEC)}, 72);
        // The farther, taller ridge goes first, and the second one starts 10 lower in a darker
        // tone and covers its foot.
        hills(p, rng, 40, 12, C(0x16, 0x2C, 0x4A), 8, 0.7);
        hills(p, rng, 50, 8, C(0x10, 0x22, 0x3A), 10, 0.8);
        // Dense towers, their windows lit warm and white.
        double x = 0;
        // Towers are set side by side with a gap of half a unit until the row passes the right
        // edge. The random choices for one tower come in a fixed order, size, wall, light colour
        // and then its windows, so another draw placed in between would alter all the towers after
        // it.
        while (x < W) {
            const double w = rng.range(5, 10), h = rng.range(16, 40);
            p.rect(x, 72 - h, w, h, rng.unit() < 0.5 ? C(0x1A, 0x2A, 0x4A) : C(0x22, 0x34, 0x58));
            // The lit area starts 2 below the tower's top and ends 1 above the waterline at 72,
            // whatever the height, so no window touches the roof or the shore.
            lightsIn(p, rng, x + 1, 74 - h, w - 1, h - 3,
                     rng.unit() < 0.6 ? C(0xFF, 0xE0, 0x90) : C(0xE8, 0xF4, 0xFF), 0.5);
            x += w + 0.5;
        }
        // The tallest tower on the Kowloon side and the angular one of the island.
        p.rect(98, 16, 12, 56, C(0x2A, 0x3C, 0x64));
        lightsIn(p, rng, 99, 18, 11, 52, C(0xE8, 0xF4, 0xFF), 0.55);
        p.poly({{82, 72}, {82, 20}, {86, 12}, {90, 20}, {90, 72}}, C(0x24, 0x34, 0x5A));
        // Six light triangles pointing down, 8 apart, suggest the cross bracing. Multiplying by
        // 8.0 keeps the coordinates floating point, since an int held in a variable may not be
        // narrowed inside a braced point.
        for (int i = 0; i < 6; ++i) {
            p.poly({{82, 24 + i * 8.0}, {90, 24 + i * 8.0}, {86, 28 + i * 8.0}}, C(0xC8, 0xE4, 0xFF));
        }
        p.rect(0, 72, W, 48, C(0x14, 0x2E, 0x66));
    }
    // The water was just filled from the same y 72, so mirror has a plain base to work on. The
    // ferries and the junk come later and therefore have no reflection.
    mirror(img, 72, C(0x14, 0x30, 0x6A), 0.3, 2.2, 77);
    Pen p(img);
    // The harbour's lit ferries and the junk.
    p.rect(92, 88, 22, 3, C(0x1A, 0x24, 0x3A));
    p.rect(94, 86, 16, 2, C(0xFF, 0xE8, 0xA0));
    p.poly({{24, 96}, {60, 96}, {56, 101}, {28, 101}}, C(0x14, 0x0C, 0x0C));
    p.poly({{34, 95}, {36, 70}, {50, 72}, {48, 95}}, C(0xD8, 0x30, 0x24));
    for (int i = 0; i < 4; ++i) {
        p.line(35, 76 + i * 5, 49, 77 + i * 5, C(0x70, 0x14, 0x10), 0.7);
    }
}

void hooverDam(QImage& img) {
    Rng rng(8);
    Pen p(img);
    p.sky({C(0x3C, 0x7C, 0xD0), C(0xB8, 0xD8, 0xF0)}, 50);
    // Canyon walls.
    p.poly({{0, 14}, {30, 20}, {42, 40}, {46, 100}, {0, 120}}, C(0xA8, 0x50, 0x30));
    p.poly({{135, 10}, {104, 18}, {92, 40}, {88, 100}, {135, 120}}, C(0x8A, 0x3E, 0x26));
    p.poly({{0, 30}, {24, 34}, {36, 56}, {0, 70}}, C(0xC4, 0x6C, 0x40));
    p.poly({{135, 34}, {110, 38}, {100, 60}, {135, 64}}, C(0x70, 0x30, 0x1C));
    // Lake above, the curved concrete wall, the river below.
    p.poly({{34, 34}, {100, 34}, {96, 40}, {38, 40}}, C(0x28, 0x6A, 0xA8));
    QPainterPath wall;
    // The crest and the foot both sag in the middle, which makes the wall look bowed towards the
    // viewer. The crest is 58 wide and the foot 46, following the canyon as it narrows.
    wall.moveTo(38, 40);
    wall.quadTo(67, 46, 96, 40);
    wall.lineTo(90, 96);
    wall.quadTo(67, 104, 44, 96);
    wall.closeSubpath();
    // The shading runs sideways across the wall with its brightest point at 60 percent, near x 73.
    // Light in the middle and darker ends add to the impression of a curve.
    QLinearGradient g(38, 0, 96, 0);
    g.setColorAt(0, C(0xD8, 0xD0, 0xC4));
    g.setColorAt(0.6, C(0xF0, 0xEA, 0xE0));
    g.setColorAt(1, C(0xA8, 0xA0, 0x96));
    p.setBrush(g);
    p.drawPath(wall);
    for (int i = 0; i < 4; ++i) {
        p.rect(50 + i * 10, 34, 4, 8, C(0xE8, 0xE2, 0xD8));
    }
    p.setPen(QPen(C(0x90, 0x88, 0x7C), 0.6));
    for (int i = 1; i < 6; ++i) {
        p.drawLine(QPointF(40 + i, 40 + i * 9), QPointF(95 - i, 40 + i * 9));
    }
    p.setPen(Qt::NoPen);
    p.rect(44, 98, 46, 22, C(0x2A, 0x5A, 0x50));
    ripples(p, rng, QRectF(46, 100, 40, 16), C(0xB0, 0xE0, 0xD0, 120), 12);
}

void icebergs(QImage& img) {
    Rng rng(9);
    {
        Pen p(img);
        p.sky({C(0xC8, 0xDC, 0xEC), C(0xF0, 0xF4, 0xF8)}, 66);
        cloud(p, QPointF(36, 22), 60, C(0xE0, 0xE8, 0xF0));
        // Tabular icebergs with shaded blue faces.
        p.poly({{4, 66}, {8, 48}, {56, 46}, {60, 66}}, C(0xFA, 0xFD, 0xFF));
        p.poly({{8, 48}, {56, 46}, {56, 50}, {8, 52}}, C(0xFF, 0xFF, 0xFF));
        // The shaded side repeats the right-hand corners of the full berg and is painted over it.
        // The outline stays that of the first polygon, so a moved corner has to be changed in
        // both.
        p.poly({{44, 66}, {48, 50}, {56, 46}, {60, 66}}, C(0xA8, 0xD4, 0xEE));
        p.poly({{80, 66}, {88, 36}, {104, 30}, {116, 40}, {124, 66}}, C(0xF4, 0xFA, 0xFF));
        p.poly({{104, 30}, {116, 40}, {124, 66}, {106, 66}}, C(0x88, 0xC4, 0xE8));
        p.poly({{62, 66}, {66, 60}, {72, 59}, {76, 66}}, C(0xE0, 0xF0, 0xFA));
        // The sea starts at y 66, where the feet of all the bergs lie, and mirror uses the same
        // line, so each berg meets its reflection without a gap.
        p.rect(0, 66, W, 54, C(0x0A, 0x3A, 0x6A));
    }
    mirror(img, 66, C(0x0A, 0x40, 0x78), 0.5, 1.4, 99);
    Pen p(img);
    // The blue underwater bulk of the near berg.
    p.ellipse(32, 74, 30, 5, C(0x30, 0x90, 0xC0, 90));
    // Painted after the reflection, because the glints belong to the surface of the water.
    ripples(p, rng, QRectF(0, 70, W, 34), C(255, 255, 255, 80), 26);
}

void jaigarh(QImage& img) {
    Rng rng(10);
    Pen p(img);
    p.sky({C(0xF4, 0xC0, 0x80), C(0xF8, 0xE4, 0xC0)}, 70);
    glowDisc(p, QPointF(110, 22), 8, C(0xFF, 0xF4, 0xD8), C(0xFF, 0xD0, 0x90, 130), 3.0);
    hills(p, rng, 60, 10, C(0xC8, 0x9A, 0x78), 10, 0.7);
    hills(p, rng, 80, 14, C(0x8A, 0x6A, 0x40), 12, 0.8);
    // Sandstone fort along the ridge with its watchtower.
    const C wall(0xC8, 0x70, 0x50), dark(0x98, 0x50, 0x38);
    crenellated(p, 8, 52, 120, 14, wall, 3);
    p.rect(8, 62, 120, 4, dark);
    // The roof height is 0, so this tower gets no pointed roof. Its top is at 66 - 26 = 40, and
    // the pale dome that follows is centred on exactly that height.
    roundTower(p, 26, 66, 12, 26, wall, dark, 0);
    p.ellipse(26, 40, 7, 4, C(0xE8, 0xD8, 0xC0));
    p.rect(22, 36, 8, 3, C(0xE8, 0xD8, 0xC0));
    p.rect(84, 30, 16, 36, wall);
    p.poly({{82, 30}, {92, 20}, {102, 30}}, C(0xE8, 0xD8, 0xC0));
    windows(p, 86, 36, 12, 24, 5, 7, C(0x5A, 0x28, 0x18), 2.2, 3.5);
    windows(p, 38, 56, 44, 4, 6, 6, C(0x5A, 0x28, 0x18), 2, 3);
    p.rect(0, 88, W, 32, C(0x6A, 0x50, 0x30));
    // Eight trees 17 apart with a little jitter. They stand on the ground strip painted just
    // before, and they come last because they are nearest to the viewer.
    for (int i = 0; i < 8; ++i) {
        broadTree(p, 5 + i * 17 + rng.range(-3, 3), 96, 16, C(0x40, 0x30, 0x20), C(0x5A, 0x6A, 0x30));
    }
}

void kualaLumpur(QImage& img) {
    Rng rng(11);
    Pen p(img);
    p.sky({C(0x0A, 0x06, 0x26), C(0x3A, 0x18, 0x5A), C(0x8A, 0x3A, 0x7A)}, 100);
    starField(p, rng, QRectF(0, 0, W, 40), 20, 0.7);
    skyline(p, rng, 0, W, 104, 10, 30, 7, 12, C(0x16, 0x12, 0x2A), C(0xFF, 0xD8, 0x80), 0.3);
    // The twin towers: stacked setbacks and spires, glowing silver.
    auto tower = [&](double cx) {
        // The gradient is set up around cx inside the lambda, so each tower has its own highlight
        // down the middle and looks round. One gradient for both would put the light in the wrong
        // place on at least one of them.
        QLinearGradient g(cx - 8, 0, cx + 8, 0);
        g.setColorAt(0, C(0x90, 0x98, 0xC0));
        g.setColorAt(0.5, C(0xF4, 0xF4, 0xFF));
        g.setColorAt(1, C(0x70, 0x70, 0xA0));
        p.setBrush(g);
        // Four stacked blocks, 16, 13, 10 and 7 wide, each standing on the top edge of the one
        // before. Whoever changes a height has to move the blocks above it as well.
        p.drawRect(QRectF(cx - 8, 40, 16, 64));
        p.drawRect(QRectF(cx - 6.5, 28, 13, 12));
        p.drawRect(QRectF(cx - 5, 20, 10, 8));
        p.drawRect(QRectF(cx - 3.5, 14, 7, 6));
        p.poly({{cx - 2.5, 14}, {cx, 4}, {cx + 2.5, 14}}, C(0xE0, 0xE0, 0xF8));
        p.line(cx, 4, cx, -2, C(0xE0, 0xE0, 0xF8), 0.8);
        for (double y = 30; y < 102; y += 4) {
            p.rect(cx - 7, y, 14, 0.7, C(0xFF, 0xF0, 0xC0, 160));
        }
    };
    tower(50);
    tower(85);
    // The bridge fills the space between the towers: the inner walls are at 50 + 8 = 58 and 85 - 8
    // = 77, which is 19 wide. It depends on the two positions passed to tower just above.
    p.rect(58, 56, 19, 3, C(0xE8, 0xE8, 0xFF));
    p.poly({{58, 59}, {62, 59}, {67.5, 66}, {73, 59}, {77, 59}, {67.5, 69}}, C(0xC0, 0xC0, 0xE0));
}

void altiplano(QImage& img) {
    // A red lagoon under a snow-capped volcano, three big flamingos wading in front.
    Rng rng(12);
    {
        Pen p(img);
        p.sky({C(0x1A, 0x5C, 0xC8), C(0x8C, 0xC4, 0xF0)}, 58);
        mountain(p, QPointF(84, 16), 30, 150, 56, C(0x8A, 0x5A, 0x6A), C(0x6A, 0x44, 0x54),
                 C(0xFF, 0xFF, 0xFF), 0.24);
        mountain(p, QPointF(20, 34), -30, 64, 56, C(0xB0, 0x80, 0x60), C(0x90, 0x66, 0x4C),
                 C(0xFF, 0xFF, 0xFF), 0.0);
        p.rect(0, 54, W, 5, C(0xF4, 0xEC, 0xE0));
        // The lagoon is painted directly and no mirror call follows; the birds bring their own
        // faint reflections.
        verticalGradient(p, QRectF(0, 59, W, 61), {{0, C(0xD8, 0x5A, 0x4A)}, {1, C(0xB0, 0x38, 0x40)}});
    }
    Pen p(img);
    // White borax shoals on the red water.
    p.ellipse(22, 66, 18, 2.2, C(0xFA, 0xF0, 0xE8));
    p.ellipse(110, 71, 22, 2.4, C(0xFA, 0xF0, 0xE8));
    const C pink(0xFF, 0x9A, 0xB4), deep(0xE8, 0x5A, 0x84), dark(0x2A, 0x1A, 0x1A);
    // Draws one bird around the centre of its body. Body, neck and bill grow with s, while the
    // sideways offsets of the legs are fixed, so that birds of different sizes stand on similar
    // legs. The flag bowed chooses between a raised head and one lowered to the water.
    auto flamingo = [&](double x, double y, double s, bool bowed) {
        // Reflection first, then the bird: long legs, a round body, an S-shaped neck.
        p.line(x - 1, y + 3 * s, x - 1, y + 15 * s, C(0xFF, 0xB0, 0xC0, 90), 0.9 * s);
        p.line(x - 1, y + 3 * s, x - 1, y + 15 * s, deep, 0.8);
        p.line(x + 2, y + 3 * s, x + 5, y + 9 * s, deep, 0.8);
        p.line(x + 5, y + 9 * s, x + 2, y + 15 * s, deep, 0.8);
        p.ellipse(x, y, 7 * s, 4 * s, pink);
        p.poly({{x - 6 * s, y - 1 * s}, {x - 11 * s, y + 1 * s}, {x - 5 * s, y + 2 * s}}, deep);
        QPainterPath neck;
        // The head position is worked out first and then used for the end of the neck, the head
        // and the bill. That keeps the three joined in both poses.
        const QPointF head = bowed ? QPointF(x + 9 * s, y + 4 * s) : QPointF(x + 6 * s, y - 14 * s);
        neck.moveTo(x + 5 * s, y - 1 * s);
        if (bowed) {
            neck.cubicTo(x + 12 * s, y - 10 * s, x + 13 * s, y - 2 * s, head.x(), head.y());
        } else {
            neck.cubicTo(x + 10 * s, y - 6 * s, x + 1 * s, y - 9 * s, head.x(), head.y());
        }
        p.setPen(QPen(pink, 2.0 * s, Qt::SolidLine, Qt::RoundCap));
        // The neck is an open curve drawn as a thick line. Without clearing the brush, Qt would
        // also fill the area between the curve and the straight line joining its ends.
        p.setBrush(Qt::NoBrush);
        p.drawPath(neck);
        p.setPen(Qt::NoPen);
        p.ellipse(head.x(), head.y(), 2.2 * s, 2.0 * s, pink);
        const double dir = bowed ? 1 : 1;
        p.poly({{head.x() + 1.5 * s * dir, head.y() - 0.8 * s},
                {head.x() + 5 * s * dir, head.y() + 1.5 * s},
                {head.x() + 1.2 * s * dir, head.y() + 1.2 * s}},
               dark);
    };
    flamingo(28, 80, 1.35, false);
    flamingo(66, 84, 1.2, true);
    flamingo(104, 79, 1.3, false);
    (void)rng;
}

// A sheet of falling water: a flat base with full-height white streaks over it. The other
// waterfall scene uses its own strips instead.
void fallsCurtain(Pen& p, Rng& rng, const QRectF& r, const QColor& water) {
    p.rect(r.x(), r.y(), r.width(), r.height(), water);
    // The number of streaks follows the width, one and a half per unit, so that narrow and wide
    // falls look equally dense: a fall 10 wide gets 15.
    for (int i = 0; i < r.width() * 1.5; ++i) {
        const double x = rng.range(r.left(), r.right());
        // The added 60 is the least opacity a streak can have, so that none is drawn invisibly.
        p.rect(x, r.top(), rng.range(0.5, 1.2), r.height(), QColor(255, 255, 255, rng.below(120) + 60));
    }
}

void iguazuBrazil(QImage& img) {
    Rng rng(13);
    Pen p(img);
    p.sky({C(0x78, 0xB8, 0xE8), C(0xD8, 0xEC, 0xF8)}, 40);
    // A wide panorama: jungle on top, brown basalt cliffs in two tiers, many cascades.
    p.rect(0, 30, W, 90, C(0x6A, 0x4A, 0x30));
    p.rect(0, 58, W, 4, C(0x3A, 0x6A, 0x28));
    // Two bands of bushes break the straight edges of the rock, large ones along the top and
    // smaller ones along the ledge. They come before the falls so that the water runs over them.
    for (int i = 0; i < 22; ++i) {
        p.ellipse(rng.range(0, W), rng.range(26, 36), rng.range(6, 10), rng.range(4, 6), C(0x3A, 0x7A, 0x28));
        p.ellipse(rng.range(0, W), rng.range(56, 60), rng.range(3, 6), rng.range(2, 3), C(0x4A, 0x8A, 0x30));
    }
    // Each of the nine falls drops in two steps. The upper one ends at 36 + 22 = 58, where the
    // green ledge begins, and the lower one starts at 61, is 3 wider and is shifted a little, as
    // if the water had spread on the ledge.
    for (int i = 0; i < 9; ++i) {
        const double x = 2 + i * 15 + rng.range(-2, 2);
        const double w = rng.range(5, 10);
        fallsCurtain(p, rng, QRectF(x, 36, w, 22), C(0xE8, 0xF0, 0xF0, 230));
        fallsCurtain(p, rng, QRectF(x + rng.range(-3, 3), 61, w + 3, 26), C(0xE8, 0xF0, 0xF0, 230));
    }
    // Mist, river and a rainbow.
    verticalGradient(p, QRectF(0, 72, W, 20), {{0, C(255, 255, 255, 0)}, {1, C(255, 255, 255, 200)}});
    // The river starts at 90, two rows above the end of the mist at 92, so that the mist's
    // brightest edge is covered.
    p.rect(0, 90, W, 30, C(0x7A, 0x60, 0x40));
    ripples(p, rng, QRectF(0, 92, W, 20), C(0xE0, 0xD0, 0xB0, 150), 30);
    const C bow[] = {C(255, 60, 60, 90), C(255, 200, 60, 90), C(80, 220, 90, 90), C(60, 120, 255, 90)};
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(bow[i], 1.6));
        // Qt measures arcs in sixteenths of a degree, anticlockwise from three o'clock, so this
        // runs from 20 to 160 degrees. Each band is drawn in by 2 on all sides; at 1.6 wide the
        // four colours lie next to each other with hardly a gap.
        p.drawArc(QRectF(30 + i * 2, 40 + i * 2, 90 - i * 4, 90 - i * 4), 20 * 16, 140 * 16);
    }
    p.setPen(Qt::NoPen);
}

void iguazuArgentina(QImage& img) {
    // The Devil's Throat from above, at the end of the Argentine catwalk over the upper river:
    // the wide brown river slides to the lip and drops into the chasm; across it the far walls
    // of falling water vanish into a white cloud of spray under the jungle rim. In front, the
    // catwalk's grating and rail.
    Rng rng(14);
    Pen p(img);
    p.sky({C(0x4A, 0x9A, 0xE0), C(0xC8, 0xE4, 0xF4)}, 26);
    cloud(p, QPointF(104, 8), 28, C(255, 255, 255, 230));
    // The far rim of jungle, the curtains falling from it and the spray below.
    p.rect(0, 20, W, 10, C(0x2A, 0x6A, 0x2E));
    // Bushes along the lower edge of the jungle strip hide its straight line.
    for (int i = 0; i < 16; ++i) {
        p.ellipse(rng.range(0, W), rng.range(20, 26), rng.range(4, 8), rng.range(3, 4), C(0x36, 0x7E, 0x34));
    }
    p.rect(0, 28, W, 24, C(0x4A, 0x4A, 0x3A));
    // Forty strips at random places overlap into one uneven curtain. The gradient runs from y 28
    // to 52 like the strips themselves, so each of them starts brownish at the rim and turns white
    // at the bottom.
    for (int i = 0; i < 40; ++i) {
        const double x = rng.range(0, W);
        QLinearGradient fall(0, 28, 0, 52);
        fall.setColorAt(0, C(0xE0, 0xD4, 0xB8));
        fall.setColorAt(1, C(0xFF, 0xFF, 0xFF));
        p.fillRect(QRectF(x, 28, rng.range(1.5, 4), 24), fall);
    }
    verticalGradient(p, QRectF(0, 36, W, 22), {{0, C(255, 255, 255, 0)}, {1, C(255, 255, 255, 240)}});
    // Large soft puffs over the fading spray hide the foot of the far wall. The river painted next
    // covers their lower parts.
    for (int i = 0; i < 12; ++i) {
        p.ellipse(rng.range(0, W), rng.range(44, 56), rng.range(8, 16), rng.range(4, 7),
                  C(255, 255, 255, 200));
    }
    // The upper river, brown and calm, gliding to the lip, glassy just before it.
    QPainterPath river;
    // The upper edge is a curve that dips in the middle, and the other corners lie 2 outside the
    // card so that no smoothed border shows.
    river.moveTo(-2, 52);
    river.quadTo(67, 64, 137, 52);
    river.lineTo(137, 122);
    river.lineTo(-2, 122);
    river.closeSubpath();
    QLinearGradient flow(0, 52, 0, 120);
    flow.setColorAt(0, C(0xC8, 0x9C, 0x62));
    flow.setColorAt(0.15, C(0xA8, 0x7A, 0x46));
    flow.setColorAt(1, C(0x7A, 0x56, 0x32));
    p.setBrush(flow);
    p.drawPath(river);
    QPainterPath lip;
    // Repeats the upper edge of the river as an open path, so that only this edge gets the pale
    // line. Its three points must stay equal to those of the river, or the line would leave the
    // water.
    lip.moveTo(-2, 52);
    lip.quadTo(67, 64, 137, 52);
    p.setPen(QPen(C(0xF4, 0xEE, 0xE0, 230), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(lip);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        // Streaks lie within the river only, from y 64 down, and all rise slightly to the right to
        // give the water one direction.
        const double x = rng.range(0, W), y = rng.range(64, 104);
        p.line(x, y, x + rng.range(6, 12), y - rng.range(0.5, 1.5), C(0xD8, 0xB8, 0x88, 110), 0.6);
    }
    // The catwalk in perspective, its grating and rail.
    p.poly({{30, 122}, {58, 82}, {76, 82}, {104, 122}}, C(0x5A, 0x5E, 0x62));
    for (int i = 0; i < 10; ++i) {
        // t goes from 0 at the far end to 1 at the near one. The bars widen from 58..76 at y 82 to
        // 30..104 at y 122, which are the corners of the walkway, and thicken from 0.6 to 1.6 as
        // they come closer.
        const double t = i / 9.0, y = 82 + t * 40;
        p.line(58 - t * 28, y, 76 + t * 28, y, C(0x3A, 0x3E, 0x42), 0.6 + t);
    }
    p.line(58, 78, 24, 122, C(0xC8, 0xC0, 0x40), 1.8);
    p.line(76, 78, 110, 122, C(0xC8, 0xC0, 0x40), 1.8);
    // Five pairs of posts use the same kind of t to start close to the rails painted before, so
    // the posts spread apart towards the viewer as the rails do.
    for (int i = 0; i < 5; ++i) {
        const double t = i / 4.0;
        p.line(58 - t * 32, 78 + t * 42, 58 - t * 30, 84 + t * 44, C(0xA8, 0xA0, 0x30), 1.0);
        p.line(76 + t * 32, 78 + t * 42, 76 + t * 30, 84 + t * 44, C(0xA8, 0xA0, 0x30), 1.0);
    }
    // Two visitors at the end of the walk, looking over.
    p.rect(62, 74, 3, 7, C(0xE0, 0x30, 0x30));
    p.ellipse(63.5, 72.5, 1.6, 1.6, C(0x8A, 0x5A, 0x3A));
    p.rect(69, 75, 3, 6, C(0x30, 0x60, 0xE0));
    p.ellipse(70.5, 73.5, 1.5, 1.5, C(0x8A, 0x5A, 0x3A));
}

void yarraRiver(QImage& img) {
    Rng rng(15);
    {
        Pen p(img);
        p.sky({C(0x3A, 0x2A, 0x6A), C(0xE8, 0x70, 0x70), C(0xFF, 0xC0, 0x8A)}, 70);
        // The backdrop comes before the tall tower, whose body and mast are then painted in a
        // darker tone in front of it.
        skyline(p, rng, 0, W, 70, 10, 42, 7, 13, C(0x2A, 0x22, 0x40), C(0xFF, 0xE0, 0xA0), 0.22);
        p.rect(92, 14, 8, 56, C(0x24, 0x1E, 0x3A));
        p.line(96, 14, 96, 4, C(0x24, 0x1E, 0x3A), 1);
        lightsIn(p, rng, 93, 16, 6, 52, C(0xFF, 0xE8, 0xB0), 0.5);
        p.rect(0, 70, W, 50, C(0x4A, 0x3A, 0x6A));
    }
    mirror(img, 70, C(0x50, 0x30, 0x60), 0.3, 1.8, 15);
    Pen p(img);
    // A rowing eight gliding across.
    p.poly({{20, 90}, {100, 90}, {96, 92}, {24, 92}}, C(0x18, 0x10, 0x20));
    // Eight rowers 8.5 apart, from x 30 to 89.5, fit in a hull that reaches from 20 to 100. Every
    // oar has the same slant, which makes the crew row in time.
    for (int i = 0; i < 8; ++i) {
        const double x = 30 + i * 8.5;
        p.ellipse(x, 88, 1.4, 1.8, C(0x18, 0x10, 0x20));
        p.line(x, 90, x - 6, 96, C(0x18, 0x10, 0x20), 0.7);
    }
    ripples(p, rng, QRectF(0, 80, W, 24), C(0xFF, 0xC0, 0x90, 110), 24);
}

void sanGerman(QImage& img) {
    Rng rng(16);
    Pen p(img);
    p.sky({C(0x00, 0x88, 0xE0), C(0x80, 0xD0, 0xF8)}, 80);
    cloud(p, QPointF(26, 18), 36, C(255, 255, 255, 240));
    hills(p, rng, 66, 8, C(0x2A, 0x9A, 0x40), 8, 0.6);
    // White colonial chapel with a red roof and a belfry.
    const C white(0xFA, 0xF6, 0xEE);
    p.rect(44, 48, 50, 38, white);
    p.poly({{40, 48}, {69, 32}, {98, 48}}, C(0xC0, 0x3A, 0x2A));
    // The belfry is painted after the main roof and so stands in front of the gable. Its wall ends
    // at y 48, level with the eaves.
    p.rect(62, 26, 14, 22, white);
    p.poly({{60, 26}, {69, 16}, {78, 26}}, C(0xC0, 0x3A, 0x2A));
    p.ellipse(69, 33, 3, 4, C(0x4A, 0x3A, 0x2A));
    QPainterPath door;
    door.addRoundedRect(QRectF(64, 66, 10, 20), 5, 5);
    p.setBrush(C(0x6A, 0x3A, 0x1A));
    p.drawPath(door);
    // The two window groups use the same size and steps on either side of the door, so a change to
    // one should be made to the other as well.
    windows(p, 48, 56, 12, 8, 6, 8, C(0x3A, 0x6A, 0x9A), 3, 5);
    windows(p, 80, 56, 12, 8, 6, 8, C(0x3A, 0x6A, 0x9A), 3, 5);
    p.rect(0, 86, W, 34, C(0xE0, 0xC8, 0x90));
    p.rect(0, 86, W, 3, C(0xB0, 0x90, 0x60));
    palm(p, 18, 96, 58, C(0x1A, 0x5A, 0x20), 0.12);
    palm(p, 118, 98, 52, C(0x20, 0x60, 0x24), -0.15);
    broadTree(p, 104, 90, 16, C(0x50, 0x30, 0x20), C(0xE0, 0x30, 0x60));
}

void yarrangobilly(QImage& img) {
    Rng rng(17);
    Pen p(img);
    p.fillRect(QRectF(0, 0, W, H), C(0x12, 0x08, 0x04));
    // The glow fades towards a brown close to the background at its rim, so the ellipse filled
    // with it has no visible border and the cave seems to sink into the dark.
    QRadialGradient g(QPointF(70, 64), 70);
    g.setColorAt(0, C(0xF0, 0xA0, 0x50));
    g.setColorAt(0.5, C(0x8A, 0x48, 0x1C));
    g.setColorAt(1, C(0x1A, 0x0C, 0x06));
    p.setBrush(g);
    p.drawEllipse(QPointF(70, 64), 80, 62);
    // Stalactites from the roof, stalagmites from the floor.
    for (int i = 0; i < 22; ++i) {
        // Here w is half the width at the root, so a stone is between 4 and 10 wide. The roots lie
        // on the upper edge of the card.
        const double x = rng.range(0, W), len = rng.range(10, 36), w = rng.range(2, 5);
        p.poly({{x - w, 0}, {x + w, 0}, {x, len}}, mix(C(0xE8, 0xC0, 0x90), C(0x5A, 0x30, 0x14), rng.unit()));
    }
    // The same shape turned upside down, growing from y 106. The floor painted afterwards begins
    // at 104 and covers the roots, so that the stones seem to rise out of it.
    for (int i = 0; i < 12; ++i) {
        const double x = rng.range(0, W), len = rng.range(8, 30), w = rng.range(3, 6);
        p.poly({{x - w, 106}, {x + w, 106}, {x, 106 - len}},
               mix(C(0xF0, 0xD0, 0xA0), C(0x6A, 0x38, 0x18), rng.unit()));
    }
    p.rect(0, 104, W, 16, C(0x2A, 0x16, 0x0A));
    // A still pool in the middle with the glow mirrored.
    p.ellipse(70, 104, 34, 4, C(0x3A, 0x7A, 0x8A));
    // A smaller, brighter ellipse at the same centre stands for the light on the pool.
    p.ellipse(70, 104, 16, 2, C(0x9A, 0xE0, 0xE0));
}

void upsalaGlacier(QImage& img) {
    Rng rng(18);
    {
        Pen p(img);
        p.sky({C(0x5A, 0x8A, 0xC8), C(0xD0, 0xE0, 0xF0)}, 64);
        mountain(p, QPointF(28, 16), -20, 70, 60, C(0x4A, 0x52, 0x5A), C(0x34, 0x3A, 0x42),
                 C(0xFF, 0xFF, 0xFF), 0.35);
        mountain(p, QPointF(104, 20), 60, 156, 60, C(0x56, 0x5E, 0x66), C(0x3A, 0x40, 0x48),
                 C(0xFF, 0xFF, 0xFF), 0.3);
        // The glacier tongue pouring between the peaks to its ice front.
        p.poly({{50, 40}, {84, 40}, {120, 62}, {10, 62}}, C(0xE8, 0xF4, 0xFC));
        // The upright ice front has the same two ends as the glacier above it, at x 10 and 120. It
        // reaches down to 70, where the lake and its reflection begin.
        p.poly({{10, 62}, {120, 62}, {120, 70}, {10, 70}}, C(0x9A, 0xD0, 0xF0));
        // Dark cracks over the height of the front. The range of 12 to 118 keeps them just inside
        // its ends.
        for (int i = 0; i < 20; ++i) {
            const double x = rng.range(12, 118);
            p.rect(x, 62, 0.9, 8, C(0x60, 0xA8, 0xD8));
        }
        p.setPen(QPen(C(0xB8, 0xD8, 0xF0), 0.6));
        // Five crevasses, each 4 lower and longer by 8 on both sides than the one before. They
        // spread with the ice and stay inside it: the last, at y 60, runs from 24 to 112.
        for (int i = 0; i < 5; ++i) {
            p.drawLine(QPointF(56 - i * 8, 44 + i * 4), QPointF(80 + i * 8, 44 + i * 4));
        }
        p.setPen(Qt::NoPen);
        p.rect(0, 70, W, 50, C(0x4A, 0xA0, 0xB0));
    }
    // Called once mountains, ice and lake are finished, so that all of them can appear in the
    // water. The two small floes come afterwards and lie on the surface.
    mirror(img, 70, C(0x60, 0xB8, 0xC0), 0.55, 1.0, 18);
    Pen p(img);
    p.poly({{30, 86}, {34, 80}, {42, 81}, {44, 86}}, C(0xE0, 0xF4, 0xFF));
    p.poly({{90, 94}, {95, 88}, {100, 94}}, C(0xD0, 0xEC, 0xFF));
}

// Placed by the centre of the body, with the lower end 6 * s below it. The white front is shifted
// to the right and the bill points that way, so the bird is seen turning right.
void penguin(Pen& p, double x, double y, double s) {
    p.ellipse(x, y, 3 * s, 6 * s, C(0x10, 0x10, 0x14));
    p.ellipse(x + 0.8 * s, y + 0.6 * s, 2 * s, 4.6 * s, C(0xF8, 0xF8, 0xF8));
    p.ellipse(x + 0.3 * s, y - 6.2 * s, 2.2 * s, 2.2 * s, C(0x10, 0x10, 0x14));
    p.poly({{x + 2 * s, y - 6.4 * s}, {x + 4 * s, y - 5.8 * s}, {x + 2 * s, y - 5.4 * s}},
           C(0xF0, 0x80, 0x20));
}

void petermann(QImage& img) {
    Rng rng(19);
    Pen p(img);
    p.sky({C(0x9A, 0xA8, 0xC0), C(0xE4, 0xE8, 0xF0)}, 50);
    mountain(p, QPointF(40, 14), -30, 110, 50, C(0xE8, 0xEE, 0xF6), C(0xB8, 0xC4, 0xD8), C(0xFF, 0xFF, 0xFF),
             0.0);
    mountain(p, QPointF(110, 22), 60, 170, 50, C(0xDC, 0xE4, 0xEE), C(0xA8, 0xB4, 0xC8), C(0xFF, 0xFF, 0xFF),
             0.0);
    // The sea strip ends at 62 under the rocks, so here only a narrow channel stays visible
    // between the mountains and the shore.
    p.rect(0, 48, W, 14, C(0x2A, 0x40, 0x5A));
    ripples(p, rng, QRectF(0, 50, W, 10), C(255, 255, 255, 90), 14);
    // Dark rocks with patches of snow and a colony of gentoo penguins.
    p.poly({{0, 62}, {30, 58}, {70, 62}, {110, 57}, {135, 60}, {135, 120}, {0, 120}}, C(0x3A, 0x36, 0x34));
    for (int i = 0; i < 10; ++i) {
        p.ellipse(rng.range(0, W), rng.range(66, 110), rng.range(6, 14), rng.range(2, 4),
                  C(0xF0, 0xF2, 0xF6));
    }
    for (int i = 0; i < 9; ++i) {
        const double x = 12 + i * 13 + rng.range(-3, 3);
        // The depth of a bird is its height on the card. At y 76 the scale is 1.0 and at 96 it is
        // 1.5, so birds lower down look nearer.
        const double y = 76 + rng.range(0, 20);
        penguin(p, x, y, 1.0 + (y - 76) / 40.0);
    }
}

void kalmarCastle(QImage& img) {
    Rng rng(20);
    {
        Pen p(img);
        p.sky({C(0x30, 0x70, 0xC8), C(0xB0, 0xD8, 0xF4)}, 74);
        cloud(p, QPointF(110, 14), 34, C(255, 255, 255, 230));
        const C wall(0xE8, 0xDC, 0xC0), roof(0x3E, 0x8A, 0x72);
        // The main wall runs from 22 to 114, which are the centres of the two corner towers. They
        // are painted later and cover its ends, so no joint can be seen.
        p.rect(22, 44, 92, 30, wall);
        p.poly({{20, 44}, {68, 30}, {116, 44}}, C(0x4A, 0x3A, 0x3A));
        // With foot 74, height 40 and roof 18 the tip is at y 16. The gold knobs below are
        // ellipses from 16 to 20 and have to follow if these numbers change.
        roundTower(p, 22, 74, 16, 40, wall, roof, 18);
        roundTower(p, 114, 74, 16, 40, wall, roof, 18);
        // The middle tower stands on y 50, slightly below the eaves at 44, so its foot overlaps
        // the roof rather than floating above it.
        roundTower(p, 68, 50, 10, 20, wall, roof, 16);
        p.ellipse(22, 18, 1.5, 2, C(0xF0, 0xC0, 0x30));
        p.ellipse(114, 18, 1.5, 2, C(0xF0, 0xC0, 0x30));
        windows(p, 30, 50, 76, 20, 8, 9, C(0x3A, 0x4A, 0x5A), 3, 4);
        p.rect(0, 72, W, 4, C(0x3A, 0x6A, 0x2A));
        p.rect(0, 76, W, 44, C(0x1E, 0x50, 0x80));
    }
    mirror(img, 76, C(0x1E, 0x50, 0x88), 0.35, 1.2, 20);
    Pen p(img);
    ripples(p, rng, QRectF(0, 80, W, 24), C(255, 255, 255, 90), 20);
}

void olandBridge(QImage& img) {
    // A bright summer day on Kalmar Sound: the long low bridge runs out from the Öland shore,
    // climbs to its high span for ships and drops to the far side; limestone and dry grass in
    // front, a sail on the blue water.
    Rng rng(21);
    {
        Pen p(img);
        p.sky({C(0x2E, 0x6E, 0xC8), C(0x7A, 0xB0, 0xE8), C(0xD8, 0xEC, 0xF8)}, 56);
        cloud(p, QPointF(26, 14), 30, C(255, 255, 255, 235));
        cloud(p, QPointF(100, 24), 22, C(255, 255, 255, 200));
        p.rect(0, 52, W, 4, C(0x5A, 0x7A, 0x6A)); // the far shore
        verticalGradient(p, QRectF(0, 56, W, 64), {{0, C(0x2A, 0x76, 0xB0)}, {1, C(0x12, 0x4A, 0x86)}});
        ripples(p, rng, QRectF(0, 60, W, 40), C(255, 255, 255, 70), 40);
        // The bridge: a pale deck on slender piers, lower as it goes away.
        QPainterPath deck;
        // The deck is kept as a path because it is used twice: first to find the height of the
        // piers, then to be stroked over their tops.
        deck.moveTo(-2, 72);
        deck.lineTo(40, 62);
        deck.quadTo(58, 40, 78, 52);
        deck.lineTo(137, 52);
        const C concrete(0xE4, 0xE0, 0xD6), pier(0xA8, 0xA4, 0x9C);
        for (double x = 2; x < W; x += 6) {
            // pointAtPercent goes by length along the path and not by x, so the height found is
            // close to the deck at x but not exact. It accepts values from 0 to 1 only, which the
            // clamp ensures.
            const double y = deck.pointAtPercent(std::clamp(x / (W + 4), 0.0, 1.0)).y();
            // Left of x 40 the bridge comes towards the viewer, so its waterline lies lower: 56 at
            // x 40, but 71.2 at x 2. Piers reach 2 further so that they stand in the water.
            const double water = 56 + (x < 40 ? (40 - x) * 0.4 : 0);
            p.rect(x, y, 1.6, water + 2 - y, pier);
        }
        // Drawn after the piers, the thick deck hides their uneven upper ends.
        p.setPen(QPen(concrete, 2.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(deck);
        p.setPen(Qt::NoPen);
        // A sailing boat.
        p.poly({{96, 74}, {112, 74}, {109, 77}, {99, 77}}, C(0xF4, 0xF4, 0xF0));
        p.poly({{104, 73}, {104, 58}, {112, 72}}, C(0xFF, 0xFF, 0xFF));
    }
    Pen p(img);
    // The Öland shore: flat limestone and the alvar's dry summer grass.
    QPainterPath shore;
    shore.moveTo(-2, 84);
    shore.quadTo(40, 80, 80, 96);
    shore.quadTo(110, 104, 137, 102);
    shore.lineTo(137, 122);
    shore.lineTo(-2, 122);
    shore.closeSubpath();
    p.setBrush(C(0x6A, 0x6A, 0x66)); // wet rock at the waterline
    p.drawPath(shore);
    p.setBrush(C(0xC4, 0xC0, 0xB2));
    // The same outline is used three times, each time lower and in another colour. The shift of
    // 1.5 leaves a thin wet edge, and the shift of 7 for the grass leaves a band of stone above
    // it.
    p.drawPath(shore.translated(0, 1.5));
    p.setBrush(C(0xC8, 0xB0, 0x5A));
    p.drawPath(shore.translated(0, 7));
    for (int i = 0; i < 8; ++i) {
        const double x = rng.range(6, 124), y = rng.range(86, 98);
        p.ellipse(x, y, rng.range(4, 8), 1.6, C(0xDC, 0xD8, 0xCC));
        p.rect(x - 3, y + 1.2, 6, 0.6, C(0x8A, 0x88, 0x80));
    }
    for (int i = 0; i < 70; ++i) {
        const double x = rng.range(0, W), y = rng.range(96, 110);
        // Blades of grass grow upwards from their root, hence the minus, and lean at most 1 to
        // either side.
        p.line(x, y, x + rng.range(-1, 1), y - rng.range(2, 4), C(0x8A, 0x7A, 0x30), 0.6);
    }
    // The alvar's small summer flowers.
    for (int i = 0; i < 24; ++i) {
        p.ellipse(rng.range(0, W), rng.range(98, 108), 0.9, 0.9,
                  i % 3 == 0 ? C(0xF0, 0xE0, 0x40) : C(0xB0, 0x70, 0xD0));
    }
}

// All parts except the 2 units of overhang are shares of w and h, so a cottage can be scaled
// freely. With height 12 the roof adds 8.4. Both windows have the same size, with the door between
// them.
void cottage(Pen& p, double x, double baseY, double w, double h, const QColor& wall, const QColor& roof,
             const QColor& win) {
    p.rect(x, baseY - h, w, h, wall);
    p.poly({{x - 2, baseY - h}, {x + w / 2, baseY - h - h * 0.7}, {x + w + 2, baseY - h}}, roof);
    p.rect(x + w * 0.2, baseY - h * 0.7, w * 0.18, h * 0.35, win);
    p.rect(x + w * 0.62, baseY - h * 0.7, w * 0.18, h * 0.35, win);
    p.rect(x + w * 0.44, baseY - h * 0.55, w * 0.14, h * 0.55, C(0xF4, 0xF4, 0xF0));
}

void hogsbyWinter(QImage& img) {
    // A winter night in Hogsby: the white church with its tall tower and lit windows on a rise
    // of snow, spruce forest behind, the northern lights in the accent green overhead.
    Rng rng(22);
    Pen p(img);
    p.sky({C(0x02, 0x06, 0x18), C(0x0A, 0x20, 0x40), C(0x20, 0x40, 0x58)}, 80);
    starField(p, rng, QRectF(0, 0, W, 60), 40, 0.9);
    // The northern lights are made of 40 upright strips, each with its own gradient. They are 3.5
    // apart and 3.6 wide, so they overlap slightly and leave no dark lines, and together they
    // reach x 140, past the edge of the card.
    for (int i = 0; i < 40; ++i) {
        const double x = i * 3.5;
        // The sine lets the upper edge wave between y 1 and 19. Since the gradient starts at top
        // as well, the bright middle of each strip waves along.
        const double top = 10 + 9 * std::sin(i * 0.3);
        QLinearGradient g(0, top, 0, top + 36);
        g.setColorAt(0, C(0x60, 0xFF, 0x90, 0));
        g.setColorAt(0.5, C(0x3C, 0xDC, 0x5A, 120));
        g.setColorAt(1, C(0x3C, 0xDC, 0x5A, 0));
        p.fillRect(QRectF(x, top, 3.6, 36), g);
    }
    // The trees stand on y 80 and come before the snow, which then covers the feet of those where
    // it rises higher.
    for (int i = 0; i < 12; ++i) {
        conifer(p, i * 12 + rng.range(-3, 3), 80, rng.range(14, 24), C(0x0A, 0x14, 0x18));
    }
    // The snow and the church on its rise.
    QPainterPath rise;
    rise.moveTo(-2, 82);
    rise.quadTo(60, 70, 137, 84);
    rise.lineTo(137, 122);
    rise.lineTo(-2, 122);
    rise.closeSubpath();
    p.setBrush(C(0xD4, 0xDE, 0xEE));
    p.drawPath(rise);
    const C white(0xEC, 0xF0, 0xF6), shade(0xB8, 0xC4, 0xD8), roof(0x3A, 0x3E, 0x4A);
    const C glow(0xFF, 0xD8, 0x80);
    p.rect(48, 58, 48, 20, white);
    p.poly({{46, 58}, {72, 46}, {98, 58}}, roof);
    p.rect(30, 40, 18, 38, white);
    // A narrow darker strip along the right side of the tower separates it from the church wall of
    // the same white.
    p.rect(44, 40, 4, 38, shade);
    p.poly({{28, 40}, {39, 14}, {50, 40}}, roof);
    p.line(39, 14, 39, 7, C(0xE8, 0xD0, 0x80), 0.8);
    p.rect(37, 48, 4, 6, glow);
    for (int i = 0; i < 4; ++i) {
        p.drawRoundedRect(QRectF(54 + i * 10, 62, 4, 9), 2, 2);
        p.ellipse(56 + i * 10, 66.5, 2.2, 4.6, glow);
    }
    glowDisc(p, QPointF(72, 72), 1, C(255, 220, 140, 0), C(0xFF, 0xC8, 0x70, 50), 22);
    p.rect(36, 68, 6, 10, C(0x5A, 0x3A, 0x2A));
    // Footprints of the path and a lamp.
    for (int i = 0; i < 9; ++i) {
        // The steps go down by 3.2 and right by 3, and the sine swings them by up to 2 to either
        // side, so that the trail wanders instead of running straight.
        p.ellipse(40 + i * 3 + std::sin(i) * 2, 84 + i * 3.2, 1.2, 0.7, C(0x9A, 0xA8, 0xC0));
    }
    p.line(104, 96, 104, 80, C(0x20, 0x24, 0x2C), 1.0);
    glowDisc(p, QPointF(104, 79), 1.6, C(0xFF, 0xF0, 0xC0), C(0xFF, 0xD0, 0x80, 110), 4);
}

void atacamaNight(QImage& img) {
    // The high desert in the last of the dusk: the Milky Way already bright overhead, a thin
    // band of amber light along the ridge, red rock and the candelabra cacti in silhouette.
    Rng rng(23);
    Pen p(img);
    p.sky({C(0x04, 0x06, 0x1C), C(0x10, 0x1E, 0x4C), C(0x2A, 0x4C, 0x7C), C(0xD8, 0x94, 0x66)}, 80);
    // The Milky Way as a diagonal band of haze and dense stars.
    p.save();
    // The origin moves to the middle of the band and the axes tilt by 24 degrees, so haze and
    // stars can be given as level rectangles. Restoring the state afterwards puts the other stars
    // and the ground back in card coordinates.
    p.translate(67, 30);
    p.rotate(-24);
    QLinearGradient g(0, -14, 0, 14);
    g.setColorAt(0, C(200, 190, 255, 0));
    g.setColorAt(0.5, C(230, 215, 255, 95));
    g.setColorAt(1, C(200, 190, 255, 0));
    // The band reaches 100 to either side of its centre. Along the tilt the card's left and right
    // edges are only about 74 away, so its ends never show.
    p.fillRect(QRectF(-100, -14, 200, 28), g);
    // The stars keep within 9 of the middle line while the haze reaches 14, so the band looks
    // densest at its core.
    starField(p, rng, QRectF(-100, -9, 200, 18), 140, 0.9);
    p.restore();
    starField(p, rng, QRectF(0, 0, W, 48), 50, 1.0);
    // Far ridges, then the red desert floor lit from the west.
    p.setBrush(C(0x5A, 0x2A, 0x3A));
    // The far ridge is painted first and the redder one, whose base is 10 lower, in front of it.
    // Both extend past the sides of the card as in hills.
    p.drawPath(ridgePath(rng, -2, W + 2, 74, H + 2, 8, 10, 0.8));
    p.setBrush(C(0x7A, 0x3A, 0x2E));
    p.drawPath(ridgePath(rng, -2, W + 2, 84, H + 2, 6, 12, 0.7));
    verticalGradient(p, QRectF(0, 90, W, 30), {{0, C(0xA8, 0x5C, 0x3A)}, {1, C(0x62, 0x30, 0x20)}});
    for (int i = 0; i < 30; ++i) {
        p.ellipse(rng.range(0, W), rng.range(92, 104), rng.range(1, 3), 0.8, C(0x4A, 0x22, 0x18));
    }
    auto cactus = [&](double x, double base, double h) {
        const C c(0x1A, 0x0C, 0x10);
        // One brush serves the trunk and both arms. The rect calls for the joints in between leave
        // it as it is.
        p.setBrush(c);
        p.drawRoundedRect(QRectF(x - 2.5, base - h, 5, h), 2.5, 2.5);
        // The arms are placed by shares of h, so they move with the size of the cactus, while the
        // widths are fixed. For a height of 40 the left arm starts 24 above the ground and is 12.8
        // long; the right arm starts higher, at 30.
        p.drawRoundedRect(QRectF(x - 9, base - h * 0.6, 4, h * 0.32), 2, 2);
        p.rect(x - 7, base - h * 0.32, 7, 3, c);
        p.drawRoundedRect(QRectF(x + 5, base - h * 0.75, 4, h * 0.35), 2, 2);
        p.rect(x, base - h * 0.42, 7, 3, c);
    };
    cactus(30, 102, 40);
    cactus(100, 100, 30);
    cactus(70, 96, 16);
}

void ushuaia(QImage& img) {
    Rng rng(24);
    {
        Pen p(img);
        p.sky({C(0x50, 0x60, 0x78), C(0xB8, 0xC4, 0xD0)}, 64);
        mountain(p, QPointF(30, 24), -20, 80, 62, C(0x4A, 0x50, 0x58), C(0x36, 0x3A, 0x42),
                 C(0xF4, 0xF6, 0xFA), 0.4);
        mountain(p, QPointF(76, 16), 36, 120, 62, C(0x54, 0x5A, 0x62), C(0x3C, 0x40, 0x48),
                 C(0xF4, 0xF6, 0xFA), 0.45);
        mountain(p, QPointF(118, 30), 90, 160, 62, C(0x4A, 0x50, 0x58), C(0x36, 0x3A, 0x42),
                 C(0xF4, 0xF6, 0xFA), 0.35);
        p.rect(0, 62, W, 58, C(0x2A, 0x3A, 0x4A));
    }
    // The sea and the feet of the mountains share the line at y 62. Everything after this call,
    // the rock and its lighthouse included, stands in front of the water without a reflection.
    mirror(img, 62, C(0x2A, 0x3A, 0x50), 0.45, 1.4, 24);
    Pen p(img);
    // Les Eclaireurs lighthouse on its rock, red and white.
    p.poly({{70, 96}, {78, 86}, {106, 86}, {116, 96}}, C(0x2A, 0x22, 0x20));
    p.rect(87, 62, 10, 26, C(0xF4, 0xF4, 0xF0));
    // The red band is laid over the white tower with the same x and width, so both must change
    // together.
    p.rect(87, 70, 10, 7, C(0xC8, 0x20, 0x20));
    p.rect(86, 58, 12, 4, C(0x20, 0x20, 0x20));
    p.poly({{86, 58}, {92, 53}, {98, 58}}, C(0xC8, 0x20, 0x20));
    glowDisc(p, QPointF(92, 60), 1.4, C(0xFF, 0xFF, 0xC0), C(0xFF, 0xFF, 0xA0, 140), 4);
    ripples(p, rng, QRectF(0, 66, W, 36), C(255, 255, 255, 90), 24);
    // Sea lions on the rock.
    p.ellipse(76, 87, 4, 1.6, C(0x6A, 0x50, 0x3A));
    p.ellipse(108, 88, 4, 1.6, C(0x6A, 0x50, 0x3A));
}

void montrealBiosphere(QImage& img) {
    // The Biosphère on Île Sainte-Hélène in October: the geodesic dome rises out of a blaze of
    // red and orange maples under a clear sky.
    Rng rng(25);
    Pen p(img);
    p.sky({C(0x3A, 0x74, 0xD0), C(0xC8, 0xE0, 0xF6)}, 80);
    const QPointF c(67, 48);
    const double r = 36;
    p.setBrush(C(0xB8, 0xD0, 0xE8, 120));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(C(0x50, 0x60, 0x70), 0.8));
    p.setBrush(Qt::NoBrush);
    for (int i = -5; i <= 5; ++i) {
        const double y = c.y() + i * r / 6;
        // Half the length of a level line inside a circle, from Pythagoras: 30 away from the
        // centre with radius 36 it is about 19.9. The max keeps rounding from putting a negative
        // number under the root.
        const double half = std::sqrt(std::max(0.0, r * r - (y - c.y()) * (y - c.y())));
        p.drawLine(QPointF(c.x() - half, y), QPointF(c.x() + half, y));
        // Upright ellipses of growing width serve as meridians. The middle step has width 0 and
        // gives a straight vertical line.
        p.drawEllipse(c, std::abs(i) * r / 6, r);
    }
    p.setPen(Qt::NoPen);
    // Two rows of autumn maples at its foot, the nearer larger.
    const C reds[] = {C(0xE0, 0x40, 0x20), C(0xF0, 0x9A, 0x20), C(0xC0, 0x20, 0x20), C(0xE8, 0x6A, 0x1A)};
    for (int i = 0; i < 12; ++i) {
        // The back row stands on y 90 and hides the lower edge of the dome, so the dome seems to
        // rise from behind the trees.
        broadTree(p, i * 12 + rng.range(-3, 3), 90, rng.range(26, 34), C(0x3A, 0x24, 0x18), reds[i % 4]);
    }
    for (int i = 0; i < 8; ++i) {
        // The front row starts two colours further on in the list, so that a tree seldom stands
        // before one of its own colour. Its larger sizes make it look nearer.
        broadTree(p, 6 + i * 18 + rng.range(-3, 3), 108, rng.range(30, 38), C(0x3A, 0x24, 0x18),
                  reds[(i + 2) % 4]);
    }
    p.rect(0, 104, W, 16, C(0x6A, 0x3A, 0x1A));
}

void edwardVII(QImage& img) {
    Rng rng(26);
    Pen p(img);
    p.sky({C(0x8A, 0x96, 0xA8), C(0xD4, 0xDA, 0xE2)}, 80);
    // Snowing over a city square; grey stone façades behind.
    skyline(p, rng, 0, W, 74, 20, 50, 14, 24, C(0x7A, 0x70, 0x68), C(0xFF, 0xE8, 0xB0), 0.12);
    p.rect(0, 74, W, 46, C(0xEC, 0xF0, 0xF4));
    // Bronze king on a tall granite pedestal.
    p.rect(54, 54, 28, 42, C(0x6A, 0x6A, 0x70));
    p.rect(50, 92, 36, 6, C(0x5A, 0x5A, 0x60));
    p.rect(52, 54, 32, 4, C(0x7A, 0x7A, 0x80));
    p.rect(54, 58, 28, 1.5, C(0xF4, 0xF6, 0xFA));
    const C bronze(0x2E, 0x4A, 0x40);
    // The figure is built from the robe up to the crown in a single colour, so that its parts
    // merge into one silhouette. It stands on the pedestal's top at y 54.
    p.poly({{60, 54}, {76, 54}, {73, 34}, {63, 34}}, bronze);
    p.ellipse(68, 29, 4, 5, bronze);
    p.rect(65, 22, 6, 4, bronze);
    p.line(73, 38, 80, 46, bronze, 2.5);
    p.line(63, 38, 60, 48, bronze, 2.5);
    p.rect(64, 52, 8, 1.5, C(0xF4, 0xF6, 0xFA));
    for (int i = 0; i < 4; ++i) {
        // Two trees to the left at x 10 and 30, two to the right at 96 and 118. The space between
        // is kept free for the monument, whose widest part spans 50 to 86.
        const double x = i < 2 ? 10 + i * 20 : 96 + (i - 2) * 22;
        p.line(x, 76, x, 40, C(0x2A, 0x22, 0x1E), 2);
        p.line(x, 54, x - 8, 44, C(0x2A, 0x22, 0x1E), 1);
        p.line(x, 50, x + 8, 40, C(0x2A, 0x22, 0x1E), 1);
    }
    // The flakes are painted last and over the full height, so that snow falls in front of
    // everything in the scene. Those at the bottom end up under the caption.
    for (int i = 0; i < 90; ++i) {
        p.ellipse(rng.range(0, W), rng.range(0, H), 0.9, 0.9, C(255, 255, 255, 220));
    }
}

void auckland(QImage& img) {
    Rng rng(27);
    {
        Pen p(img);
        p.sky({C(0x1A, 0x6A, 0xD8), C(0x9A, 0xD4, 0xF8)}, 80);
        cloud(p, QPointF(34, 20), 40, C(255, 255, 255, 240));
        skyline(p, rng, 0, W, 80, 8, 30, 6, 12, C(0xC8, 0xD4, 0xE0), C(0x60, 0x80, 0xA0), 0.25);
        // The Sky Tower: shaft, pod and needle.
        p.rect(86, 34, 5, 46, C(0xE8, 0xEC, 0xF0));
        // The pod is centred at 88.5, the middle of the shaft that runs from 86 to 91, and the
        // needle shares this axis. The three parts overlap, so no gap appears between them.
        p.ellipse(88.5, 32, 7, 4, C(0xD0, 0xD8, 0xE0));
        p.rect(82, 30, 13, 3, C(0x6A, 0x8A, 0xA8));
        p.rect(87.5, 8, 2, 22, C(0xF0, 0xF0, 0xF0));
        p.rect(0, 80, W, 40, C(0x0A, 0x50, 0x90));
    }
    mirror(img, 80, C(0x0A, 0x58, 0x98), 0.45, 1.2, 27);
    Pen p(img);
    for (int i = 0; i < 4; ++i) {
        // The boats are 32 apart with up to 5 of jitter each, so two neighbours always stay at
        // least 22 apart and their sails, 17 across, do not collide.
        const double x = 14 + i * 32 + rng.range(-5, 5), y = 96 + rng.range(-4, 6);
        p.poly({{x, y - 16}, {x, y}, {x - 10, y}}, C(255, 255, 255));
        p.poly({{x + 1, y - 12}, {x + 1, y}, {x + 7, y}}, C(0xF0, 0xF0, 0xE0));
        p.poly({{x - 12, y + 1}, {x + 9, y + 1}, {x + 6, y + 4}, {x - 9, y + 4}}, C(0x20, 0x20, 0x30));
    }
}

void bangkok(QImage& img) {
    Rng rng(28);
    {
        Pen p(img);
        p.sky({C(0x5A, 0x1A, 0x3A), C(0xF0, 0x70, 0x30), C(0xFF, 0xD0, 0x70)}, 80);
        glowDisc(p, QPointF(30, 64), 9, C(0xFF, 0xF0, 0xB0), C(0xFF, 0xB0, 0x40, 150), 3.0);
        // Wat Arun: a central prang with four smaller ones, stepped and tapering.
        auto prang = [&](double cx, double base, double h, double w) {
            const C c(0x3A, 0x18, 0x18);
            QPainterPath path;
            path.moveTo(cx - w, base);
            // The side bends inwards to 15 percent of the half-width at 85 percent of the height,
            // then runs straight to the tip. The right side repeats the same numbers with the
            // signs turned.
            path.quadTo(cx - w * 0.6, base - h * 0.5, cx - w * 0.15, base - h * 0.85);
            path.lineTo(cx, base - h);
            path.lineTo(cx + w * 0.15, base - h * 0.85);
            path.quadTo(cx + w * 0.6, base - h * 0.5, cx + w, base);
            path.closeSubpath();
            p.setBrush(c);
            p.drawPath(path);
            // Four light bands, each 16 percent higher and 18 percent narrower than the last. On
            // the central tower, 16 to a side, the bands reach 13.1, 10.2, 7.4 and 4.5 from the
            // middle.
            for (int i = 1; i < 5; ++i) {
                const double y = base - h * i * 0.16;
                p.rect(cx - w * (1 - i * 0.18), y, w * 2 * (1 - i * 0.18), 1, C(0xFF, 0xB0, 0x50, 150));
            }
        };
        // The outer pair comes first and the tallest tower last, so the larger ones stand in
        // front. All use the same foot at y 82, which the dark terrace then covers.
        prang(20, 82, 26, 8);
        prang(115, 82, 26, 8);
        prang(42, 82, 34, 10);
        prang(93, 82, 34, 10);
        prang(67.5, 82, 64, 16);
        p.rect(0, 80, W, 4, C(0x2A, 0x12, 0x12));
        p.rect(0, 84, W, 36, C(0x8A, 0x4A, 0x30));
    }
    mirror(img, 84, C(0x90, 0x40, 0x20), 0.35, 1.5, 28);
    Pen p(img);
    // A long-tail boat.
    p.poly({{70, 102}, {112, 102}, {116, 98}, {110, 106}, {74, 106}}, C(0x20, 0x10, 0x0C));
    p.rect(84, 98, 14, 4, C(0xE0, 0x40, 0x30));
}

void sagrada(QImage& img) {
    // The basilica from the pond of the Plaça de Gaudí: honeycombed stone spires, a crane still
    // at work, the deep Mediterranean sky, the pond and its reflection among the trees.
    Rng rng(29);
    {
        Pen p(img);
        p.sky({C(0x12, 0x4E, 0xB8), C(0x5A, 0x9A, 0xE0)}, 76);
        const C stone(0xC8, 0x94, 0x60), shade(0x8E, 0x62, 0x3A);
        auto spire = [&](double cx, double top, double w) {
            // The spire narrows slightly up to 14 below its top and is closed by a curve. The
            // curve's control point is 4 above top, and because such a curve does not reach its
            // control point the stone ends lower than that; the coloured ball sits there.
            QPainterPath s;
            s.moveTo(cx - w, 74);
            s.lineTo(cx - w * 0.8, top + 14);
            s.quadTo(cx, top - 4, cx + w * 0.8, top + 14);
            s.lineTo(cx + w, 74);
            s.closeSubpath();
            p.setBrush(stone);
            p.drawPath(s);
            // Two columns of openings, the right one set half a step lower, give the honeycomb
            // pattern. The loop ends at 72 so that the pattern stays above the nave.
            for (double y = top + 14; y < 72; y += 5) {
                p.rect(cx - w * 0.5, y, w * 0.35, 2, shade);
                p.rect(cx + w * 0.15, y + 2.5, w * 0.35, 2, shade);
            }
            p.ellipse(cx, top + 1, 2.4, 2.4, C(0xE0, 0x40, 0x40));
        };
        // Outer spires first, then the taller inner ones, then the central one, which reaches
        // highest and stands in front.
        spire(30, 22, 6);
        spire(46, 10, 7);
        spire(89, 10, 7);
        spire(105, 22, 6);
        spire(67.5, 2, 6);
        p.rect(22, 52, 91, 22, stone);
        windows(p, 28, 56, 80, 16, 8, 9, shade, 4, 5);
        p.line(124, 74, 124, 8, C(0xE8, 0xB0, 0x20), 1.4);
        p.line(100, 10, 134, 10, C(0xE8, 0xB0, 0x20), 1.4);
        p.line(112, 10, 112, 26, C(0x40, 0x40, 0x40), 0.5);
        // Plane trees on both banks of the pond.
        for (int i = 0; i < 5; ++i) {
            // The trees are planted in two groups, from x 2 to 30 and from 106 to 134, so that the
            // middle stays open for the building and its reflection.
            broadTree(p, 2 + i * 7, 78, rng.range(22, 30), C(0x3A, 0x28, 0x1A), C(0x2E, 0x6A, 0x26));
            broadTree(p, 106 + i * 7, 78, rng.range(22, 30), C(0x3A, 0x28, 0x1A), C(0x3A, 0x7A, 0x2C));
        }
        p.rect(0, 74, W, 4, C(0x2A, 0x4A, 0x22));
        p.rect(0, 78, W, 42, C(0x2A, 0x6A, 0x86));
    }
    mirror(img, 78, C(0x2A, 0x6A, 0x86), 0.3, 1.2, 29);
    Pen p(img);
    ripples(p, rng, QRectF(0, 82, W, 18), C(255, 255, 255, 80), 18);
    // The pond's stone edge and the lawn in front.
    p.rect(0, 99, W, 3, C(0xE0, 0xD4, 0xBC));
    // Pavement and lawn cover the lower part of the reflection, which mirror always takes to the
    // bottom of the card. That is what makes this water a pond with a near bank.
    p.rect(0, 102, W, 18, C(0x4A, 0x7E, 0x32));
}

void towerBridge(QImage& img) {
    Rng rng(30);
    {
        Pen p(img);
        p.sky({C(0x1A, 0x2A, 0x50), C(0x5A, 0x7A, 0xA8), C(0xC8, 0xB0, 0xA0)}, 78);
        skyline(p, rng, 0, W, 66, 6, 18, 6, 12, C(0x3A, 0x44, 0x5A), C(0xFF, 0xE8, 0xB0), 0.2);
        const C stone(0xC0, 0xAC, 0x90), blue(0x4A, 0x8A, 0xC0);
        // Two Gothic towers, the high walkways, the bascules and the side chains.
        for (double cx : {42.0, 93.0}) {
            p.rect(cx - 8, 24, 16, 54, stone);
            p.poly({{cx - 9, 24}, {cx, 12}, {cx + 9, 24}}, C(0x5A, 0x5A, 0x6A));
            // The inner loop puts a small turret on each corner of the tower, so the two loops
            // together draw four of them.
            for (double dx : {-8.0, 8.0}) {
                p.rect(cx + dx - 1.5, 16, 3, 8, stone);
                p.poly({{cx + dx - 2, 16}, {cx + dx, 11}, {cx + dx + 2, 16}}, C(0x5A, 0x5A, 0x6A));
            }
            windows(p, cx - 5, 30, 10, 40, 5, 8, C(0xFF, 0xE0, 0x90), 2, 4);
        }
        // The walkways start at 50 and are 35 wide, the exact space between the inner walls at 42
        // + 8 and 93 - 8. Moving a tower means changing these numbers too.
        p.rect(50, 28, 35, 3, blue);
        p.rect(50, 34, 35, 2, blue);
        p.rect(50, 60, 35, 3, C(0x3A, 0x6A, 0x98));
        QPainterPath chain;
        // One path holds both chains. The second moveTo starts a new piece, so no line is drawn
        // from one chain to the other across the middle. They end at the outer walls of the
        // towers, x 34 and 101.
        chain.moveTo(-2, 62);
        chain.quadTo(20, 56, 34, 30);
        chain.moveTo(101, 30);
        chain.quadTo(115, 56, 137, 62);
        p.setPen(QPen(blue, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(chain);
        p.setPen(Qt::NoPen);
        p.rect(0, 62, 34, 3, C(0x3A, 0x6A, 0x98));
        p.rect(101, 62, 34, 3, C(0x3A, 0x6A, 0x98));
        p.rect(0, 78, W, 42, C(0x2A, 0x3A, 0x50));
    }
    mirror(img, 78, C(0x2A, 0x3A, 0x50), 0.35, 1.4, 30);
    Pen p(img);
    // A red double-decker bus on the approach.
    p.rect(4, 55, 20, 7, C(0xD0, 0x18, 0x18));
    windows(p, 5, 56, 18, 2, 3, 3, C(0xF0, 0xE8, 0xC0), 2, 1.4);
}

void eiffel(Pen& p, double cx, double base, double h, const QColor& c) {
    // Outline of the four legs meeting in the spire, with the great arch cut out below.
    QPainterPath t;
    // The outline climbs the left leg, passes the tip, comes down the right leg and returns along
    // the arch between the feet. All distances are shares of h: at height 90 the feet reach 23.4
    // from the middle and the arch starts at 15.3.
    t.moveTo(cx - h * 0.26, base);
    t.quadTo(cx - h * 0.1, base - h * 0.42, cx - h * 0.025, base - h * 0.9);
    t.lineTo(cx, base - h);
    t.lineTo(cx + h * 0.025, base - h * 0.9);
    t.quadTo(cx + h * 0.1, base - h * 0.42, cx + h * 0.26, base);
    t.lineTo(cx + h * 0.17, base);
    t.quadTo(cx, base - h * 0.26, cx - h * 0.17, base);
    t.closeSubpath();
    // A copy is needed because c is also used at full strength for the girders and edges. The thin
    // fill lets the sky shine through the ironwork.
    QColor fill = c;
    fill.setAlpha(110);
    p.setBrush(fill);
    p.drawPath(t);
    // Lattice: crossing girders clipped to the outline, then the solid edges and platforms.
    p.save();
    p.setClipPath(t);
    p.setPen(QPen(c, 0.7));
    // Slanted lines in both directions start along a base twice as wide as the tower is high, so
    // they cover the whole outline. The clip cuts away the rest.
    for (double d = -h; d < h; d += 3.2) {
        p.drawLine(QPointF(cx + d, base), QPointF(cx + d + h * 0.5, base - h));
        p.drawLine(QPointF(cx + d, base), QPointF(cx + d - h * 0.5, base - h));
    }
    // The clip has to end before the outline is stroked; otherwise the outer half of the line, 1.6
    // wide, would be cut off.
    p.restore();
    p.setPen(QPen(c, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(t);
    p.setPen(Qt::NoPen);
    // Platforms at 30, 58 and 90 percent of the height, narrower each time to suit the tower. With
    // foot 98 and height 90 they start at y 71, 45.8 and 17.
    p.rect(cx - h * 0.15, base - h * 0.3, h * 0.3, h * 0.035, c);
    p.rect(cx - h * 0.075, base - h * 0.58, h * 0.15, h * 0.03, c);
    p.rect(cx - h * 0.03, base - h * 0.9, h * 0.06, h * 0.03, c);
}

void parisDay(QImage& img) {
    Rng rng(31);
    Pen p(img);
    p.sky({C(0x48, 0x90, 0xE0), C(0xC8, 0xE4, 0xF8)}, 96);
    cloud(p, QPointF(28, 24), 40, C(255, 255, 255, 230));
    cloud(p, QPointF(112, 40), 30, C(255, 255, 255, 200));
    skyline(p, rng, 0, W, 96, 8, 16, 10, 18, C(0xD8, 0xCC, 0xB8), C(0x6A, 0x7A, 0x8A), 0.2);
    // The foot is at y 98, and the lawn and the path painted next begin at 96, so the legs stand
    // in the ground and not on its edge.
    eiffel(p, 70, 98, 90, C(0x6A, 0x4E, 0x38));
    p.rect(0, 96, W, 24, C(0x4A, 0x9A, 0x3A));
    p.rect(48, 96, 44, 24, C(0xE0, 0xD0, 0xA8));
    for (int i = 0; i < 7; ++i) {
        broadTree(p, 6 + i * 20, 104, 12, C(0x3A, 0x28, 0x1A), C(0x2E, 0x7A, 0x2A));
    }
}

void parisNight(QImage& img) {
    Rng rng(32);
    Pen p(img);
    p.sky({C(0x04, 0x06, 0x1A), C(0x12, 0x1A, 0x4A), C(0x3A, 0x2A, 0x5A)}, 90);
    starField(p, rng, QRectF(0, 0, W, 40), 20, 0.7);
    // The Arc de Triomphe floodlit gold, with light trails round it.
    const C gold(0xF0, 0xC0, 0x70), shade(0xB0, 0x80, 0x40);
    p.rect(30, 26, 75, 62, gold);
    p.rect(28, 22, 79, 6, shade);
    p.rect(30, 34, 75, 2, shade);
    QPainterPath arch;
    // A corner radius of half the width makes the upper end a half circle. The plain rectangle
    // added next squares off the lower end, so that the opening stands flat on the street.
    arch.addRoundedRect(QRectF(56, 46, 23, 42), 11.5, 11.5);
    arch.addRect(QRectF(56, 64, 23, 24));
    // Under the default odd-even rule the area where the two pieces overlap would count as outside
    // and stay unpainted. Winding fill keeps it solid.
    arch.setFillRule(Qt::WindingFill);
    p.setBrush(C(0x1A, 0x14, 0x24));
    p.drawPath(arch.simplified());
    p.rect(38, 44, 12, 18, shade);
    p.rect(85, 44, 12, 18, shade);
    p.ellipse(67.5, 67, 3, 3, C(0xFF, 0x80, 0x30));
    p.rect(0, 88, W, 32, C(0x10, 0x10, 0x18));
    p.setBrush(Qt::NoBrush);
    // The light trails are upper halves of nested ellipses, each 3 lower and 4 narrower than the
    // one before. Even ones are pale like headlights and odd ones red like tail lights.
    for (int i = 0; i < 6; ++i) {
        p.setPen(QPen(i % 2 ? C(0xFF, 0x30, 0x20, 200) : C(0xFF, 0xF0, 0xC0, 200), 1.1));
        p.drawArc(QRectF(-30 + i * 2, 86 + i * 3, 195 - i * 4, 20), 0, 180 * 16);
    }
    p.setPen(Qt::NoPen);
    for (double x : {10.0, 124.0}) {
        p.line(x, 90, x, 60, C(0x20, 0x20, 0x20), 1.2);
        glowDisc(p, QPointF(x, 58), 2, C(0xFF, 0xF0, 0xC0), C(0xFF, 0xD0, 0x80, 120), 3);
    }
}

void ponteVecchio(QImage& img) {
    Rng rng(33);
    {
        Pen p(img);
        p.sky({C(0xF0, 0x90, 0x50), C(0xFF, 0xD8, 0x98)}, 70);
        skyline(p, rng, 0, W, 44, 6, 16, 8, 14, C(0xC0, 0x80, 0x58), C(0x6A, 0x3A, 0x2A), 0.1);
        // The bridge with its row of ochre shops above three arches.
        const C ochre(0xE0, 0x9A, 0x40), dark(0xA8, 0x6A, 0x28);
        p.rect(0, 36, W, 28, ochre);
        p.poly({{-2, 36}, {137, 36}, {137, 32}, {-2, 32}}, C(0x9A, 0x4A, 0x2A));
        double x = 0;
        int i = 0;
        while (x < W) {
            // The widths vary without a random draw: i * 7 % 5 runs through 0, 2, 4, 1, 3, giving
            // shops 6, 8, 10, 7 and 9 wide before the pattern repeats.
            const double w = 6 + (i * 7 % 5);
            // Each shop is painted 1 narrower than its place, so a strip of the wall behind stays
            // visible between neighbours.
            p.rect(x, 38, w - 1, 10, i % 2 ? C(0xF0, 0xB8, 0x60) : C(0xD8, 0x88, 0x38));
            p.rect(x + 1.5, 41, 2, 3, C(0x5A, 0x30, 0x1A));
            x += w;
            ++i;
        }
        p.rect(0, 52, W, 2, dark);
        for (double cx : {22.0, 67.5, 113.0}) {
            QPainterPath a;
            // The ellipses are centred on the waterline at 70. The river is painted over their
            // lower halves, and what remains are three arches rising to y 56.
            a.addEllipse(QPointF(cx, 70), 20, 14);
            p.setBrush(C(0x3A, 0x5A, 0x48));
            p.drawPath(a);
        }
        p.rect(0, 70, W, 50, C(0x3A, 0x6A, 0x50));
    }
    mirror(img, 70, C(0x3A, 0x60, 0x48), 0.3, 1.3, 33);
}

void colosseum(QImage& img) {
    // Late afternoon in Rome: the travertine glows gold under a hazy summer sky, four storeys of
    // arches with the broken side lower, umbrella pines and the warm cobbles of the square.
    Rng rng(34);
    Pen p(img);
    p.sky({C(0x2A, 0x62, 0xBE), C(0x7A, 0xAE, 0xE4), C(0xD8, 0xE4, 0xEC)}, 100);
    const C stone(0xE8, 0xA8, 0x5C), dark(0x7A, 0x40, 0x22), ledge(0xC8, 0x88, 0x48);
    QPainterPath wall;
    wall.moveTo(8, 100);
    wall.lineTo(8, 40);
    wall.quadTo(67, 24, 127, 30);
    wall.lineTo(127, 100);
    wall.closeSubpath();
    p.setBrush(stone);
    p.drawPath(wall);
    for (int row = 0; row < 4; ++row) {
        // The rows are 14 apart, but the top one is moved up by 4 to suit the higher wall there.
        // This gives 40, 58, 72 and 86.
        const double y = 44 + row * 14 - (row == 0 ? 4 : 0);
        for (double x = 12; x < 124; x += 9) {
            // The lift grows from left to right up to almost 8, following the rising line of the
            // wall. Below it is applied in full to the top row and not at all to the bottom one,
            // which gives the arches their perspective.
            const double lift = (x - 8) / 119 * 8;
            // The top row has no arches left of x 40, which leaves that side looking ruined.
            if (row == 0 && x < 40) {
                continue;
            }
            QPainterPath a;
            a.addRoundedRect(QRectF(x, y - lift * (3 - row) / 3.0, 5.5, 9), 2.75, 2.75);
            p.setBrush(row == 3 ? dark : mix(dark, C(0x4A, 0x22, 0x12), 0.3));
            p.drawPath(a);
        }
        p.rect(8, y + 10, 119, 1.5, ledge);
    }
    // The near side curves away into shade.
    p.save();
    // The shade is a plain rectangle, so it is clipped to the wall to keep it off the sky above
    // the sloping edge. The restore afterwards frees the ground and the trees from the clip.
    p.setClipPath(wall);
    QLinearGradient curve(8, 0, 40, 0);
    curve.setColorAt(0, C(0x5A, 0x2A, 0x10, 110));
    curve.setColorAt(1, C(0x5A, 0x2A, 0x10, 0));
    p.fillRect(QRectF(8, 24, 32, 76), curve);
    p.restore();
    p.rect(0, 100, W, 20, C(0xB0, 0x8A, 0x60));
    for (int i = 0; i < 30; ++i) {
        p.rect(rng.range(0, W), rng.range(102, 118), rng.range(2, 4), 1, C(0x9A, 0x74, 0x4C));
    }
    // Umbrella pines.
    for (double x : {4.0, 124.0}) {
        p.rect(x - 1, 76, 2.4, 28, C(0x4A, 0x30, 0x20));
        p.ellipse(x, 72, 16, 7, C(0x2A, 0x4A, 0x22));
        p.ellipse(x + 4, 69, 10, 5, C(0x3A, 0x5A, 0x2A));
    }
}

void rotorua(QImage& img) {
    Rng rng(35);
    Pen p(img);
    p.sky({C(0x70, 0xA0, 0xC8), C(0xE0, 0xE8, 0xE8)}, 70);
    hills(p, rng, 62, 10, C(0x2A, 0x5A, 0x30), 10, 0.8);
    // The geyser: a tall white plume with billowing steam.
    for (int i = 0; i < 30; ++i) {
        // The puffs climb from y 80 to about 10, growing wider and drifting to the right by 0.4
        // each, as steam does in a light wind. At partial opacity they build up to a dense white
        // where they overlap.
        const double y = 80 - i * 2.4;
        const double w = 4 + i * 0.5 + rng.range(0, 3);
        p.ellipse(60 + rng.range(-3, 3) + i * 0.4, y, w, w * 0.8, C(255, 255, 255, 150));
    }
    // The jet itself is narrower at the top than at the foot and is painted over the steam. The
    // ground that follows starts at y 80 and hides its lowest part.
    p.poly({{57, 82}, {63, 82}, {62, 30}, {58, 30}}, C(255, 255, 255, 230));
    // Sulphur terraces and a bubbling mud pool.
    p.rect(0, 80, W, 40, C(0xB8, 0xA8, 0x80));
    p.ellipse(60, 84, 30, 5, C(0xE8, 0xD8, 0x60));
    p.ellipse(102, 104, 24, 7, C(0x5A, 0x50, 0x48));
    for (int i = 0; i < 6; ++i) {
        p.ellipse(90 + rng.range(0, 24), 102 + rng.range(0, 5), 1.6, 1.2, C(0x8A, 0x80, 0x70));
    }
    p.ellipse(28, 104, 22, 6, C(0x6A, 0xC8, 0xC0));
}

void segovia(QImage& img) {
    // The Alcázar at the golden hour, seen from the valley: the prow of rock lit warm, the
    // castle's slate spires against a sky turning peach, the wooded river banks already in shade.
    Rng rng(36);
    Pen p(img);
    p.sky({C(0x3A, 0x5A, 0xA8), C(0x9A, 0x9A, 0xC0), C(0xF4, 0xB8, 0x80)}, 90);
    // The rock prow.
    p.poly({{0, 120}, {0, 86}, {30, 78}, {60, 72}, {110, 66}, {135, 70}, {135, 120}}, C(0xB0, 0x74, 0x48));
    p.poly({{60, 120}, {70, 80}, {110, 70}, {135, 74}, {135, 120}}, C(0x8A, 0x56, 0x38));
    const C wall(0xF8, 0xDA, 0xA8), lit(0xFF, 0xE8, 0xC0), slate(0x34, 0x3A, 0x52);
    p.rect(30, 44, 70, 28, wall);
    // The keep comes after the long wall and overlaps its right end. Its lighter stone shows it as
    // the part turned towards the sun.
    crenellated(p, 92, 26, 26, 46, lit, 3);
    roundTower(p, 32, 70, 10, 38, wall, slate, 20);
    roundTower(p, 50, 56, 8, 24, wall, slate, 16);
    roundTower(p, 70, 56, 8, 26, wall, slate, 18);
    roundTower(p, 86, 56, 7, 22, wall, slate, 14);
    // The main roof follows the towers and covers their lower ends, so that the three behind it
    // seem to rise out of the building.
    p.poly({{30, 44}, {65, 36}, {100, 44}}, slate);
    windows(p, 36, 50, 56, 16, 7, 8, C(0x5A, 0x40, 0x3A), 2, 4);
    windows(p, 96, 32, 18, 36, 6, 9, C(0x5A, 0x40, 0x3A), 2, 4);
    // Poplars and elms of the river banks, deep green in the shade.
    for (int i = 0; i < 12; ++i) {
        broadTree(p, 2 + i * 12 + rng.range(-3, 3), 112, rng.range(16, 24), C(0x2A, 0x20, 0x14),
                  i % 2 ? C(0x2A, 0x4E, 0x26) : C(0x3A, 0x5E, 0x2A));
    }
    // The dark strip goes over the feet of the trees, which stand on y 112, and joins the row into
    // one bank.
    p.rect(0, 106, W, 14, C(0x22, 0x3A, 0x1E));
}

void sydney(QImage& img) {
    Rng rng(37);
    {
        Pen p(img);
        p.sky({C(0x4A, 0x3A, 0x8A), C(0xF0, 0x8A, 0xA0), C(0xFF, 0xD0, 0xA8)}, 74);
        // The harbour bridge arch behind.
        p.setPen(QPen(C(0x3A, 0x2A, 0x50), 2.2));
        p.setBrush(Qt::NoBrush);
        // The arc covers 20 to 160 degrees of an ellipse, in Qt's sixteenths, and part of it runs
        // off the right edge of the card.
        p.drawArc(QRectF(68, 38, 90, 60), 20 * 16, 140 * 16);
        p.setPen(Qt::NoPen);
        p.rect(70, 58, 70, 2, C(0x3A, 0x2A, 0x50));
        // The hangers depend on their distance from the middle of the arch at x 113. There one is
        // 14 long starting at y 46; at x 78 it starts at 56.5 and is 5.25 long. The lower ends all
        // come out close to the deck.
        for (double x = 78; x < 135; x += 6) {
            p.rect(x, 46 + std::abs(x - 113) * 0.3, 0.8, 14 - std::abs(x - 113) * 0.25, C(0x3A, 0x2A, 0x50));
        }
        // The opera house sails.
        const C sail(0xF8, 0xF4, 0xF0), shade(0xD8, 0xCC, 0xC8);
        // A shell is two curves from the same base line at y 72 that meet in a peak. With flip set
        // the peak lies over the right end of the shell, and without it over the left one.
        auto shell = [&](double x, double w, double h, bool flip) {
            QPainterPath s;
            s.moveTo(x, 72);
            if (flip) {
                s.quadTo(x + w * 0.1, 72 - h, x + w, 72 - h * 1.05);
                s.quadTo(x + w * 0.7, 72 - h * 0.4, x + w * 0.9, 72);
            } else {
                s.quadTo(x + w * 0.9, 72 - h, x, 72 - h * 1.05);
                s.quadTo(x + w * 0.3, 72 - h * 0.4, x + w * 0.1, 72);
            }
            s.closeSubpath();
            p.setBrush(sail);
            p.drawPath(s);
        };
        p.rect(8, 70, 80, 4, C(0xD0, 0xA0, 0x80));
        shell(12, 22, 22, true);
        shell(28, 24, 30, true);
        shell(46, 22, 24, true);
        shell(62, 18, 16, true);
        // The podium is painted over the lower part of the shells, so that their pointed feet do
        // not show.
        p.rect(14, 66, 70, 4, shade);
        p.rect(0, 74, W, 46, C(0x3A, 0x4A, 0x8A));
    }
    mirror(img, 74, C(0x40, 0x40, 0x80), 0.3, 1.4, 37);
    Pen p(img);
    ripples(p, rng, QRectF(0, 78, W, 30), C(0xFF, 0xC0, 0xC0, 110), 24);
}

void fujiBlossom(QImage& img) {
    Rng rng(38);
    Pen p(img);
    p.sky({C(0x8A, 0xC0, 0xF0), C(0xF4, 0xE8, 0xF0)}, 90);
    mountain(p, QPointF(80, 22), 20, 150, 84, C(0x5A, 0x70, 0xA0), C(0x4A, 0x5C, 0x88), C(0xFF, 0xFF, 0xFF),
             0.32);
    // The five-storey pagoda on the hillside.
    const C red(0xC8, 0x28, 0x20), dark(0x3A, 0x1A, 0x1A);
    // Each storey is 12 higher and 2.2 narrower than the one below. Its wall is 8 high and its
    // roof 4, so the roof ends exactly where the next wall starts. The fifth roof ends at y 36,
    // where the spire begins.
    for (int i = 0; i < 5; ++i) {
        const double y = 96 - i * 12;
        const double w = 18 - i * 2.2;
        p.rect(30 - w * 0.55, y - 8, w * 1.1, 8, red);
        p.poly({{30 - w - 4, y - 8}, {30 + w + 4, y - 8}, {30 + w * 0.6, y - 12}, {30 - w * 0.6, y - 12}},
               dark);
    }
    p.line(30, 36, 30, 28, dark, 1.2);
    p.rect(0, 96, W, 24, C(0x4A, 0x7A, 0x3A));
    // Cherry blossom in the foreground.
    for (int i = 0; i < 70; ++i) {
        // A first draw picks the side and a second the place on it. Blossoms stay left of 30 or
        // right of 95 by their centres, so the mountain in the middle is framed rather than
        // hidden.
        const double x = rng.unit() < 0.5 ? rng.range(-5, 30) : rng.range(95, 140);
        p.ellipse(x, rng.range(-4, 60), rng.range(3, 7), rng.range(3, 6),
                  mix(C(0xFF, 0xB8, 0xD0), C(0xF8, 0xE8, 0xF0), rng.unit()));
    }
    p.line(0, 40, 20, 30, C(0x4A, 0x2A, 0x2A), 2);
    p.line(135, 50, 110, 36, C(0x4A, 0x2A, 0x2A), 2);
}

void tokyoTower(QImage& img) {
    Rng rng(39);
    Pen p(img);
    p.sky({C(0x04, 0x08, 0x22), C(0x14, 0x28, 0x60), C(0x30, 0x40, 0x80)}, 90);
    starField(p, rng, QRectF(0, 0, W, 30), 16, 0.6);
    double x = 0;
    // Buildings are added until the row passes the right edge, each standing on y 104. As the
    // window colour is chosen once per building, all lights in one house match.
    while (x < W) {
        const double w = rng.range(6, 12), h = rng.range(16, 44);
        p.rect(x, 104 - h, w, h, C(0x10, 0x14, 0x30));
        lightsIn(p, rng, x + 1, 106 - h, w - 1, h - 4,
                 rng.unit() < 0.5 ? C(0xFF, 0xF0, 0xC0) : C(0xC0, 0xE0, 0xFF), 0.35);
        x += w + 0.6;
    }
    // Tokyo Tower, lit orange-red and white.
    const C orange(0xFF, 0x5A, 0x20), white(0xFF, 0xF0, 0xE0);
    // The outline goes up one leg, over the narrow top and down the other, then back through a
    // point at y 60. That inner point is what separates the legs.
    p.poly({{46, 104}, {64, 30}, {71, 30}, {89, 104}, {82, 104}, {67.5, 60}, {53, 104}}, orange);
    p.rect(58, 56, 19, 4, white);
    p.rect(62, 34, 11, 4, white);
    p.poly({{64, 30}, {67.5, 6}, {71, 30}}, orange);
    p.rect(66, 14, 3, 4, white);
    p.line(67.5, 6, 67.5, 0, white, 0.8);
    glowDisc(p, QPointF(67.5, 50), 1, C(255, 230, 200, 0), C(0xFF, 0x80, 0x40, 60), 30);
    // A neon sign.
    p.rect(100, 66, 4, 22, C(0xFF, 0x3A, 0xA0));
    p.rect(14, 72, 16, 3, C(0x3A, 0xF0, 0xF0));
}

void morgonVines(QImage& img) {
    // Beaujolais: rows of vines running over the hills to a village with its church, and a
    // bunch of grapes with a vine leaf in front.
    Rng rng(40);
    Pen p(img);
    p.sky({C(0x48, 0x98, 0xE8), C(0xD0, 0xEC, 0xFC)}, 48);
    cloud(p, QPointF(28, 14), 32, C(255, 255, 255, 235));
    // The far hill with the village.
    p.poly({{-2, 48}, {40, 34}, {90, 30}, {137, 42}, {137, 60}, {-2, 60}}, C(0x7A, 0xA8, 0x48));
    // The remainder of i puts every second house 1 lower, so the roofs do not form a straight
    // line.
    for (int i = 0; i < 6; ++i) {
        const double x = 58 + i * 8;
        p.rect(x, 27 + (i % 2), 7, 6, C(0xF4, 0xE4, 0xC4));
        // Written as 27.0 and not 27 because the sum would otherwise be an int, which may not be
        // turned into a double inside braces without a cast.
        p.poly({{x - 1, 27.0 + (i % 2)}, {x + 3.5, 23.0 + (i % 2)}, {x + 8, 27.0 + (i % 2)}},
               C(0xD0, 0x5A, 0x30));
    }
    p.rect(80, 12, 5, 16, C(0xF4, 0xE4, 0xC4));
    p.poly({{79, 12}, {82.5, 3}, {86, 12}}, C(0x5A, 0x5A, 0x6A));
    // Vine rows in perspective: green rows on golden ground, converging to the hill.
    p.poly({{-2, 52}, {137, 46}, {137, 120}, {-2, 120}}, C(0xE0, 0xB8, 0x5A));
    for (int i = 0; i < 11; ++i) {
        // The vines are 20 apart at the bottom and 8 apart at the top. Row 5 runs straight up at x
        // 70 and the others lean towards it, which makes the field recede to the hill.
        const double xb = -30 + i * 20;
        const double xt = 30 + i * 8;
        p.setPen(QPen(C(0x3E, 0x8A, 0x2E), 2.2 + i * 0.05, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(xt, 50), QPointF(xb, 120));
        p.setPen(Qt::NoPen);
    }
    // The bunch of grapes and its leaf.
    p.poly({{96, 66}, {110, 58}, {124, 64}, {118, 70}, {126, 78}, {112, 78}, {104, 84}, {102, 74}},
           C(0x4E, 0xA8, 0x3A));
    p.line(108, 62, 106, 70, C(0x6A, 0x4A, 0x2A), 1.4);
    const int rows[] = {4, 4, 3, 3, 2, 1};
    for (int r = 0; r < 6; ++r) {
        for (int k = 0; k < rows[r]; ++k) {
            // The start is shifted by half the row's width so that each row is centred on x 104.
            // Four grapes stand at 94.4, 100.8, 107.2 and 113.6. Their radius of 3.3 is just over
            // half the spacing, so they touch.
            const double x = 104 - rows[r] * 3.2 + k * 6.4 + 3.2, y = 72 + r * 5.2;
            p.ellipse(x, y, 3.3, 3.3, C(0x5A, 0x20, 0x6A));
            p.ellipse(x - 1, y - 1.1, 1.1, 1.0, C(0xC8, 0x90, 0xE0));
        }
    }
}

void monacoHarbour(QImage& img) {
    Rng rng(41);
    {
        Pen p(img);
        p.sky({C(0x30, 0x90, 0xE8), C(0xC0, 0xE4, 0xFA)}, 66);
        // Steep hillside of pale apartments above the port.
        p.poly({{0, 66}, {0, 20}, {40, 14}, {90, 30}, {135, 24}, {135, 66}}, C(0x4A, 0x7A, 0x40));
        // The houses draw from a generator of their own, so their number and sizes can change
        // without touching any sequence drawn from the other one.
        Rng b(410);
        // Forty houses are piled up in random order, with later ones covering earlier ones. Some
        // reach below y 64, where the quay and the sea are painted over them afterwards.
        for (int i = 0; i < 40; ++i) {
            const double x = b.range(0, 128), y = b.range(26, 58);
            const C c = b.unit() < 0.5 ? C(0xF4, 0xE8, 0xD8) : C(0xF0, 0xD0, 0xB0);
            p.rect(x, y, b.range(6, 12), b.range(5, 10), c);
            p.rect(x + 1, y + 2, 1.5, 1.5, C(0x6A, 0x7A, 0x8A));
        }
        p.rect(0, 64, W, 3, C(0xE0, 0xD8, 0xC8));
        p.rect(0, 67, W, 53, C(0x0A, 0x60, 0xA8));
    }
    mirror(img, 67, C(0x0A, 0x68, 0xB0), 0.5, 1.3, 41);
    Pen p(img);
    // Moored yachts: white hulls in a row.
    for (int i = 0; i < 6; ++i) {
        // The remainder puts every second yacht 8 lower, which makes two staggered rows from a
        // single loop.
        const double x = 6 + i * 22, y = 84 + (i % 2) * 8;
        p.poly({{x, y}, {x + 18, y}, {x + 15, y + 4}, {x + 2, y + 4}}, C(0xFA, 0xFA, 0xFA));
        p.rect(x + 4, y - 4, 9, 4, C(0xF0, 0xF0, 0xF4));
        p.rect(x + 5, y - 3, 7, 1.5, C(0x2A, 0x3A, 0x5A));
        p.line(x + 9, y - 4, x + 9, y - 18, C(0xE0, 0xE0, 0xE0), 0.7);
    }
}

void grossglockner(QImage& img) {
    Rng rng(42);
    Pen p(img);
    p.sky({C(0x1A, 0x50, 0xB0), C(0x90, 0xC8, 0xF0)}, 70);
    mountain(p, QPointF(70, 10), 10, 130, 66, C(0x6A, 0x6A, 0x72), C(0x4A, 0x4A, 0x54), C(0xFF, 0xFF, 0xFF),
             0.5);
    mountain(p, QPointF(20, 34), -30, 60, 66, C(0x5A, 0x60, 0x5A), C(0x44, 0x4A, 0x44), C(0xF8, 0xF8, 0xFF),
             0.3);
    mountain(p, QPointF(122, 38), 90, 170, 66, C(0x5A, 0x60, 0x5A), C(0x44, 0x4A, 0x44), C(0xF8, 0xF8, 0xFF),
             0.3);
    // Pasterze glacier flowing down, then green alpine meadow and the switchback road.
    p.poly({{56, 50}, {86, 50}, {96, 70}, {44, 70}}, C(0xE0, 0xEE, 0xF8));
    p.rect(0, 66, W, 54, C(0x4A, 0x9A, 0x3A));
    hills(p, rng, 86, 6, C(0x3A, 0x80, 0x2E), 10, 0.6);
    QPainterPath road;
    // The road is one open line through its bends, painted from the valley up. The stretches get
    // shorter, 70, 60, 56 and 40 across, so the upper ones look farther away. With a brush set the
    // bends would be filled in.
    road.moveTo(30, 120);
    road.lineTo(100, 108);
    road.lineTo(40, 98);
    road.lineTo(96, 88);
    road.lineTo(56, 78);
    p.setPen(QPen(C(0x6A, 0x6A, 0x6A), 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(road);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 14; ++i) {
        p.ellipse(rng.range(0, W), rng.range(92, 118), 1, 1, C(0xF8, 0xE0, 0x40));
    }
}

void holmenkollen(QImage& img) {
    Rng rng(43);
    Pen p(img);
    p.sky({C(0x5A, 0x80, 0xB8), C(0xF0, 0xD8, 0xD0)}, 90);
    // The jump: a steel ramp from a tall tower down to the landing hill.
    p.poly({{0, 120}, {0, 84}, {60, 100}, {135, 120}}, C(0xF4, 0xF8, 0xFC));
    p.poly({{24, 10}, {34, 10}, {34, 22}, {26, 22}}, C(0xE8, 0xEC, 0xF0));
    p.poly({{22, 8}, {36, 8}, {36, 10}, {22, 10}}, C(0x3A, 0x4A, 0x5A));
    QPainterPath ramp;
    // The ramp is a closed shape between two nearly parallel curves, about 4 thick at the lower
    // end. It is filled first and then outlined with the same path, so the edge fits the fill
    // exactly.
    ramp.moveTo(26, 14);
    ramp.quadTo(60, 60, 122, 82);
    ramp.lineTo(122, 86);
    ramp.quadTo(58, 64, 22, 18);
    ramp.closeSubpath();
    p.setBrush(C(0xF8, 0xFA, 0xFC));
    p.drawPath(ramp);
    p.setPen(QPen(C(0x3A, 0x4A, 0x5A), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(ramp);
    p.setPen(Qt::NoPen);
    p.line(30, 22, 30, 100, C(0x5A, 0x6A, 0x7A), 1.6);
    p.line(60, 58, 60, 102, C(0x5A, 0x6A, 0x7A), 1.2);
    // A ski jumper in flight.
    p.line(84, 40, 94, 36, C(0x2A, 0x2A, 0x3A), 2);
    p.line(82, 43, 98, 37, C(0xE0, 0x30, 0x30), 0.8);
    p.line(83, 37, 97, 41, C(0xE0, 0x30, 0x30), 0.8);
    for (int i = 0; i < 10; ++i) {
        // The trees form two groups: five on the left, 9 apart and higher on the slope, and five
        // on the right, 13 apart and 12 lower, in line with the hill that falls to the right.
        const double x = i < 5 ? 4 + i * 9 : 76 + (i - 5) * 13;
        conifer(p, x + rng.range(-2, 2), 104 + (i < 5 ? -8 : 4), rng.range(14, 22), C(0x1A, 0x3A, 0x2A));
    }
}

void wolfurt(QImage& img) {
    Rng rng(44);
    Pen p(img);
    p.sky({C(0x60, 0xA8, 0xF0), C(0xE8, 0xF4, 0xFC)}, 60);
    mountain(p, QPointF(30, 18), -30, 90, 60, C(0x5A, 0x7A, 0x90), C(0x4A, 0x64, 0x78), C(0xF8, 0xFA, 0xFF),
             0.25);
    mountain(p, QPointF(104, 24), 60, 160, 60, C(0x62, 0x80, 0x94), C(0x50, 0x6A, 0x7C), C(0xF8, 0xFA, 0xFF),
             0.22);
    p.rect(0, 58, W, 62, C(0x6A, 0xB8, 0x40));
    hills(p, rng, 70, 6, C(0x58, 0xA8, 0x38), 10, 0.6);
    // Village church with an onion dome among chalets.
    const C white(0xF8, 0xF4, 0xEC);
    p.rect(60, 44, 12, 40, white);
    // The dome is centred near the top of the tower and is wider than it, so it covers the tower's
    // square upper end. The small spire and the gold cross are set on the same axis, x 66.
    p.ellipse(66, 40, 7, 6, C(0x3A, 0x7A, 0x4A));
    p.poly({{64, 36}, {66, 26}, {68, 36}}, C(0x3A, 0x7A, 0x4A));
    p.rect(65.5, 22, 1, 4, C(0xE0, 0xC0, 0x30));
    p.ellipse(66, 52, 2.5, 2.5, C(0x2A, 0x2A, 0x2A));
    p.rect(72, 62, 26, 22, white);
    p.poly({{70, 62}, {85, 52}, {100, 62}}, C(0xA0, 0x3A, 0x2A));
    cottage(p, 20, 88, 22, 12, C(0xE8, 0xD8, 0xC0), C(0x7A, 0x4A, 0x2A), C(0x4A, 0x5A, 0x6A));
    cottage(p, 104, 92, 20, 11, C(0xC8, 0x90, 0x50), C(0x6A, 0x3A, 0x20), C(0x4A, 0x5A, 0x6A));
    // Apple trees in blossom.
    for (int i = 0; i < 5; ++i) {
        broadTree(p, 10 + i * 28 + rng.range(-4, 4), 112, 16, C(0x5A, 0x3A, 0x20), C(0xF4, 0xE8, 0xF0));
    }
}

void monacoCasino(QImage& img) {
    Rng rng(45);
    Pen p(img);
    p.sky({C(0x08, 0x06, 0x20), C(0x28, 0x1A, 0x50)}, 70);
    starField(p, rng, QRectF(0, 0, W, 34), 18, 0.8);
    // Belle-époque façade lit gold, twin towers with copper domes, fountains in front.
    const C gold(0xF8, 0xD0, 0x80), shade(0xC0, 0x90, 0x48);
    p.rect(16, 40, 103, 46, gold);
    p.rect(16, 36, 103, 4, shade);
    // The two tower centres lie equally far from the middle of the card at 67.5, as do the facade
    // and the main dome, so the building is symmetrical.
    for (double cx : {24.0, 111.0}) {
        p.rect(cx - 8, 24, 16, 62, gold);
        p.ellipse(cx, 24, 8, 7, C(0x3A, 0x8A, 0x7A));
        p.line(cx, 17, cx, 12, C(0x3A, 0x8A, 0x7A), 1);
        windows(p, cx - 5, 32, 10, 50, 5, 9, C(0xFF, 0xF4, 0xD0), 2.5, 5);
    }
    p.ellipse(67.5, 40, 14, 8, C(0x3A, 0x8A, 0x7A));
    for (double x = 38; x < 98; x += 8) {
        QPainterPath w;
        w.addRoundedRect(QRectF(x, 50, 5, 14), 2.5, 2.5);
        p.setBrush(C(0xFF, 0xF8, 0xE0));
        p.drawPath(w);
    }
    p.rect(56, 70, 23, 16, C(0xFF, 0xE8, 0xB0));
    p.rect(0, 86, W, 34, C(0x1A, 0x18, 0x28));
    for (int i = 0; i < 3; ++i) {
        const double cx = 34 + i * 33.5;
        p.ellipse(cx, 102, 12, 3, C(0x30, 0x80, 0xC0));
        // Subtracting 3.5 spreads the eight jets evenly from -3.5 to 3.5, so the fan is
        // symmetrical and its tips reach 7 to either side. The outer tips come out slightly higher
        // than the inner ones.
        for (int j = 0; j < 8; ++j) {
            p.line(cx, 100, cx + (j - 3.5) * 2, 90 - std::abs(j - 3.5) * 0.5, C(0xC0, 0xF0, 0xFF, 180), 0.7);
        }
    }
    palm(p, 6, 110, 40, C(0x08, 0x10, 0x10), 0.1);
    palm(p, 129, 112, 36, C(0x08, 0x10, 0x10), -0.1);
}

void nice(QImage& img) {
    Rng rng(46);
    Pen p(img);
    p.sky({C(0x10, 0x80, 0xE8), C(0xA0, 0xDC, 0xFF)}, 50);
    // The curving bay: azure sea, pebble beach, the promenade with its blue chairs and palms.
    hills(p, rng, 44, 6, C(0x6A, 0x8A, 0x7A), 8, 0.6);
    // The sea has a third colour at 0.4, so that it turns from deep blue to turquoise well before
    // the beach and stays light from there.
    verticalGradient(p, QRectF(0, 46, W, 74),
                     {{0, C(0x10, 0x60, 0xB0)}, {0.4, C(0x30, 0xC0, 0xD8)}, {1, C(0x40, 0xD8, 0xE0)}});
    QPainterPath beach;
    beach.moveTo(-2, 120);
    beach.lineTo(-2, 70);
    beach.quadTo(60, 96, 137, 80);
    beach.lineTo(137, 120);
    beach.closeSubpath();
    p.setBrush(C(0xE8, 0xDC, 0xC4));
    p.drawPath(beach);
    QPainterPath prom;
    // The promenade has the shape of the beach moved down by 14 and is painted over it, which
    // leaves a band of pebbles of that height along the water. Change both curves together.
    prom.moveTo(-2, 120);
    prom.lineTo(-2, 84);
    prom.quadTo(60, 110, 137, 94);
    prom.lineTo(137, 120);
    prom.closeSubpath();
    p.setBrush(C(0xB8, 0xB0, 0xA8));
    p.drawPath(prom);
    for (int i = 0; i < 7; ++i) {
        const double x = 8 + i * 19;
        // The sine moves the chairs up and down by as much as 3, so the row follows the bend of
        // the bay instead of standing in a straight line.
        const double y = 98 + std::sin(i * 0.6) * 3;
        p.rect(x, y, 5, 3, C(0x20, 0x60, 0xC8));
        p.rect(x + 0.5, y - 3, 1, 3, C(0x20, 0x60, 0xC8));
    }
    palm(p, 22, 100, 40, C(0x2A, 0x5A, 0x2A), 0.1);
    palm(p, 110, 96, 44, C(0x2A, 0x5A, 0x2A), -0.08);
    for (int i = 0; i < 5; ++i) {
        p.rect(rng.range(10, 120), rng.range(60, 80), rng.range(6, 14), 0.8, C(255, 255, 255, 140));
    }
}

void stMoritz(QImage& img) {
    Rng rng(47);
    Pen p(img);
    p.sky({C(0x3A, 0x40, 0x7A), C(0xC0, 0x90, 0xB8), C(0xF8, 0xC8, 0xB8)}, 70);
    // Alpenglow on the peaks.
    mountain(p, QPointF(40, 18), -20, 100, 62, C(0x8A, 0x70, 0x9A), C(0x6A, 0x58, 0x80), C(0xFF, 0xD0, 0xD8),
             0.45);
    mountain(p, QPointF(108, 26), 64, 170, 62, C(0x7A, 0x64, 0x8C), C(0x5E, 0x4E, 0x74), C(0xFF, 0xC8, 0xD0),
             0.4);
    for (int i = 0; i < 12; ++i) {
        conifer(p, i * 12 + rng.range(-2, 2), 66, rng.range(10, 16), C(0x2A, 0x24, 0x3A));
    }
    // Lakeside village lights and the frozen lake with skaters.
    p.rect(0, 62, W, 6, C(0x3A, 0x30, 0x4A));
    // The strip is 5 high, and with a step of 2.4 that makes two rows of lights, at y 62 and 64.4.
    // The closer step puts them 1.8 apart along the shore.
    lightsIn(p, rng, 4, 62, W - 8, 5, C(0xFF, 0xD8, 0x90), 0.35, 2.4);
    verticalGradient(p, QRectF(0, 68, W, 52), {{0, C(0xE0, 0xD8, 0xF0)}, {1, C(0xF8, 0xF4, 0xFC)}});
    p.setPen(QPen(C(0xB0, 0xA8, 0xD0), 0.6));
    for (int i = 0; i < 6; ++i) {
        // The skate marks run from somewhere in the left half to somewhere in the right half, so
        // they are all long and cross at low angles.
        p.drawLine(QPointF(rng.range(0, 60), rng.range(74, 110)),
                   QPointF(rng.range(70, 135), rng.range(74, 110)));
    }
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        const double x = 20 + i * 22 + rng.range(-4, 4), y = 92 + rng.range(-6, 8);
        p.ellipse(x, y - 7, 1.6, 1.6, C(0x2A, 0x20, 0x30));
        // Only the red part of the colour depends on i, which gives skaters 1 and 3 a red coat and
        // the other three a dark one.
        p.line(x, y - 5, x + 1, y, C(i % 2 ? 0xC0 : 0x2A, 0x20, 0x30), 2);
        p.line(x + 1, y, x - 2, y + 3, C(0x2A, 0x20, 0x30), 1);
    }
}

void kraketorpsan(QImage& img) {
    Rng rng(48);
    Pen p(img);
    p.fillRect(QRectF(0, 0, W, H), C(0x1A, 0x3A, 0x1A));
    // Forest canopy with light through it.
    QRadialGradient g(QPointF(70, 10), 60);
    g.setColorAt(0, C(0xE8, 0xF8, 0xB0));
    // The rim colour is fully transparent, so the sunlight fades into the forest and the circle
    // that carries it has no visible edge.
    g.setColorAt(1, C(0x2A, 0x5A, 0x22, 0));
    p.setBrush(g);
    p.drawEllipse(QPointF(70, 10), 60, 60);
    for (int i = 0; i < 8; ++i) {
        const double x = 6 + i * 17 + rng.range(-3, 3);
        p.rect(x, 0, rng.range(3, 6), 80, C(0x3A, 0x2A, 0x1E));
    }
    // The leaves come after the trunks and cover their upper ends, so that the trunks disappear
    // into the canopy.
    for (int i = 0; i < 40; ++i) {
        p.ellipse(rng.range(0, W), rng.range(0, 40), rng.range(6, 14), rng.range(4, 9),
                  mix(C(0x2A, 0x6A, 0x22), C(0x7A, 0xB0, 0x3A), rng.unit()));
    }
    // The stream tumbling over mossy stones.
    p.rect(0, 66, W, 54, C(0x2A, 0x4A, 0x24));
    QPainterPath stream;
    // The stream is 36 wide at the top and 80 at the bottom, and both banks bend, so it seems to
    // come closer while it winds.
    stream.moveTo(50, 60);
    stream.quadTo(70, 80, 30, 120);
    stream.lineTo(110, 120);
    stream.quadTo(84, 82, 86, 60);
    stream.closeSubpath();
    p.setBrush(C(0x4A, 0x6A, 0x70));
    p.drawPath(stream);
    for (int i = 0; i < 40; ++i) {
        const double y = rng.range(64, 118);
        // Short white streaks stand for the foam. The small addition moves them to the right
        // further down, by at most about 3.
        p.rect(rng.range(44, 96) + (y - 60) * 0.05, y, rng.range(3, 8), 0.9, C(255, 255, 255, 180));
    }
    for (int i = 0; i < 10; ++i) {
        p.ellipse(rng.range(30, 110), rng.range(70, 116), rng.range(4, 8), rng.range(2, 4),
                  mix(C(0x5A, 0x5A, 0x50), C(0x5A, 0x8A, 0x3A), rng.unit()));
    }
    p.rect(52, 74, 32, 3, C(0x3A, 0x3A, 0x34));
    // Eighteen thin threads of water, 1.7 apart, start at y 77, the lower edge of the dark ledge
    // painted just before, and stay within its width.
    for (int i = 0; i < 18; ++i) {
        p.rect(54 + i * 1.7, 77, 0.9, 8, C(255, 255, 255, 200));
    }
}

void drageryd(QImage& img) {
    // Early summer at Drageryd: a rolling field of rapeseed in flower, an old oak alone in it,
    // a white farmhouse under the spruce edge and a grey stone wall.
    Rng rng(49);
    Pen p(img);
    p.sky({C(0x48, 0x90, 0xE0), C(0xD8, 0xEC, 0xFA)}, 58);
    cloud(p, QPointF(30, 16), 40, C(255, 255, 255, 240));
    cloud(p, QPointF(112, 22), 30, C(255, 255, 255, 220));
    for (int i = 0; i < 12; ++i) {
        // The spruces stand on y 54 and come before the house and the field, so that both are seen
        // in front of the forest.
        conifer(p, i * 12 + rng.range(-2, 2), 54, rng.range(14, 22), C(0x1A, 0x4A, 0x2A));
    }
    // The farmhouse: white boards, a black roof, the windows' white frames on grey glass.
    p.rect(86, 40, 34, 14, C(0xF2, 0xF0, 0xE8));
    p.poly({{83, 40}, {103, 30}, {123, 40}}, C(0x2A, 0x2A, 0x30));
    p.rect(110, 32, 3, 6, C(0xB0, 0x4A, 0x30));
    windows(p, 90, 43, 28, 6, 7, 8, C(0x5A, 0x6A, 0x7A), 3, 4);
    // The field in two swells, the nearer brighter.
    QPainterPath far;
    far.moveTo(-2, 56);
    far.quadTo(70, 48, 137, 56);
    far.lineTo(137, 122);
    far.lineTo(-2, 122);
    far.closeSubpath();
    p.setBrush(C(0xE8, 0xC8, 0x10));
    // Each swell reaches down past the bottom of the card. The nearer one simply covers the
    // farther one, so only the curves at the top have to be shaped.
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(-2, 78);
    near.quadTo(50, 66, 137, 80);
    near.lineTo(137, 122);
    near.lineTo(-2, 122);
    near.closeSubpath();
    p.setBrush(C(0xF8, 0xDC, 0x18));
    p.drawPath(near);
    for (int i = 0; i < 70; ++i) {
        p.ellipse(rng.range(0, W), rng.range(74, 120), 1.6, 1.1, C(0xFF, 0xF0, 0x60));
    }
    // The oak.
    p.rect(38, 56, 3, 20, C(0x3A, 0x2A, 0x1A));
    // The crown is nine overlapping ellipses in two greens around the point above the trunk. They
    // come after the trunk and hide its upper end.
    for (int i = 0; i < 9; ++i) {
        p.ellipse(39.5 + rng.range(-12, 12), 48 + rng.range(-8, 6), rng.range(6, 9), rng.range(5, 7),
                  i % 2 ? C(0x2E, 0x5E, 0x24) : C(0x3E, 0x72, 0x2C));
    }
    // The stones are 6.5 apart and 7.2 wide, so they overlap and form a closed wall across the
    // card. The sine lifts and lowers them a little, so that the top is uneven.
    for (int i = 0; i < 22; ++i) {
        p.ellipse(i * 6.5 + 2, 100 + std::sin(i) * 1.5, 3.6, 2.6, C(0x8A, 0x88, 0x80));
    }
}

void valakra(QImage& img) {
    // A clear Swedish lake: dark spruce forest, a red boathouse with white trim on the shore,
    // the jetty and a rowing boat on deep blue water.
    Rng rng(50);
    {
        Pen p(img);
        p.sky({C(0x2A, 0x7A, 0xD8), C(0xA0, 0xD4, 0xF8)}, 58);
        cloud(p, QPointF(96, 14), 40, C(255, 255, 255, 240));
        cloud(p, QPointF(24, 24), 26, C(255, 255, 255, 220));
        for (int i = 0; i < 20; ++i) {
            conifer(p, i * 7.5 + rng.range(-2, 2), 58, rng.range(16, 30), C(0x1E, 0x4A, 0x2C));
        }
        p.rect(0, 56, W, 3, C(0x2E, 0x5A, 0x30));
        // The boathouse.
        p.rect(70, 38, 34, 20, C(0xB8, 0x26, 0x1E));
        p.poly({{67, 39}, {87, 28}, {107, 39}}, C(0x3A, 0x30, 0x30));
        p.rect(70, 38, 34, 1.5, C(0xFF, 0xFF, 0xFF));
        p.rect(80, 44, 14, 14, C(0x3A, 0x20, 0x18));
        p.rect(80, 44, 14, 1.2, C(0xFF, 0xFF, 0xFF));
        p.rect(72, 44, 5, 5, C(0xFF, 0xFF, 0xFF));
        p.rect(97, 44, 5, 5, C(0xFF, 0xFF, 0xFF));
        p.rect(0, 59, W, 61, C(0x1E, 0x5E, 0xA8));
    }
    // The boathouse stands with its foot on y 58, just above the waterline at 59, so its
    // reflection begins right below it. The jetty and the boat are left out of the reflection
    // because they follow later.
    mirror(img, 59, C(0x1A, 0x4E, 0x90), 0.35, 0.8, 50);
    Pen p(img);
    // The jetty and the boat.
    p.poly({{0, 88}, {60, 78}, {62, 81}, {0, 92}}, C(0xB0, 0x88, 0x58));
    // The posts rise by 2.1 for every 12 to the right, nearly the slope of the jetty, so each of
    // them meets the planks.
    for (int i = 0; i < 5; ++i) {
        p.rect(6 + i * 12, 89 - i * 2.1, 1.8, 9, C(0x6A, 0x4A, 0x2C));
    }
    p.poly({{70, 92}, {104, 92}, {99, 99}, {75, 99}}, C(0xF4, 0xF0, 0xE8));
    p.poly({{73, 92}, {101, 92}, {99, 94}, {75, 94}}, C(0x2A, 0x6A, 0xC0));
    p.line(80, 94, 70, 102, C(0x8A, 0x5A, 0x2A), 1.0);
    ripples(p, rng, QRectF(0, 96, W, 8), C(255, 255, 255, 90), 14);
}

// One row of the table: what to print, whom to credit, how to draw and which colour the caption's
// line takes. The texts point to string literals, which live as long as the program, so nothing
// has to be copied or freed.
struct FaceRecipe {
    const char* label;
    const char* credit;
    // A plain function is enough because a scene needs nothing but the image. It must fill the
    // card itself and has to have closed its painters by the time it returns, since caption opens
    // another.
    void (*draw)(QImage&);
    QColor accent;
};

// The order of the rows is the order of the cards that faceCards returns, so inserting or moving a
// row changes the index of those after it. The scene functions can be defined in any order above.
std::vector<FaceRecipe> recipes() {
    return {
        {"AMBOSELI · KENYA", "Teskra Earth artwork", amboseli, C(0xFF, 0xA0, 0x40)},
        {"AMSTERDAM · CANALS", "Teskra Earth artwork", amsterdamCanal, C(0x5A, 0xA9, 0xE9)},
        {"AMSTERDAM · WINDMILL", "Teskra Earth artwork", amsterdamMill, C(0xF0, 0x50, 0x60)},
        {"BOSTON · USA", "Teskra Earth artwork", boston, C(0x5A, 0x9A, 0xC8)},
        {"BURJ AL-ARAB · DUBAI", "Teskra Earth artwork", burjAlArab, C(0x20, 0xB0, 0xC0)},
        {"FLINDERS STREET", "Teskra Earth artwork", flindersStation, C(0xE6, 0xB0, 0x4C)},
        {"HONG KONG · CHINA", "Teskra Earth artwork", hongKong, C(0xFF, 0x30, 0x80)},
        {"HOOVER DAM · USA", "Teskra Earth artwork", hooverDam, C(0xC4, 0x6C, 0x40)},
        {"ICEBERGS · ANTARCTIC", "Teskra Earth artwork", icebergs, C(0x88, 0xC4, 0xE8)},
        {"JAIGARH FORT · INDIA", "Teskra Earth artwork", jaigarh, C(0xC8, 0x70, 0x50)},
        {"KUALA LUMPUR", "Teskra Earth artwork", kualaLumpur, C(0xB0, 0x80, 0xF0)},
        {"ALTIPLANIC LAGOONS", "Teskra Earth artwork", altiplano, C(0xF0, 0x70, 0x90)},
        {"IGUAZU FALLS · BRAZIL", "Teskra Earth artwork", iguazuBrazil, C(0x3A, 0xA0, 0x3A)},
        {"IGUAZU · ARGENTINA", "Teskra Earth artwork", iguazuArgentina, C(0x9A, 0xA8, 0xB0)},
        {"YARRA RIVER", "Teskra Earth artwork", yarraRiver, C(0xE8, 0x70, 0x70)},
        {"SAN GERMAN · P. RICO", "Teskra Earth artwork", sanGerman, C(0xC0, 0x3A, 0x2A)},
        {"YARRANGOBILLY CAVE", "Teskra Earth artwork", yarrangobilly, C(0xF0, 0xA0, 0x50)},
        {"UPSALA GLACIER", "Teskra Earth artwork", upsalaGlacier, C(0x4A, 0xA0, 0xB0)},
        {"PETERMANN ISLAND", "Teskra Earth artwork", petermann, C(0xF0, 0x80, 0x20)},
        {"KALMAR CASTLE", "Teskra Earth artwork", kalmarCastle, C(0x3E, 0x8A, 0x72)},
        {"OLAND BRIDGE", "Teskra Earth artwork", olandBridge, C(0xFF, 0xC8, 0x60)},
        {"HOGSBY · SWEDEN", "Teskra Earth artwork", hogsbyWinter, C(0x3C, 0xDC, 0x5A)},
        {"MACHICACHIRCHAT", "Teskra Earth artwork", atacamaNight, C(0x9A, 0x8A, 0xF0)},
        {"USHUAIA · ARGENTINA", "Teskra Earth artwork", ushuaia, C(0xC8, 0x20, 0x20)},
        {"MONTREAL · CANADA", "Teskra Earth artwork", montrealBiosphere, C(0xE0, 0x40, 0x20)},
        {"EDWARD VII · MONTREAL", "Teskra Earth artwork", edwardVII, C(0x2E, 0x4A, 0x40)},
        {"AUCKLAND · N. ZEALAND", "Teskra Earth artwork", auckland, C(0x1A, 0x6A, 0xD8)},
        {"BANGKOK · THAILAND", "Teskra Earth artwork", bangkok, C(0xF0, 0x70, 0x30)},
        {"BARCELONA · SPAIN", "Teskra Earth artwork", sagrada, C(0xE8, 0xB0, 0x20)},
        {"LONDON BRIDGE", "Teskra Earth artwork", towerBridge, C(0x4A, 0x8A, 0xC0)},
        {"PARIS · EIFFEL TOWER", "Teskra Earth artwork, day", parisDay, C(0x48, 0x90, 0xE0)},
        {"PARIS · ARC DE TRIOMPHE", "Teskra Earth artwork, night", parisNight, C(0xF0, 0xC0, 0x70)},
        {"PONTE VECCHIO", "Teskra Earth artwork", ponteVecchio, C(0xE0, 0x9A, 0x40)},
        {"ROME · COLOSSEUM", "Teskra Earth artwork", colosseum, C(0xD8, 0xB0, 0x80)},
        {"ROTORUA · N. ZEALAND", "Teskra Earth artwork", rotorua, C(0xE8, 0xD8, 0x60)},
        {"SEGOVIA CASTLE", "Teskra Earth artwork", segovia, C(0xD8, 0x9A, 0x2A)},
        {"SYDNEY · AUSTRALIA", "Teskra Earth artwork", sydney, C(0xF0, 0x8A, 0xA0)},
        {"TOKYO · MOUNT FUJI", "Teskra Earth artwork", fujiBlossom, C(0xFF, 0xB8, 0xD0)},
        {"TOKYO · TOWER BY NIGHT", "Teskra Earth artwork", tokyoTower, C(0xFF, 0x5A, 0x20)},
        {"VILLE MORGON · FRANCE", "Teskra Earth artwork", morgonVines, C(0xC8, 0x8A, 0x2A)},
        {"MONTE CARLO · HARBOUR", "Teskra Earth artwork", monacoHarbour, C(0x30, 0x90, 0xE8)},
        {"GROSSGLOCKNER", "Teskra Earth artwork", grossglockner, C(0x4A, 0x9A, 0x3A)},
        {"HOLMENKOLLEN · NORWAY", "Teskra Earth artwork", holmenkollen, C(0xE0, 0x30, 0x30)},
        {"WOLFURT · AUSTRIA", "Teskra Earth artwork", wolfurt, C(0x6A, 0xB8, 0x40)},
        {"MONTE CARLO · CASINO", "Teskra Earth artwork", monacoCasino, C(0xF8, 0xD0, 0x80)},
        {"NICE · FRANCE", "Teskra Earth artwork", nice, C(0x10, 0x80, 0xE8)},
        {"SANKT MORITZ", "Teskra Earth artwork", stMoritz, C(0xC0, 0x90, 0xB8)},
        {"KRAKETORPSAN STREAM", "Teskra Earth artwork", kraketorpsan, C(0x7A, 0xB0, 0x3A)},
        {"DRAGERYD · HOGSBY", "Teskra Earth artwork", drageryd, C(0xF8, 0xD8, 0x10)},
        {"VALAKRA · HOGSBY", "Teskra Earth artwork", valakra, C(0xC8, 0xC0, 0xE0)},
    };
}

} // namespace

std::vector<FaceCard> faceCards() {
    std::vector<FaceCard> out;
    // Every card starts from an image of its own, so nothing of one scene can show through in the
    // next.
    for (const FaceRecipe& s : recipes()) {
        QImage img = blankImage(W, H);
        s.draw(img);
        // The caption follows the scene because it shades the picture below it. The labels contain
        // a raised dot, which takes more than one byte, hence the conversion from UTF-8.
        caption(img, QString::fromUtf8(s.label), s.accent);
        // QImage shares its pixels between copies until one is changed, so putting the image in
        // the list does not copy the picture.
        out.push_back({QString::fromUtf8(s.label), QString::fromUtf8(s.credit), img});
    }
    return out;
}

QImage cardBack() {
    // A travel postcard's back in the faces' flat style: a night-blue field, a cream frame, the
    // game's globe with a little aeroplane on its orbit and the name on a green ribbon.
    QImage img = blankImage(W, H);
    Pen p(img);
    QLinearGradient field(0, 0, W, H);
    field.setColorAt(0, C(0x1F, 0x5C, 0x8C));
    field.setColorAt(1, C(0x10, 0x2C, 0x4E));
    p.fillRect(QRectF(0, 0, W, H), field);
    // A light pattern of dots, like a stamp's print.
    for (int y = 8; y < H; y += 8) {
        // Odd rows start at 4 and even rows at 8, which shifts every second row by half the
        // spacing. The first row, at y 8, is an odd one.
        for (int x = (y / 8) % 2 ? 4 : 8; x < W; x += 8) {
            p.ellipse(x, y, 0.8, 0.8, C(255, 255, 255, 28));
        }
    }
    const QPointF c(W / 2.0, 50);
    const double r = 27;
    // Glow behind the globe.
    QRadialGradient glow(c, r * 1.7);
    // The glow begins at 0.55 of a radius of 45.9, about 25, just inside the globe's radius of 27.
    // The globe covers its start, and only the fading part is seen around it.
    glow.setColorAt(0.55, C(0x8F, 0xD8, 0xFF, 90));
    glow.setColorAt(1.0, C(0x8F, 0xD8, 0xFF, 0));
    p.setBrush(glow);
    p.drawEllipse(c, r * 1.7, r * 1.7);
    // The orbit: its far half behind the globe, its near half and the aeroplane in front.
    const QPen orbit(C(0xFF, 0xF1, 0xD0, 210), 1.3, Qt::DashLine, Qt::RoundCap);
    // Draws part of a tilted ellipse around the centre of the globe. Saving and restoring keeps
    // the tilt away from the globe, which is painted between the two calls.
    auto orbitArc = [&](int startDeg, int spanDeg) {
        p.save();
        p.translate(c);
        p.rotate(-14);
        p.setPen(orbit);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(-47, -13, 94, 26), startDeg * 16, spanDeg * 16);
        p.restore();
    };
    // Angles run anticlockwise from three o'clock, so 0 to 180 is the upper half. It is painted
    // before the globe and is partly hidden by it; the lower half follows after the globe and
    // passes in front.
    orbitArc(0, 180);
    flatGlobe(p, c, r);
    orbitArc(180, 180);
    p.save();
    p.translate(c);
    p.rotate(-14);
    // The axes are already centred and tilted like the orbit, so this point can be checked against
    // the ellipse: at x 38 its y is 13 * sqrt(1 - (38/47)²), about 7.6. The aeroplane therefore
    // sits on the line. The next turn points it along the curve.
    p.translate(38, 7.5);
    p.rotate(-18);
    const C plane(0xFF, 0xFF, 0xFF);
    p.poly({{-6, 0}, {5, -1.1}, {7, 0}, {5, 1.1}}, plane);      // body
    p.poly({{-1, 0}, {2, -5.5}, {3.2, -5.5}, {2.2, 0}}, plane); // wing
    p.poly({{-1, 0}, {2, 5.5}, {3.2, 5.5}, {2.2, 0}}, plane);
    p.poly({{-6, 0}, {-5.2, -2.6}, {-4.4, -2.6}, {-4.4, 0}}, plane);
    p.restore();
    // The ribbon with the name.
    const QRectF ribbon(W / 2.0 - 38, 88, 76, 15);
    p.setBrush(accentGreen());
    // A corner radius of half the height gives the ribbon fully round ends.
    p.drawRoundedRect(ribbon, 7.5, 7.5);
    QPainterPath name = capsPath(fonts().condensed, "TESKRA EARTH", 7.0, true, 0.9);
    const QRectF nb = name.boundingRect();
    p.setBrush(C(0x0C, 0x1C, 0x2E));
    // The name is centred by its measured width and rounded to a whole pixel, as in caption, with
    // the baseline at y 99 inside the ribbon that spans 88 to 103.
    p.drawPath(name.translated(std::round(W / 2.0 - nb.width() / 2), 99));
    // The frame, with a small star in each corner.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(C(0xFF, 0xF1, 0xD0), 2));
    // The frame comes after the globe and the ribbon and needs an empty brush, as a filled
    // rectangle would cover them all.
    p.drawRoundedRect(QRectF(5, 5, W - 10, H - 10), 7, 7);
    p.setPen(Qt::NoPen);
    // The four corners are 13 in from the edges, and the frame is 5 in, so the stars sit inside
    // its rounded corners.
    for (QPointF corner :
         {QPointF(13, 13), QPointF(W - 13, 13), QPointF(13, H - 13), QPointF(W - 13, H - 13)}) {
        sparkle(p, corner, 3.5, C(0xFF, 0xF1, 0xD0));
    }
    return img;
}

} // namespace gen
