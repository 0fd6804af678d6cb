// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ScreenPixels.h"

#include <QPainter>

#include <cmath>

namespace ui {

// Turns a logical picture rectangle into whole device pixels, scales images to such a size and
// reads a pixel ratio from a file name. Placement uses only the transform's scale and translation,
// and divides by the horizontal scale, which must not be zero. At scale 1.5 with the origin at
// 10.4, a width of 20 covers ceil(30 + 0.4) = 31 pixels from pixel 10.
ScreenPlacement placeOnScreen(const QTransform& toScreen, QSizeF logical) {
    const QPointF origin = toScreen.map(QPointF(0, 0));
    const QPointF at(std::floor(origin.x()), std::floor(origin.y()));
    const QSizeF device(logical.width() * toScreen.m11(), logical.height() * toScreen.m22());
    // The small allowance keeps a size that is whole but for rounding from taking one more pixel.
    const QSize pixels(static_cast<int>(std::ceil(device.width() + origin.x() - at.x() - 1e-9)),
                       static_cast<int>(std::ceil(device.height() + origin.y() - at.y() - 1e-9)));
    const qreal ratio = toScreen.m11();
    return {pixels, ratio, QPointF((at.x() - origin.x()) / ratio, (at.y() - origin.y()) / ratio)};
}

QImage smoothScaled(const QImage& source, QSize pixels) {
    const bool alpha = source.hasAlphaChannel();
    QImage out(pixels, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (alpha) {
        // A new QImage holds undefined pixels, which blending would show through; an opaque source
        // overwrites them all.
        out.fill(Qt::transparent);
    }
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint(0, 0), pixels), source, source.rect());
    return out;
}

qreal filePixelRatio(const QString& path) {
    const qsizetype at = path.lastIndexOf(QLatin1Char('@'));
    if (at > 0 && path.mid(at + 2, 1) == QLatin1String("x")) {
        const int k = path.mid(at + 1, 1).toInt();
        if (k > 0) {
            return k;
        }
    }
    return 1.0;
}

} // namespace ui
