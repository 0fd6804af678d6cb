// SPDX-License-Identifier: GPL-3.0-or-later
#include "Earth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace gen {

namespace {
// Turns one equirectangular world texture into two kinds of picture, a flat Miller map and a lit
// globe. The constructor loads the texture or throws, so the drawing methods can rely on a picture
// with a width and a height. Both work backwards: from an output pixel to a latitude and
// longitude, then through sample to a colour, averaging several points per pixel to smooth the
// result. Angles are passed in degrees and turned into radians only for the trigonometry.
constexpr double kDeg = M_PI / 180.0;

// Mercator's formula with the latitude shrunk to four fifths and the result stretched by five
// fourths, for a sphere of radius 1. The equator gives log(tan 45°) = 0 and the pole 1.25 * ln(tan
// 81°), about 2.30, so the poles stay finite.
double millerY(double latDeg) {
    return 1.25 * std::log(std::tan(M_PI / 4 + 0.4 * latDeg * kDeg));
}
// Undoes millerY step by step. A y beyond the pole gives a latitude above 90, which sample then
// holds at the edge row.
double millerLat(double y) {
    return (std::atan(std::exp(y / 1.25)) - M_PI / 4) / 0.4 / kDeg;
}
} // namespace

Earth::Earth(const QString& texturePath) {
    QImage img(texturePath);
    if (img.isNull()) {
        throw std::runtime_error("cannot read the Blue Marble texture " + texturePath.toStdString() +
                                 " (apt-get install xplanet-images)");
    }
    // Four bytes per pixel let sample read a scan line as an array of QRgb.
    texture_ = img.convertToFormat(QImage::Format_RGB32);
}

QRgb Earth::sample(double latDeg, double lonDeg) const {
    const int w = texture_.width();
    const int h = texture_.height();
    // Texel centres lie at half positions, hence the 0.5. Longitude -180 gives u = -0.5, halfway
    // between the last column and the first, so the date line blends without a seam.
    double u = (lonDeg + 180.0) / 360.0 * w - 0.5;
    double v = (90.0 - latDeg) / 180.0 * h - 0.5;
    // Latitude does not wrap: at the north pole v would be -0.5 and is held at row 0.
    v = std::clamp(v, 0.0, h - 1.0);
    const int x0 = static_cast<int>(std::floor(u));
    const int y0 = static_cast<int>(std::floor(v));
    const double fx = u - x0;
    const double fy = v - y0;
    auto px = [&](int x, int y) {
        // The remainder of a negative number is negative in C++, so w is added: column -1 becomes
        // w - 1.
        x = ((x % w) + w) % w;
        y = std::clamp(y, 0, h - 1);
        return reinterpret_cast<const QRgb*>(texture_.constScanLine(y))[x];
    };
    const QRgb a = px(x0, y0), b = px(x0 + 1, y0), c = px(x0, y0 + 1), d = px(x0 + 1, y0 + 1);
    auto lerp = [&](int ca, int cb, int cc, int cd) {
        const double top = ca + (cb - ca) * fx;
        const double bottom = cc + (cd - cc) * fx;
        return static_cast<int>(std::lround(top + (bottom - top) * fy));
    };
    return qRgb(lerp(qRed(a), qRed(b), qRed(c), qRed(d)), lerp(qGreen(a), qGreen(b), qGreen(c), qGreen(d)),
                lerp(qBlue(a), qBlue(b), qBlue(c), qBlue(d)));
}

QImage Earth::millerMap(int w, int h, double topLat) const {
    QImage out(w, h, QImage::Format_RGB32);
    // The scale is fixed by the width (360 degrees), so the height only chooses the band shown.
    const double scale = w / (2 * M_PI);
    const double yTop = millerY(topLat);
    // Samples per pixel side: about one per texture pixel (2 for 1000 px from a 2048 px texture).
    const int ss = std::max(1, static_cast<int>(std::lround(static_cast<double>(texture_.width()) / w)));
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0;
            for (int sy = 0; sy < ss; ++sy) {
                // Rows run down while the projected y runs up, hence the subtraction. The latitude
                // is the same along a whole sub-row, so it is worked out once outside the column
                // loop.
                const double lat = millerLat(yTop - (y + (sy + 0.5) / ss) / scale);
                for (int sx = 0; sx < ss; ++sx) {
                    const double lon = (x + (sx + 0.5) / ss) / w * 360.0 - 180.0;
                    const QRgb c = sample(lat, lon);
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                }
            }
            line[x] = qRgb(r / (ss * ss), g / (ss * ss), b / (ss * ss));
        }
    }
    return out;
}

QImage Earth::globe(int diameter, double lat0, double lon0, double light) const {
    QImage out(diameter, diameter, QImage::Format_ARGB32_Premultiplied);
    // Pixels that the disc misses are never written below, so they must start out transparent.
    out.fill(Qt::transparent);
    const double r = diameter / 2.0;
    const double sinLat0 = std::sin(lat0 * kDeg), cosLat0 = std::cos(lat0 * kDeg);
    // Light from the upper left, slightly in front.
    double lx = -0.55, ly = -0.45, lz = 0.70;
    const double ln = std::sqrt(lx * lx + ly * ly + lz * lz);
    lx /= ln;
    ly /= ln;
    lz /= ln;
    constexpr int ss = 3;
    for (int py = 0; py < diameter; ++py) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(py));
        for (int px = 0; px < diameter; ++px) {
            double cr = 0, cg = 0, cb = 0, ca = 0;
            for (int sy = 0; sy < ss; ++sy) {
                for (int sx = 0; sx < ss; ++sx) {
                    const double x = (px + (sx + 0.5) / ss - r) / r;
                    const double y = (py + (sy + 0.5) / ss - r) / r;
                    const double rr = x * x + y * y;
                    // Points off the disc count as empty, and skipping them keeps the square root
                    // below real.
                    if (rr > 1.0) {
                        continue;
                    }
                    const double z = std::sqrt(1.0 - rr);
                    // Rotate the view point (x right, y down, z towards the viewer) to the globe.
                    const double yy = -y;
                    const double lat = std::asin(yy * cosLat0 + z * sinLat0) / kDeg;
                    const double lon = lon0 + std::atan2(x, z * cosLat0 - yy * sinLat0) / kDeg;
                    const QRgb c = sample(lat, std::remainder(lon, 360.0));
                    const double lambert = std::max(0.0, x * lx + y * ly + z * lz);
                    const double shade = std::clamp((0.18 + 0.95 * lambert) * light, 0.0, 1.3);
                    // Atmosphere: a blue haze that grows towards the rim.
                    const double haze = std::pow(rr, 4.0) * 0.55;
                    // Capping each sample at 255 before averaging keeps one bright point from
                    // outweighing its neighbours.
                    cr += std::min(255.0, qRed(c) * shade * (1 - haze) + 90 * haze);
                    cg += std::min(255.0, qGreen(c) * shade * (1 - haze) + 160 * haze);
                    cb += std::min(255.0, qBlue(c) * shade * (1 - haze) + 255 * haze);
                    ca += 1.0;
                }
            }
            if (ca > 0) {
                // Dividing by all nine samples, hits or not, gives the premultiplied colour the
                // format wants. With three hits of red 200 the pixel gets red 66 and alpha 85.
                const double n = ss * ss;
                line[px] = qRgba(static_cast<int>(cr / n), static_cast<int>(cg / n), static_cast<int>(cb / n),
                                 static_cast<int>(std::lround(255.0 * ca / n)));
            }
        }
    }
    return out;
}

} // namespace gen
