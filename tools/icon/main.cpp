// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program icon for the desktop at the given sizes: a night-blue tile with the Earth
// as a lit globe, seen over Africa and Europe, circled by a green orbit that passes behind it.
// Each size is drawn at four times its size and shrunk, so even 32 px stays smooth.
//
//   teskra_icon TEXTURE OUTDIR ID SIZE...   writes OUTDIR/SIZExSIZE/apps/ID.png
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int oversample = 4;

struct Orbit {
    QPointF centre;
    double rx;
    double ry;
    double angle; // degrees
    double width;
};

QRgb sampleTexture(const QImage& texture, double lat, double lon) {
    // Equirectangular: longitude -180..180 left to right, latitude 90..-90 top to bottom.
    const double u = (lon + pi) / (2 * pi) * texture.width() - 0.5;
    const double v = (pi / 2 - lat) / pi * texture.height() - 0.5;
    const int x0 = static_cast<int>(std::floor(u));
    const int y0 = static_cast<int>(std::floor(v));
    const double fx = u - x0;
    const double fy = v - y0;
    double rgb[3] = {0, 0, 0};
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            const int x = ((x0 + dx) % texture.width() + texture.width()) % texture.width();
            const int y = std::clamp(y0 + dy, 0, texture.height() - 1);
            const double w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
            const QRgb p = texture.pixel(x, y);
            rgb[0] += w * qRed(p);
            rgb[1] += w * qGreen(p);
            rgb[2] += w * qBlue(p);
        }
    }
    return qRgb(static_cast<int>(rgb[0]), static_cast<int>(rgb[1]), static_cast<int>(rgb[2]));
}

// The lit globe of radius r around c, orthographic, centred on latitude lat0, longitude lon0.
void paintGlobe(QImage& image, const QImage& texture, QPointF c, double r, double lat0, double lon0) {
    const double sinLat0 = std::sin(lat0);
    const double cosLat0 = std::cos(lat0);
    // Light from the upper left, a little in front.
    const double lx = -0.55, ly = 0.45, lz = 0.70;
    const double ln = std::sqrt(lx * lx + ly * ly + lz * lz);
    const int top = std::max(0, static_cast<int>(c.y() - r) - 1);
    const int bottom = std::min(image.height() - 1, static_cast<int>(c.y() + r) + 1);
    const int left = std::max(0, static_cast<int>(c.x() - r) - 1);
    const int right = std::min(image.width() - 1, static_cast<int>(c.x() + r) + 1);
    for (int py = top; py <= bottom; ++py) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
        for (int px = left; px <= right; ++px) {
            const double x = (px + 0.5 - c.x()) / r;
            const double y = (c.y() - py - 0.5) / r;
            const double rho2 = x * x + y * y;
            if (rho2 >= 1.0) {
                continue;
            }
            const double rho = std::sqrt(rho2);
            const double z = std::sqrt(1.0 - rho2);
            double lat = lat0;
            double lon = lon0;
            if (rho > 1e-9) {
                const double sinC = rho;
                const double cosC = z;
                lat = std::asin(cosC * sinLat0 + y * sinC * cosLat0 / rho);
                lon = lon0 + std::atan2(x * sinC, rho * cosC * cosLat0 - y * sinC * sinLat0);
            }
            if (lon > pi) {
                lon -= 2 * pi;
            }
            if (lon < -pi) {
                lon += 2 * pi;
            }
            const QRgb ground = sampleTexture(texture, lat, lon);
            const double lambert = std::max(0.0, (x * lx + y * ly + z * lz) / ln);
            const double shade = 0.28 + 0.95 * lambert;
            // A thin blue haze towards the rim.
            const double haze = std::pow(1.0 - z, 2.2) * 0.85;
            auto channel = [&](int value, double hazeValue) {
                const double lit = value * shade * 1.08;
                return std::clamp(static_cast<int>(lit * (1 - haze) + hazeValue * haze * shade), 0, 255);
            };
            // Soft edge: the outermost fraction of a pixel blends with what is behind.
            const double edge = std::clamp((1.0 - rho) * r, 0.0, 1.0);
            const QRgb back = line[px];
            const int red = channel(qRed(ground), 90);
            const int green = channel(qGreen(ground), 150);
            const int blue = channel(qBlue(ground), 255);
            line[px] = qRgba(static_cast<int>(red * edge + qRed(back) * (1 - edge)),
                             static_cast<int>(green * edge + qGreen(back) * (1 - edge)),
                             static_cast<int>(blue * edge + qBlue(back) * (1 - edge)),
                             std::max(qAlpha(back), static_cast<int>(255 * edge)));
        }
    }
}

QPainterPath orbitPath(const Orbit& orbit) {
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), orbit.rx, orbit.ry);
    QTransform turn;
    turn.translate(orbit.centre.x(), orbit.centre.y());
    turn.rotate(orbit.angle);
    return turn.map(path);
}

// The half of the orbit that lies in front of the globe (its lower half, in the orbit's frame).
QPainterPath frontHalf(const Orbit& orbit, double size) {
    QPainterPath half;
    half.addRect(QRectF(-size, 0, 2 * size, size));
    QTransform turn;
    turn.translate(orbit.centre.x(), orbit.centre.y());
    turn.rotate(orbit.angle);
    return turn.map(half);
}

void paintOrbit(QPainter& painter, const Orbit& orbit) {
    QPen glow(QColor(60, 230, 110, 60), orbit.width * 1.8);
    painter.setPen(glow);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(orbitPath(orbit));
    QPen pen(QColor(64, 222, 104), orbit.width);
    painter.setPen(pen);
    painter.drawPath(orbitPath(orbit));
    QPen highlight(QColor(190, 255, 200, 90), orbit.width * 0.25);
    painter.setPen(highlight);
    painter.drawPath(orbitPath(orbit));
}

QImage drawIcon(const QImage& texture, int size) {
    const double s = size * oversample;
    QImage image(static_cast<int>(s), static_cast<int>(s), QImage::Format_ARGB32);
    image.fill(Qt::transparent);

    const QPointF centre(0.5 * s, 0.5 * s);
    const double radius = 0.34 * s;
    const Orbit orbit{centre, 0.42 * s, 0.135 * s, -16.0, 0.042 * s};
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The tile: a rounded square of night sky.
        QPainterPath tile;
        const double margin = 0.03 * s;
        tile.addRoundedRect(QRectF(margin, margin, s - 2 * margin, s - 2 * margin), 0.2 * s, 0.2 * s);
        QRadialGradient sky(QPointF(0.45 * s, 0.4 * s), 0.75 * s);
        sky.setColorAt(0.0, QColor(20, 36, 72));
        sky.setColorAt(1.0, QColor(3, 6, 16));
        painter.fillPath(tile, sky);
        // The atmosphere's glow around the globe.
        QRadialGradient air(centre, radius * 1.2);
        air.setColorAt(radius / (radius * 1.2) - 0.02, QColor(90, 160, 255, 150));
        air.setColorAt(1.0, QColor(90, 160, 255, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(air);
        painter.drawEllipse(centre, radius * 1.2, radius * 1.2);
        // The back half of the orbit, behind the globe.
        paintOrbit(painter, orbit);
    }
    paintGlobe(image, texture, centre, radius, 22.0 * pi / 180, 14.0 * pi / 180);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(frontHalf(orbit, s));
        paintOrbit(painter, orbit);
    }
    return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: teskra_icon TEXTURE OUTDIR ID SIZE...\n");
        return 2;
    }
    const QImage texture = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (texture.isNull()) {
        std::fprintf(stderr, "teskra_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    const QString id = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "teskra_icon: bad size %s\n", argv[i]);
            return 2;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(dir, id);
        if (!QDir().mkpath(dir) || !drawIcon(texture, size).save(file, "PNG", 0)) {
            std::fprintf(stderr, "teskra_icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
