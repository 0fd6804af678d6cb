// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An animated picture (a looping GIF) kept ready for the screen.
//
// The frames are smooth-scaled once to the screen pixels they are drawn on, as still pictures
// are, and kept as the first frame plus, for every frame, only the small squares in which it
// differs from the frame before it: the banner's 40 frames, which change a few hundred pixels
// each, take little more than two frames of memory, and each step repaints only those squares. The frames are learnt during the first
// round, one at a time as they come due. Every animation of the program steps on one shared
// clock, so frames that are due together are painted and sent to the screen together.

#include "ui/SharedClock.h"

#include <QImage>
#include <QImageReader>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

namespace ui {

class Animation : public QObject, private SharedClock::Client {
    Q_OBJECT
  public:
    // The animation in a picture file (a resource path; "@2x" and "@3x" files hold that many
    // pixels per logical pixel). It does not run until started.
    explicit Animation(const QString& fileName);
    ~Animation() override;

    bool isValid() const { return frameCount_ > 0; }
    int frameCount() const { return frameCount_; }
    int currentFrameNumber() const { return frame_; }
    // The frames' size in logical pixels, and whether they have transparent pixels.
    QSize frameSize() const { return logicalSize_; }
    bool hasAlphaChannel() const { return hasAlpha_; }

    // Runs or pauses the animation on the shared clock (ui::SharedClock); a paused one keeps
    // its frame.
    void setPaused(bool paused);
    // Shows the next frame (after the last, the first again).
    void jumpToNextFrame();

    // A frame as the file holds it (decoded again; for checks).
    QImage frameImage(int number) const;
    QImage currentImage() const { return frameImage(frame_); }

    // Paints the part of the current frame that lies in a region (logical pixels) of a
    // picture of this logical size, placed at the painter's origin; the painter's transform
    // tells the screen pixels.
    void paint(QPainter& painter, QSizeF logical, const QRegion& region);

    // The bytes the learnt changes of the frames take (for checks).
    std::size_t keptBytes() const;

    // The frame delay of the frame shown, in milliseconds.
    int currentDelay() const;
    // Steps the animation by this many milliseconds of the clock.
    void advance(int milliseconds);

  signals:
    // These logical pixels of the picture changed.
    void changed(const QRegion& logical);

  private:
    int tickInterval() const override { return running_ ? currentDelay() : 0; }
    void clockTick(int milliseconds) override { advance(milliseconds); }

    // What a frame changes from the one before: rectangles in the screen pixels of the
    // prepared frames, and their pixels, row after row, one rectangle after the other: the
    // colours themselves, or (with indices) one index a pixel into the colours.
    struct Patch {
        std::vector<QRect> rects;
        std::vector<quint32> colours;
        std::vector<quint8> indices;
        int delay = 0;
        bool learnt = false;
    };

    // Opens the file from its first frame; false when it cannot be read.
    bool openReader();
    // The next frame from the file, as the screen shows it.
    QImage readScaled(int* delay);
    // Makes the frames ready for screen pixels of this size and ratio, up to the frame shown.
    void prepare(QSize target, qreal ratio);
    void step();
    QRegion toLogical(const std::vector<QRect>& rects) const;
    QImage scaledForScreen(const QImage& frame) const;

    QString fileName_;
    qreal fileRatio_ = 1.0;
    QSize logicalSize_;
    bool hasAlpha_ = false;
    int frameCount_ = 0;
    int frame_ = 0;
    int elapsed_ = 0;
    bool running_ = false;

    // Prepared for these screen pixels (empty: not yet).
    QSize target_;
    qreal ratio_ = 0.0;
    QPointF offset_; // where the frames were last drawn, in logical pixels from the origin
    QImage shown_;   // the current frame, as drawn
    QImage first_;   // the first frame, until the last one's way back to it is learnt
    std::vector<Patch> patches_;
    std::unique_ptr<QImageReader> reader_; // while frames are still to be learnt
    int readerFrame_ = -1;                 // the frame the reader read last
};

} // namespace ui
