// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Animation.h"

#include "ui/ScreenPixels.h"
#include "ui/SharedClock.h"

#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace ui {

namespace {

// A frame without a delay of its own shows this long, as browsers do.
constexpr int FallbackDelayMs = 100;

int usableDelay(int delay) {
    return delay > 0 ? delay : FallbackDelayMs;
}

// Frames are compared in squares of this many screen pixels.
constexpr int Tile = 16;
// The most rows of a frame copied to the screen at once.
constexpr int StripRows = 64;

// The rectangles, made of whole squares merged along each band of rows, in which two 32-bit
// images of one size differ.
std::vector<QRect> changedRects(const QImage& a, const QImage& b) {
    std::vector<QRect> rects;
    const int w = a.width();
    const int h = a.height();
    for (int top = 0; top < h; top += Tile) {
        const int rows = std::min(Tile, h - top);
        int runStart = -1; // the left edge of the run of differing squares being gathered
        for (int left = 0; left < w; left += Tile) {
            const auto bytes = static_cast<std::size_t>(std::min(Tile, w - left)) * 4;
            bool differs = false;
            for (int y = top; y < top + rows && !differs; ++y) {
                differs = std::memcmp(a.constScanLine(y) + static_cast<std::ptrdiff_t>(left) * 4,
                                      b.constScanLine(y) + static_cast<std::ptrdiff_t>(left) * 4, bytes) != 0;
            }
            if (differs && runStart < 0) {
                runStart = left;
            } else if (!differs && runStart >= 0) {
                rects.emplace_back(runStart, top, left - runStart, rows);
                runStart = -1;
            }
        }
        if (runStart >= 0) { // a run up to the right edge
            rects.emplace_back(runStart, top, w - runStart, rows);
        }
    }
    return rects;
}

// The pixels of the rectangles of an image, row after row.
std::vector<quint32> pixelsOf(const QImage& image, const std::vector<QRect>& rects) {
    std::size_t count = 0;
    for (const QRect& r : rects) {
        count += static_cast<std::size_t>(r.width()) * static_cast<std::size_t>(r.height());
    }
    std::vector<quint32> pixels;
    pixels.reserve(count);
    for (const QRect& r : rects) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y)) + r.left();
            pixels.insert(pixels.end(), row, row + r.width());
        }
    }
    return pixels;
}

// Up to 256 colours (every frame of a GIF drawn at its own pixels), the pixels are kept as
// one byte each into a table of their colours, a quarter of their size; a smoothed frame has
// more, and its pixels stay as they are. Either way kept for the program's life: no room to
// spare.
void keepPixels(std::vector<quint32> pixels, std::vector<quint32>& colours, std::vector<quint8>& indices) {
    std::vector<quint32> table;
    std::vector<quint8> index(pixels.size());
    std::unordered_map<quint32, quint8> known;
    bool fits = true;
    for (std::size_t i = 0; i < pixels.size() && fits; ++i) {
        const auto [at, added] = known.try_emplace(pixels[i], static_cast<quint8>(table.size()));
        if (added) {
            fits = table.size() < 256;
            table.push_back(pixels[i]);
        }
        index[i] = at->second;
    }
    if (fits) {
        table.shrink_to_fit();
        colours = std::move(table);
        indices = std::move(index);
    } else {
        colours = std::move(pixels);
        indices.clear();
    }
}

// Puts the pixels back into the rectangles of an image of the same format: the colours as
// they are, or, with indices, the colour of each index.
void copyInto(QImage& to, const std::vector<QRect>& rects, const std::vector<quint32>& colours,
              const std::vector<quint8>& indices) {
    if (indices.empty()) {
        const quint32* from = colours.data();
        for (const QRect& r : rects) {
            const auto rowBytes = static_cast<std::size_t>(r.width()) * 4;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                std::memcpy(to.scanLine(y) + static_cast<std::ptrdiff_t>(r.left()) * 4, from, rowBytes);
                from += r.width();
            }
        }
        return;
    }
    // Through plain pointers: the table's address is then read once, not again after every
    // pixel written (which might, as far as the compiler knows, have changed it).
    const quint32* const table = colours.data();
    const quint8* from = indices.data();
    for (const QRect& r : rects) {
        const int width = r.width();
        for (int y = r.top(); y <= r.bottom(); ++y) {
            quint32* const row = reinterpret_cast<quint32*>(to.scanLine(y)) + r.left();
            for (int x = 0; x < width; ++x) {
                row[x] = table[from[x]];
            }
            from += width;
        }
    }
}

} // namespace

Animation::Animation(const QString& fileName) : fileName_(fileName), fileRatio_(filePixelRatio(fileName)) {
    // The first frame tells the size, the transparency and the first delay; the frames are
    // decoded for good when they are first painted.
    if (!openReader()) {
        return;
    }
    const int count = reader_->imageCount();
    QImage first;
    if (!reader_->read(&first) || first.isNull()) {
        reader_.reset();
        return;
    }
    frameCount_ = std::max(count, 1);
    hasAlpha_ = first.hasAlphaChannel();
    logicalSize_ = (QSizeF(first.size()) / fileRatio_).toSize();
    patches_.resize(static_cast<std::size_t>(frameCount_));
    patches_[0].delay = usableDelay(reader_->nextImageDelay());
    reader_.reset();
}

Animation::~Animation() {
    if (running_) {
        SharedClock::instance().remove(this);
    }
}

bool Animation::openReader() {
    reader_ = std::make_unique<QImageReader>(fileName_);
    readerFrame_ = -1;
    if (!reader_->canRead()) {
        reader_.reset();
        return false;
    }
    return true;
}

void Animation::setPaused(bool paused) {
    if (!isValid() || running_ == !paused) {
        return;
    }
    running_ = !paused;
    if (running_) {
        SharedClock::instance().add(this);
    } else {
        SharedClock::instance().remove(this);
    }
}

int Animation::currentDelay() const {
    if (!isValid()) {
        return 0;
    }
    const Patch& shown = patches_[static_cast<std::size_t>(frame_)];
    // Before a frame is learnt, the first frame's delay stands in for its own.
    return shown.delay > 0 ? shown.delay : patches_[0].delay;
}

void Animation::advance(int milliseconds) {
    elapsed_ += milliseconds;
    for (int steps = 0; elapsed_ >= currentDelay(); ++steps) {
        if (steps == frameCount_) { // far behind (a stalled program): go on from here
            elapsed_ = 0;
            break;
        }
        elapsed_ -= currentDelay();
        step();
    }
}

void Animation::jumpToNextFrame() {
    if (isValid()) {
        step();
    }
}

QImage Animation::frameImage(int number) const {
    QImageReader reader(fileName_);
    QImage frame;
    for (int i = 0; i <= number; ++i) {
        if (!reader.read(&frame)) {
            return {};
        }
    }
    frame.setDevicePixelRatio(fileRatio_);
    return frame;
}

QImage Animation::scaledForScreen(const QImage& frame) const {
    const QImage::Format format = hasAlpha_ ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QImage out = frame.size() == target_ ? frame.convertToFormat(format) : smoothScaled(frame, target_);
    out.setDevicePixelRatio(ratio_);
    return out;
}

QImage Animation::readScaled(int* delay) {
    QImage frame;
    if (reader_ == nullptr || !reader_->read(&frame) || frame.isNull()) {
        reader_.reset();
        return {};
    }
    ++readerFrame_;
    *delay = usableDelay(reader_->nextImageDelay());
    return scaledForScreen(frame);
}

void Animation::prepare(QSize target, qreal ratio) {
    const QSignalBlocker quiet(this); // the picture repaints whole anyway
    target_ = target;
    ratio_ = ratio;
    const int shownFrame = frame_;
    for (Patch& p : patches_) {
        p = Patch{{}, {}, {}, p.delay, false};
    }
    frame_ = 0;
    shown_ = QImage();
    first_ = QImage();
    if (openReader()) {
        first_ = readScaled(&patches_[0].delay);
    }
    if (first_.isNull()) { // unreadable after all: nothing to show
        reader_.reset();
        target_ = QSize();
        return;
    }
    patches_[0].learnt = false; // its way back from the last frame is learnt at the end of the round
    shown_ = first_;
    while (frame_ != shownFrame) {
        step();
    }
}

void Animation::step() {
    const int next = (frame_ + 1) % frameCount_;
    Patch& patch = patches_[static_cast<std::size_t>(next)];
    if (target_.isEmpty()) { // not painted yet: the frames are made ready at the first paint
        frame_ = next;
        emit changed(QRegion(QRect(QPoint(0, 0), logicalSize_)));
        return;
    }
    if (!patch.learnt) {
        // Learnt in order: the reader stands at the frame before this one.
        QImage frame = next == 0 ? first_ : readScaled(&patch.delay);
        if (frame.isNull()) { // a frame that cannot be read repeats the one before
            frame = shown_;
            patch.delay = usableDelay(patch.delay);
        }
        patch.rects = changedRects(shown_, frame);
        keepPixels(pixelsOf(frame, patch.rects), patch.colours, patch.indices);
        patch.learnt = true;
        shown_ = frame;
        if (next == 0) { // the round is complete: every frame is known
            first_ = QImage();
            reader_.reset();
        }
    } else {
        copyInto(shown_, patch.rects, patch.colours, patch.indices);
    }
    frame_ = next;
    if (!patch.rects.empty()) {
        emit changed(toLogical(patch.rects));
    }
}

std::size_t Animation::keptBytes() const {
    std::size_t bytes = 0;
    for (const Patch& p : patches_) {
        bytes += p.colours.capacity() * sizeof(quint32) + p.indices.capacity() + p.rects.capacity() * sizeof(QRect);
    }
    return bytes;
}

QRegion Animation::toLogical(const std::vector<QRect>& rects) const {
    QRegion region;
    for (const QRect& r : rects) {
        const QRectF logical(r.x() / ratio_ + offset_.x(), r.y() / ratio_ + offset_.y(), r.width() / ratio_,
                             r.height() / ratio_);
        region += logical.toAlignedRect();
    }
    return region;
}

void Animation::paint(QPainter& painter, QSizeF logical, const QRegion& region) {
    if (!isValid()) {
        return;
    }
    const QTransform toScreen = painter.deviceTransform();
    if (toScreen.type() > QTransform::TxScale || toScreen.m11() <= 0 || toScreen.m22() <= 0) {
        // Turned or mirrored: the frames at the file's own pixels, transformed as they are drawn.
        const QSize filePixels = (logical * fileRatio_).toSize();
        if (target_ != filePixels || ratio_ != fileRatio_) {
            prepare(filePixels, fileRatio_);
        }
        offset_ = QPointF();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), logical), shown_);
        return;
    }
    // Drawn from a whole screen pixel, as the still pictures are.
    const ScreenPlacement place = placeOnScreen(toScreen, logical);
    const qreal ratio = place.ratio;
    if (place.pixels != target_ || !qFuzzyCompare(ratio, ratio_)) {
        prepare(place.pixels, ratio);
        if (shown_.isNull()) {
            return;
        }
    }
    offset_ = place.offset;
    // Copied in short strips, one rectangle of the region at a time: Qt hands a copy of 96 rows
    // or more to other threads and waits for them, which costs more than the copy itself.
    const QRect frame(QPoint(0, 0), shown_.size());
    for (const QRect& r : region) {
        const QRect pixels =
            QRectF((r.x() - offset_.x()) * ratio, (r.y() - offset_.y()) * ratio, r.width() * ratio, r.height() * ratio)
                .toAlignedRect()
                .intersected(frame);
        for (int top = pixels.top(); top <= pixels.bottom(); top += StripRows) {
            const QRect strip(pixels.left(), top, pixels.width(), std::min(StripRows, pixels.bottom() + 1 - top));
            painter.drawImage(QPointF(offset_.x() + strip.x() / ratio, offset_.y() + strip.y() / ratio), shown_, strip);
        }
    }
}

} // namespace ui
