// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures drawn from whole screen pixels, as still pictures and animation frames are wherever
// the screen's pixels and the picture's differ: where such a picture lands, and the one smooth
// scaling both are made ready with.

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTransform>

namespace ui {

struct ScreenPlacement {
    QSize pixels;     // the screen pixels covered, from the whole pixel where the picture begins
    qreal ratio = 1;  // screen pixels per logical pixel
    QPointF offset;   // from the painter's origin to that whole pixel, in logical pixels
};

// A picture of a logical size drawn at the origin of a painter with this (scaling) transform.
ScreenPlacement placeOnScreen(const QTransform& toScreen, QSizeF logical);

// The picture smooth-scaled to a size in pixels, as a direct smooth paint would draw it;
// opaque pictures come out opaque, others premultiplied and transparent where they are.
QImage smoothScaled(const QImage& source, QSize pixels);

// The pixels per logical pixel of a picture file: k for an "@kx" file (2x, 3x), else 1.
qreal filePixelRatio(const QString& path);

} // namespace ui
