// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the game's stack: the least a program of the same libraries does to show and
// play what the game's menu shows and plays, so that the benchmark can tell the game's own cost
// from the cost of Qt Widgets, X and OpenAL Soft themselves.
//
//   bench_floor [--scale F] [--maximised] [--no-sound] [--no-window] [--library FILE]
//
// A full-screen black Qt Widgets window (maximised beneath, as the game's; --maximised: only
// maximised) repaints the menu's three animated
// pictures at 20 frames a second on one coarse 50 ms clock, the wake-up that also carries a
// 20 Hz tick (the slideshow's): the banner (400 x 100 design pixels) changes about 5 500
// screen pixels a frame, the static (135 x 120) and its strip (380 x 23) change whole while
// they show, 29 ticks in every 100, and a still picture stands in their place the rest of the
// time. The sizes are the design sizes times --scale (default 1, as the game's scale factor;
// the benchmark passes the game's). Meanwhile OpenAL Soft (ALSOFT_DRIVERS=null gives its null
// device) plays the menu music (cue 10) of FILE (default snd.sdl in the working folder) from
// the file, as the game does: four half-second buffers refilled by a 500 ms timer, the context
// without effect sends or output limiter, and the mixer period the game offers OpenAL
// (sound/MixerPeriod.h, the game's own code: not when ALSOFT_CONF is set already or OpenAL's
// configuration sets a period).
// --no-sound and --no-window leave one half out.
#include "core/SoundBuild.h"
#include "core/SoundCues.h"
#include "core/SoundLibrary.h"
#include "sound/DGCSound.h"
#include "sound/MixerPeriod.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int FrameMs = 50;
constexpr int Tile = 16;

// One animated rectangle: its frames made once, and the tiles each step repaints.
struct Rect {
    QRect place;                // screen pixels in the window
    std::vector<QImage> frames; // each as big as the rectangle
    int frame = 0;
};

QImage noise(QSize size, quint32 seed) {
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const quint32 v = random.bounded(256u);
            row[x] = 0xff000000u | v << 16 | v << 8 | v;
        }
    }
    return image;
}

class FloorWindow : public QWidget {
  public:
    explicit FloorWindow(double scale) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAutoFillBackground(false);
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        const auto px = [scale](double v) { return static_cast<int>(std::lround(v * scale)); };
        banner_.place = QRect(px(312), px(40), px(400), px(100));
        static_.place = QRect(px(197), px(297), px(135), px(120));
        strip_.place = QRect(px(82), px(434), px(380), px(23));
        // The banner: two pictures that differ everywhere; each frame takes about 5 500 pixels
        // (22 tiles of 16 x 16) from the other one, at a place that moves along the banner.
        banner_.frames = {noise(banner_.place.size(), 1), noise(banner_.place.size(), 2)};
        for (int i = 0; i < 10; ++i) {
            static_.frames.push_back(noise(static_.place.size(), 10 + static_cast<quint32>(i)));
            strip_.frames.push_back(noise(strip_.place.size(), 20 + static_cast<quint32>(i)));
        }
        still_ = noise(static_.place.size(), 99);
    }

    // Positions the rectangles in the middle of the window, as the game centres its menu.
    void place(double scale) {
        const QPoint origin((width() - static_cast<int>(std::lround(1024 * scale))) / 2,
                            (height() - static_cast<int>(std::lround(768 * scale))) / 2);
        for (Rect* r : {&banner_, &static_, &strip_}) {
            r->place.translate(origin - origin_);
        }
        origin_ = origin;
    }

    // One wake-up of the clock: the slideshow's tick and a step of every animation shown.
    void tick() {
        tick_ = tick_ >= 100 ? 1 : tick_ + 1;
        const bool staticShows = tick_ < 30;
        if (staticShows != staticShown_) {
            staticShown_ = staticShows;
            update(static_.place);
            update(strip_.place);
        } else if (staticShows) {
            for (Rect* r : {&static_, &strip_}) {
                r->frame = (r->frame + 1) % static_cast<int>(r->frames.size());
                update(r->place);
            }
        }
        banner_.frame ^= 1;
        ++bannerStep_;
        const int columns = banner_.place.width() / Tile;
        const int rows = banner_.place.height() / Tile;
        for (int i = 0; i < 22; ++i) {
            const int n = (bannerStep_ * 7 + i) % (columns * rows);
            const QRect tile(banner_.place.topLeft() + QPoint(n % columns * Tile, n / columns * Tile), QSize(Tile, Tile));
            update(tile);
        }
    }

  protected:
    void resizeEvent(QResizeEvent*) override { place(scale_); }

    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        const QRegion dirty = event->region();
        for (const QRect& r : dirty - QRegion(banner_.place) - QRegion(static_.place) - QRegion(strip_.place)) {
            p.fillRect(r, Qt::black);
        }
        for (const QRect& r : dirty) {
            const QRect b = r.intersected(banner_.place);
            if (!b.isEmpty()) {
                p.drawImage(b.topLeft(), banner_.frames[static_cast<std::size_t>(banner_.frame)],
                            b.translated(-banner_.place.topLeft()));
            }
            for (Rect* a : {&static_, &strip_}) {
                const QRect s = r.intersected(a->place);
                if (s.isEmpty()) {
                    continue;
                }
                if (staticShown_) {
                    p.drawImage(s.topLeft(), a->frames[static_cast<std::size_t>(a->frame)], s.translated(-a->place.topLeft()));
                } else if (a == &static_) {
                    p.drawImage(s.topLeft(), still_, s.translated(-a->place.topLeft()));
                } else {
                    p.fillRect(s, Qt::black);
                }
            }
        }
    }

  public:
    double scale_ = 1.0;

  private:
    Rect banner_, static_, strip_;
    QImage still_;
    QPoint origin_;
    int bannerStep_ = 0;
    int tick_ = 1;
    bool staticShown_ = true;
};

// The menu music, played from its file through four half-second buffers.
class Music {
  public:
    bool open(const std::string& library) {
        try {
            core::SoundLibraryFile file(library);
            std::vector<core::LibrarySound> sounds = file.read(sound::DGCSoundLib::DefaultStreamAbove);
            if (sounds.size() <= static_cast<std::size_t>(core::CueMenuMusic)) {
                return false;
            }
            sound_ = std::move(sounds[static_cast<std::size_t>(core::CueMenuMusic)]);
            core::checkSoundFormat(sound_);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench_floor: %s\n", e.what());
            return false;
        }
        // The game's period, offered as the game offers it.
        const int periodConfig = sound::offerMixerPeriod();
        device_ = alcOpenDevice(nullptr);
        sound::withdrawMixerPeriod(periodConfig);
        if (device_ == nullptr) {
            return false;
        }
        const ALCint attributes[] = {ALC_FREQUENCY, 44100, ALC_MAX_AUXILIARY_SENDS, 0, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
        context_ = alcCreateContext(device_, attributes);
        if (context_ == nullptr || alcMakeContextCurrent(context_) == ALC_FALSE) {
            return false;
        }
        alGenSources(1, &source_);
        alGenSources(1, &idle_);
        alGenBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
        pieceFrames_ = sound_.Format.nSamplesPerSec / 2;
        frames_ = sound_.sampleBytes() / sound_.Format.nBlockAlign;
        in_.resize(pieceFrames_ * sound_.Format.nBlockAlign);
        out_.resize(pieceFrames_ * 2u * (sound_.Format.wBitsPerSample / 8u));
        for (ALuint b : buffers_) {
            queue(b);
        }
        alSourcePlay(source_);
        return true;
    }

    // Takes the played pieces off and queues the next ones (from the start after the end).
    void refill() {
        ALint processed = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0) {
            ALuint b = 0;
            alSourceUnqueueBuffers(source_, 1, &b);
            queue(b);
        }
        ALint state = AL_PLAYING;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            alSourcePlay(source_);
        }
    }

    // What the slideshow's tick asks of the sound: another cue stopped, whether or not it plays.
    void stopOther() const { alSourceStop(idle_); }

  private:
    void queue(ALuint buffer) {
        if (next_ >= frames_) {
            next_ = 0;
        }
        const std::size_t frameBytes = sound_.Format.nBlockAlign;
        const std::size_t want = std::min(pieceFrames_, frames_ - next_);
        const std::size_t got = sound_.File->readAt(sound_.FileOffset + next_ * frameBytes, in_.data(), want * frameBytes) / frameBytes;
        core::writeStereoFrames(sound_, in_.data(), got, out_.data());
        alBufferData(buffer, sound_.Format.wBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16, out_.data(),
                     static_cast<ALsizei>(got * 2u * (sound_.Format.wBitsPerSample / 8u)),
                     static_cast<ALsizei>(sound_.Format.nSamplesPerSec));
        alSourceQueueBuffers(source_, 1, &buffer);
        next_ += got > 0 ? got : frames_;
    }

    core::LibrarySound sound_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    ALuint source_ = 0;
    ALuint idle_ = 0;
    std::array<ALuint, 4> buffers_{};
    std::size_t pieceFrames_ = 0;
    std::size_t frames_ = 0;
    std::size_t next_ = 0;
    std::vector<std::uint8_t> in_, out_;
};

} // namespace

int main(int argc, char** argv) {
    double scale = 1.0;
    bool fullScreen = true;
    bool sound = true;
    bool window = true;
    std::string library = "snd.sdl";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--scale" && i + 1 < argc) {
            scale = std::atof(argv[++i]);
        } else if (arg == "--library" && i + 1 < argc) {
            library = argv[++i];
        } else if (arg == "--maximised") {
            fullScreen = false;
        } else if (arg == "--no-sound") {
            sound = false;
        } else if (arg == "--no-window") {
            window = false;
        } else {
            std::fprintf(stderr, "usage: bench_floor [--scale F] [--maximised] [--no-sound] [--no-window] [--library FILE]\n");
            return 2;
        }
    }
    if (scale <= 0) {
        scale = 1.0;
    }
    QApplication app(argc, argv);
    Music music;
    if (sound && !music.open(library)) {
        std::fprintf(stderr, "bench_floor: the menu music of %s cannot be played\n", library.c_str());
        return 1;
    }
    std::unique_ptr<FloorWindow> shown;
    if (window) {
        shown = std::make_unique<FloorWindow>(scale);
        shown->scale_ = scale;
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::black);
        shown->setPalette(palette);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            shown->setGeometry(screen->geometry());
        }
        shown->setWindowState(fullScreen ? Qt::WindowFullScreen | Qt::WindowMaximized : Qt::WindowMaximized);
        shown->show();
    }
    QTimer clock; // coarse, as the game's animation clock
    QObject::connect(&clock, &QTimer::timeout, [&] {
        if (sound) {
            music.stopOther();
        }
        if (shown) {
            shown->tick();
        }
    });
    clock.start(FrameMs);
    QTimer pump;
    if (sound) {
        QObject::connect(&pump, &QTimer::timeout, [&] { music.refill(); });
        pump.start(500);
    }
    return app.exec();
}
