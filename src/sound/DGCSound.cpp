// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/DGCSound.h"

#include "core/Error.h"
#include "core/SoundBuild.h"
#include "sound/BuiltinLibrary.h"
#include "sound/MixerPeriod.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace sound {

// ---- Library ----------------------------------------------------------------------------------

DGCSoundLib::DGCSoundLib() {
    const std::span<const unsigned char> builtin = builtinLibraryBytes();
    sounds_ = core::parseSoundLibrary(std::vector<std::uint8_t>(builtin.begin(), builtin.end()));
}

void DGCSoundLib::LoadFromFile(const std::string& name) {
    const std::string fileName = name; // may be fileName_ itself, which is cleared next
    fileName_.clear();
    // Opening comes first: a file that cannot be opened leaves the sounds untouched.
    core::SoundLibraryFile file(fileName);
    std::vector<core::LibrarySound>().swap(sounds_); // the old samples go before the new arrive
    unlisted_ = 0;
    unlistedError_.reset();
    samplesReleased_ = false;
    core::LibraryReading how;
    how.leaveInFileAbove = streamAbove_;
    how.kept = played_;
    core::LibraryContent content = file.read(how);
    sounds_ = std::move(content.sounds);
    unlisted_ = content.unlisted;
    unlistedError_ = std::move(content.unlistedError);
    fileName_ = fileName;
}

std::vector<core::LibrarySound> DGCSoundLib::handOverSounds() {
    if (fileName_.empty()) {
        return sounds_;
    }
    if (samplesReleased_) {
        LoadFromFile(fileName_);
    }
    std::vector<core::LibrarySound> out(sounds_.size());
    for (std::size_t i = 0; i < sounds_.size(); ++i) {
        core::LibrarySound& record = sounds_[i];
        out[i] = record.recordOnly();
        out[i].Data = std::move(record.Data);
        std::vector<std::uint8_t>().swap(record.Data);
        record.File.reset();
    }
    samplesReleased_ = true;
    return out;
}

// ---- Player -----------------------------------------------------------------------------------

const char* const DGCAudio::SilentNotice =
    "Teskra Earth: no sound device could be opened; playing without sound";

// A sound that plays from its file: a queue of a few pieces of half a second, read, scaled and
// handed to the device as the queue runs down. The source plays the queue as one sound; its play
// position counts from the first piece still queued, `done` frames into the sound.
struct DGCAudio::Stream {
    static constexpr std::size_t Buffers = 4;

    core::LibrarySound sound;               // format, pan, volume and where the samples lie
    std::array<ALuint, Buffers> buffers{};  // all of its buffers
    std::array<ALuint, Buffers> freeList{}; // those not queued: freeList[0 .. freeCount)
    std::size_t frames = 0;                 // of the whole sound
    std::size_t end = 0;  // where it ends: `frames`, or earlier where the file was cut short
    std::size_t next = 0; // the next frame to read
    std::size_t done = 0; // frames of the pieces taken off the queue
    std::size_t pieceFrames = 0;
    std::array<std::size_t, Buffers> queued{}; // frames of each queued piece, oldest first
    std::size_t queuedCount = 0;
    std::size_t freeCount = 0;
    bool playing = false;  // started and not stopped: a source whose queue ran dry goes on
    std::size_t heard = 0; // the position at the last look (a refill, a cue)
    ALenum format = AL_FORMAT_STEREO16;
    std::vector<std::uint8_t> in;  // a piece as read
    std::vector<std::uint8_t> out; // a piece as the device gets it

    // Takes over the sound's place in its file and queues its first pieces on the source.
    void take(core::LibrarySound& from, std::size_t soundFrames, ALuint source);
    // Empties the queue and fills it again from the beginning; the source stands at its start.
    void rewind(ALuint source) noexcept { seek(source, 0); }
    // The same from a frame of the sound on: the source stands there.
    void seek(ALuint source, std::size_t frame) noexcept;
    // Takes the pieces played off the queue and queues new ones; a sound that played out stands
    // at its beginning again, and one whose queue ran dry while it played goes on.
    void service(ALuint source) noexcept;
    bool playsNow(ALuint source) const;
    ALint position(ALuint source) const;

  private:
    void fill(ALuint source) noexcept;
    // Takes that many of the oldest pieces, played, off the queue.
    void takeOff(ALuint source, std::size_t pieces) noexcept;
};

struct DGCAudio::Playable {
    ALuint buffer = 0; // 0: the sound could not be built and plays nothing (or plays from its file)
    ALuint source = 0;
    ALint frames = 0;
    ALint rate = 1;
    std::unique_ptr<Stream> stream;
};

namespace {

// Writing straight into the device's buffer (OpenAL Soft's map-buffer extension, still marked
// experimental in 1.19) saves a copy of every sound whose pan or volume is set.
#ifndef AL_MAP_WRITE_BIT_SOFT
#define AL_MAP_READ_BIT_SOFT 0x00000001
#define AL_MAP_WRITE_BIT_SOFT 0x00000002
#endif
using BufferStorageFn = void(AL_APIENTRY*)(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei, ALuint);
using MapBufferFn = void*(AL_APIENTRY*)(ALuint, ALsizei, ALsizei, ALuint);
using UnmapBufferFn = void(AL_APIENTRY*)(ALuint);

} // namespace

struct DGCAudio::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr; // loopback only
    LPALCDEVICEPAUSESOFT pause = nullptr;           // when the device can rest
    LPALCDEVICERESUMESOFT resume = nullptr;
    bool resting = false;
    bool directChannels = false;
    bool disconnect = false; // it can tell whether it is still connected
    BufferStorageFn bufferStorage = nullptr;
    MapBufferFn mapBuffer = nullptr;
    UnmapBufferFn unmapBuffer = nullptr;
};

namespace {

// The output format the game asks for: PCM, 2 channels, 44 100 Hz, 16 bits.
constexpr ALCint OutputRate = 44100;

// After the last sound ends, the device rests once this much longer has passed.
constexpr int RestDelayMs = 250;

// A sound played from its file is queued in pieces of half a second, four at a time. The timer
// that refills the queue on a real device runs twice a second (five times cost 0.05 % of a core
// more while the music plays), so the event loop would have to stand still for more than a
// second for the sound to run dry (and then it goes on at the next refill).
constexpr int StreamPiecesPerSecond = 2;
constexpr int PumpIntervalMs = 500;
// How often a lost device is tried again: sound returns within this of the server's return.
constexpr int ReopenIntervalMs = 500;

// The loopback device mixes at most this many frames between two refills (a multiple of the
// mixer's own step of 2048 frames, so the mix is cut where it would be anyway).
constexpr int RenderStep = 4096;

// Opens the device and its context; nullptr when there is none to be had.
ALCdevice* openOutputDevice(const SoundDevice& choice, LPALCRENDERSAMPLESSOFT& renderSamples) {
    if (choice.kind != SoundDevice::Kind::Loopback) {
        return alcOpenDevice(choice.kind == SoundDevice::Kind::Named ? choice.name.c_str() : nullptr);
    }
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
        return nullptr;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoopback == nullptr || renderSamples == nullptr) {
        return nullptr;
    }
    return openLoopback(nullptr);
}

void findExtensions(ALCdevice* device, auto& d) {
    if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device") == ALC_TRUE) {
        d.pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
        d.resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
        if (d.pause == nullptr || d.resume == nullptr) {
            d.pause = nullptr;
            d.resume = nullptr;
        }
    }
    d.disconnect = alcIsExtensionPresent(device, "ALC_EXT_disconnect") == ALC_TRUE;
    d.directChannels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
    if (alIsExtensionPresent("AL_SOFT_map_buffer") == AL_TRUE ||
        alIsExtensionPresent("AL_SOFTX_map_buffer") == AL_TRUE) {
        d.bufferStorage = reinterpret_cast<BufferStorageFn>(alGetProcAddress("alBufferStorageSOFT"));
        d.mapBuffer = reinterpret_cast<MapBufferFn>(alGetProcAddress("alMapBufferSOFT"));
        d.unmapBuffer = reinterpret_cast<UnmapBufferFn>(alGetProcAddress("alUnmapBufferSOFT"));
        if (d.bufferStorage == nullptr || d.mapBuffer == nullptr || d.unmapBuffer == nullptr) {
            d.bufferStorage = nullptr;
            d.mapBuffer = nullptr;
            d.unmapBuffer = nullptr;
        }
    }
}

ALint sourceState(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

} // namespace

// ---- Sounds played from their file ----------------------------------------------------------------

void DGCAudio::Stream::take(core::LibrarySound& from, std::size_t soundFrames, ALuint source) {
    frames = soundFrames;
    pieceFrames = std::max<std::size_t>(1, from.Format.nSamplesPerSec / StreamPiecesPerSecond);
    format = from.Format.wBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    in.resize(pieceFrames * from.Format.nBlockAlign);
    out.resize(pieceFrames * 2u * (from.Format.wBitsPerSample / 8u));
    sound = std::move(from); // its record and its place in the file; the samples stay there
    rewind(source);
}

void DGCAudio::Stream::seek(ALuint source, std::size_t frame) noexcept {
    alSourceRewind(source);
    alSourcei(source, AL_BUFFER, 0); // takes every piece off the queue
    playing = false;
    freeList = buffers;
    freeCount = Buffers;
    queuedCount = 0;
    end = frames;
    next = std::min(frame, end);
    done = next;
    heard = next;
    fill(source);
}

void DGCAudio::Stream::fill(ALuint source) noexcept {
    const std::size_t frameBytes = sound.Format.nBlockAlign;
    const std::size_t outFrameBytes = 2u * (sound.Format.wBitsPerSample / 8u);
    while (freeCount > 0 && next < end) {
        const std::size_t want = std::min(pieceFrames, end - next);
        const std::size_t got =
            sound.File->readAt(sound.FileOffset + next * frameBytes, in.data(), want * frameBytes) /
            frameBytes;
        if (got < want) {
            end = next + got; // the file was cut short: the sound ends where its samples do
        }
        if (got == 0) {
            break;
        }
        core::writeStereoFrames(sound, in.data(), got, out.data());
        const ALuint buffer = freeList[freeCount - 1];
        alGetError();
        alBufferData(buffer, format, out.data(), static_cast<ALsizei>(got * outFrameBytes),
                     static_cast<ALsizei>(sound.Format.nSamplesPerSec));
        alSourceQueueBuffers(source, 1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            end = next; // the device takes no more: the sound ends with what it has
            break;
        }
        --freeCount;
        queued[queuedCount++] = got;
        next += got;
    }
}

void DGCAudio::Stream::takeOff(ALuint source, std::size_t pieces) noexcept {
    for (std::size_t i = 0; i < pieces && queuedCount > 0; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        done += queued[0];
        std::copy(queued.begin() + 1, queued.begin() + static_cast<std::ptrdiff_t>(queuedCount),
                  queued.begin());
        --queuedCount;
        freeList[freeCount++] = buffer;
    }
}

void DGCAudio::Stream::service(ALuint source) noexcept {
    const ALint state = sourceState(source);
    if ((state == AL_STOPPED || (state == AL_INITIAL && queuedCount == 0)) && next >= end) {
        rewind(source); // played out: it starts from its beginning next time, as a sound in memory does
        return;
    }
    // A stopped source has played all it holds: its queue ran dry before this refill. It is
    // rewound, so that it starts again from the first piece queued next.
    const bool ranDry = state == AL_STOPPED;
    if (ranDry) {
        takeOff(source, queuedCount);
        alSourceRewind(source);
    } else {
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        takeOff(source, static_cast<std::size_t>(std::max<ALint>(processed, 0)));
    }
    const std::size_t played = queuedCount; // still queued before this refill
    fill(source);
    if (!ranDry && sourceState(source) == AL_STOPPED) {
        // It ran dry while this refilled it: what was queued before has played, the new pieces
        // have not. They go on the queue again, from the start.
        std::array<ALuint, Buffers> ids{};
        const std::size_t all = queuedCount;
        alSourceUnqueueBuffers(source, static_cast<ALsizei>(all), ids.data());
        for (std::size_t i = 0; i < played; ++i) {
            done += queued[i];
            freeList[freeCount++] = ids[i];
        }
        std::copy(queued.begin() + static_cast<std::ptrdiff_t>(played),
                  queued.begin() + static_cast<std::ptrdiff_t>(all), queued.begin());
        queuedCount = all - played;
        alSourceRewind(source);
        alSourceQueueBuffers(source, static_cast<ALsizei>(queuedCount), ids.data() + played);
    }
    if (playing && queuedCount > 0 && sourceState(source) != AL_PLAYING && sourceState(source) != AL_PAUSED) {
        alSourcePlay(source); // a sound whose queue ran dry goes on
    }
    heard = static_cast<std::size_t>(position(source));
}

bool DGCAudio::Stream::playsNow(ALuint source) const {
    const ALint state = sourceState(source);
    return state == AL_PLAYING || (state == AL_STOPPED && playing && next < end);
}

ALint DGCAudio::Stream::position(ALuint source) const {
    const ALint state = sourceState(source);
    if (state == AL_STOPPED) {
        return next < end ? static_cast<ALint>(next) : 0; // ran dry there, or played out
    }
    ALint offset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    return static_cast<ALint>(done) + offset;
}

DGCAudio::DGCAudio(SoundDevice device) {
    openDevice(std::move(device));
}

DGCAudio::DGCAudio(DGCSoundLib& library, SoundDevice device) {
    openDevice(std::move(device));
    setSoundLibrary(library);
}

DGCAudio::~DGCAudio() {
    closeDevice();
}

void DGCAudio::openDevice(SoundDevice choice) {
    closeDevice();
    lost_ = false;
    resume_.clear();
    if (reopenTimer_ != nullptr) {
        reopenTimer_->stop();
    }
    choice_ = std::move(choice);
    if (!openOutput(choice_)) {
        std::fprintf(stderr, "%s\n", SilentNotice);
        std::fflush(stderr);
    }
    if (library_ != nullptr) {
        setSoundLibrary(*library_);
    }
}

bool DGCAudio::openOutput(const SoundDevice& choice) {
    const int periodConfig = choice.kind != SoundDevice::Kind::Loopback ? offerMixerPeriod() : -1;
    if (choice.kind != SoundDevice::Kind::Loopback) {
        // How the desktop's mixer names the game: libpulse puts these in the client's properties
        // when OpenAL's sound-server back end connects (its own name would be the program's
        // file name), and the server gives them to the game's stream. Values set outside the
        // game stay.
        ::setenv("PULSE_PROP_OVERRIDE_application.name", "Teskra Earth", 0);
        ::setenv("PULSE_PROP_OVERRIDE_application.icon_name", "org.teskra.TeskraEarth", 0);
        ::setenv("PULSE_PROP_OVERRIDE_media.role", "game", 0);
    }
    auto device = std::make_unique<Device>();
    device->device = openOutputDevice(choice, device->renderSamples);
    withdrawMixerPeriod(periodConfig);
    if (device->device != nullptr) {
        // The game uses no effects: without effect sends, each of OpenAL's voices is smaller
        // (0.75 MiB less for the 256 a context holds) and the mix is the same.
        // No output limiter: the game's loudest overlaps peak 1.2 dB below full scale, where
        // the limiter never acts; it only delays the output by its millisecond of look-ahead
        // and takes about a third of the mixer's time (a log and an exp for every frame).
        const ALCint limiter = alcIsExtensionPresent(device->device, "ALC_SOFT_output_limiter") == ALC_TRUE
                                   ? ALC_OUTPUT_LIMITER_SOFT
                                   : 0;
        const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                             ALC_STEREO_SOFT,
                                             ALC_FORMAT_TYPE_SOFT,
                                             ALC_SHORT_SOFT,
                                             ALC_FREQUENCY,
                                             OutputRate,
                                             ALC_MAX_AUXILIARY_SENDS,
                                             0,
                                             limiter,
                                             ALC_FALSE,
                                             0};
        // A real device takes the rate as a wish; if it ignores it, the sounds still play.
        const ALCint deviceAttributes[] = {ALC_FREQUENCY, OutputRate, ALC_MAX_AUXILIARY_SENDS, 0, limiter,
                                           ALC_FALSE,     0};
        device->context =
            alcCreateContext(device->device, choice.kind == SoundDevice::Kind::Loopback ? loopbackAttributes
                                                                                        : deviceAttributes);
        if (device->context == nullptr) {
            alcCloseDevice(device->device);
            device->device = nullptr;
        }
    }
    if (device->device == nullptr) {
        return false;
    }
    device_ = std::move(device);
    makeCurrent();
    findExtensions(device_->device, *device_);
    // OpenAL's wave writer records the output as a time line: a rest would cut the silences
    // out of the recording (and 1.19's writer then writes its header over the samples).
    // The full name of an open device (the plain one says only "OpenAL Soft").
    const ALCchar* name = alcIsExtensionPresent(device_->device, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE
                              ? alcGetString(device_->device, ALC_ALL_DEVICES_SPECIFIER)
                              : alcGetString(device_->device, ALC_DEVICE_SPECIFIER);
    restingAllowed_ = name == nullptr || std::string_view(name) != "Wave File Writer";
    // The timers live as long as the player (a lost device is closed from inside the pump's
    // tick); each acts only where its device needs it.
    if (QCoreApplication::instance() != nullptr && restTimer_ == nullptr) {
        restTimer_ = std::make_unique<QTimer>();
        restTimer_->setSingleShot(true);
        QObject::connect(restTimer_.get(), &QTimer::timeout, [this] { restIfIdle(); });
        pumpTimer_ = std::make_unique<QTimer>();
        pumpTimer_->setInterval(PumpIntervalMs);
        QObject::connect(pumpTimer_.get(), &QTimer::timeout, [this] {
            checkConnected();
            serviceStreams();
            const bool anyPlays = std::any_of(playables_.begin(), playables_.end(), [](const Playable& p) {
                return p.stream != nullptr && p.stream->playsNow(p.source);
            });
            if (!anyPlays) {
                pumpTimer_->stop();
            }
        });
    }
    return true;
}

void DGCAudio::closeLostDevice() {
    if (lostDevice_ == nullptr) {
        return;
    }
    alcMakeContextCurrent(lostDevice_->context);
    for (const Playable& p : lostPlayables_) {
        if (p.buffer != 0) {
            alDeleteBuffers(1, &p.buffer);
        }
    }
    lostPlayables_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(lostDevice_->context);
    alcCloseDevice(lostDevice_->device);
    lostDevice_.reset();
    makeCurrent();
}

void DGCAudio::closeDevice() {
    closeLostDevice();
    discardPlayables();
    if (restTimer_ != nullptr) {
        restTimer_->stop();
        pumpTimer_->stop();
    }
    if (device_ == nullptr) {
        return;
    }
    if (alcGetCurrentContext() == device_->context) {
        alcMakeContextCurrent(nullptr);
    }
    alcDestroyContext(device_->context);
    alcCloseDevice(device_->device);
    device_.reset();
}

// ---- A device that went away ----------------------------------------------------------------------

const char* const DGCAudio::LostNotice = "Teskra Earth: the sound device went away; trying to open it again";
const char* const DGCAudio::BackNotice = "Teskra Earth: the sound device is back";

void DGCAudio::checkConnected() {
    if (device_ == nullptr) {
        return;
    }
    ALCint connected = ALC_TRUE;
    if (device_->disconnect) {
        alcGetIntegerv(device_->device, ALC_CONNECTED, 1, &connected);
    }
    if (connected != ALC_FALSE && !disconnectForTest_) {
        return;
    }
    disconnectForTest_ = false;
    // OpenAL has stopped every sound by now; the streams know where they stood at the last look.
    resume_.clear();
    makeCurrent();
    for (std::size_t i = 0; i < playables_.size(); ++i) {
        Playable& p = playables_[i];
        if (p.stream != nullptr) {
            resume_.push_back({i, p.stream->heard, p.stream->playing});
            alDeleteBuffers(static_cast<ALsizei>(Stream::Buffers), p.stream->buffers.data());
            p.stream.reset();
        }
        if (p.source != 0) {
            alSourceStop(p.source);
            alDeleteSources(1, &p.source);
            p.source = 0;
        }
    }
    // The buffers stay with the device that went away, to be copied to the next one.
    lostPlayables_ = std::move(playables_);
    playables_.clear();
    lostDevice_ = std::move(device_);
    if (restTimer_ != nullptr) {
        restTimer_->stop();
        pumpTimer_->stop();
    }
    lost_ = true;
    std::fprintf(stderr, "%s\n", LostNotice);
    std::fflush(stderr);
    if (reopenDevice()) {
        return;
    }
    if (QCoreApplication::instance() != nullptr) {
        if (reopenTimer_ == nullptr) {
            reopenTimer_ = std::make_unique<QTimer>();
            reopenTimer_->setInterval(ReopenIntervalMs);
            QObject::connect(reopenTimer_.get(), &QTimer::timeout, [this] { reopenDevice(); });
        }
        reopenTimer_->start();
    }
}

bool DGCAudio::reopenDevice() {
    if (!lost_) {
        return true;
    }
    if (awayForTest_ || !openOutput(choice_)) {
        return false; // still away: a failed open returns at once
    }
    lost_ = false;
    if (reopenTimer_ != nullptr) {
        reopenTimer_->stop();
    }
    try {
        // A copy: the build uses up what it is given (a stream takes its sound's record over,
        // and stereo samples without a mapped buffer are scaled where they lie), and the records
        // are kept for the next rebuild. Only records that hold samples make it cost.
        build(kept_, lostDevice_.get(), lostDevice_ != nullptr ? &lostPlayables_ : nullptr);
    } catch (const core::Error&) {
        // The player was shown this when the library was assigned; the sounds that could be
        // built are built again.
    }
    closeLostDevice();
    if (device_->mapBuffer != nullptr) {
        for (core::LibrarySound& record : kept_) {
            std::vector<std::uint8_t>().swap(record.Data); // this device can hand them back
        }
    }
    makeCurrent();
    for (const Resume& r : resume_) {
        if (r.cue < playables_.size() && playables_[r.cue].stream != nullptr) {
            const Playable& p = playables_[r.cue];
            p.stream->seek(p.source, r.frame);
            if (r.playing) {
                alSourcePlay(p.source);
                p.stream->playing = true;
                startPump();
            }
        }
    }
    resume_.clear();
    std::fprintf(stderr, "%s\n", BackNotice);
    std::fflush(stderr);
    return true;
}

void DGCAudio::makeCurrent() const {
    // Each player has its own context; the current one is process-wide in OpenAL.
    if (device_ != nullptr && alcGetCurrentContext() != device_->context) {
        alcMakeContextCurrent(device_->context);
    }
}

void DGCAudio::discardPlayables() {
    if (!playables_.empty()) {
        makeCurrent();
        for (const Playable& p : playables_) {
            if (p.source != 0) {
                alSourceStop(p.source);
                alDeleteSources(1, &p.source);
            }
            if (p.buffer != 0) {
                alDeleteBuffers(1, &p.buffer);
            }
            if (p.stream != nullptr) {
                alDeleteBuffers(static_cast<ALsizei>(Stream::Buffers), p.stream->buffers.data());
            }
        }
        playables_.clear();
    }
    built_ = 0;
}

namespace {

// Gives samples to a buffer; where the device allows it, the buffer can be read back, so that a
// device that went away can hand its sounds to the next without a copy kept meanwhile.
void storeBuffer(ALuint buffer, ALenum format, const void* data, ALsizei size, ALsizei rate, const auto& d) {
    if (d.bufferStorage != nullptr) {
        d.bufferStorage(buffer, format, data, size, rate, AL_MAP_READ_BIT_SOFT);
    } else {
        alBufferData(buffer, format, data, size, rate);
    }
}

// Fills a new buffer with the samples of `from`, a buffer of the device that went away (`old`),
// in the format of `sound`; deletes `from`. The new device's context is current before and after.
std::optional<core::Error> copyBuffer(ALuint buffer, const core::LibrarySound& sound, ALuint from,
                                      const auto& old, const auto& d) {
    alcMakeContextCurrent(old.context);
    ALint size = 0;
    alGetBufferi(from, AL_SIZE, &size);
    const void* samples = old.mapBuffer(from, 0, size, AL_MAP_READ_BIT_SOFT);
    alcMakeContextCurrent(d.context);
    alGetError();
    if (samples != nullptr && size > 0) {
        storeBuffer(buffer, sound.Format.wBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16,
                    samples, size, static_cast<ALsizei>(sound.Format.nSamplesPerSec), d);
    }
    const bool stored = samples != nullptr && size > 0 && alGetError() == AL_NO_ERROR;
    alcMakeContextCurrent(old.context);
    if (samples != nullptr) {
        old.unmapBuffer(from);
    }
    alDeleteBuffers(1, &from);
    alcMakeContextCurrent(d.context);
    return stored ? std::nullopt : std::optional<core::Error>(core::Error("DirectSoundSurface Lock Failed"));
}

// Fills a new buffer with the sound's 2-channel samples; the error text when it cannot. The
// samples are the player's own by now: they are scaled straight into the device's buffer where
// the device allows it, and otherwise where they lie (stereo) or into one new buffer (mono).
std::optional<core::Error> fillBuffer(ALuint buffer, core::LibrarySound& sound, const auto& d) {
    if (sound.inFile()) {
        return std::nullopt; // played from its file: nothing goes to the device now
    }
    const ALenum format = sound.Format.wBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    const std::size_t bytes = core::stereoBytes(sound);
    if (bytes > static_cast<std::size_t>(INT32_MAX)) {
        return core::Error("CreateSoundBuffer Failed");
    }
    const auto size = static_cast<ALsizei>(bytes);
    const auto rate = static_cast<ALsizei>(sound.Format.nSamplesPerSec);
    alGetError();
    if (core::playsAsStored(sound)) {
        storeBuffer(buffer, format, sound.Data.data(), size, rate, d);
    } else if (d.bufferStorage != nullptr) {
        d.bufferStorage(buffer, format, nullptr, size, rate, AL_MAP_WRITE_BIT_SOFT | AL_MAP_READ_BIT_SOFT);
        if (alGetError() != AL_NO_ERROR) {
            return core::Error("CreateSoundBuffer Failed");
        }
        void* to = d.mapBuffer(buffer, 0, size, AL_MAP_WRITE_BIT_SOFT);
        if (to == nullptr || alGetError() != AL_NO_ERROR) {
            return core::Error("DirectSoundSurface Lock Failed");
        }
        core::writeStereo(sound, static_cast<std::uint8_t*>(to));
        d.unmapBuffer(buffer);
    } else if (sound.Format.nChannels == 2) {
        core::writeStereo(sound, sound.Data.data());
        alBufferData(buffer, format, sound.Data.data(), size, rate);
    } else {
        const std::vector<std::uint8_t> samples = core::stereoSamples(sound);
        alBufferData(buffer, format, samples.data(), size, rate);
    }
    if (alGetError() != AL_NO_ERROR) {
        return core::Error("CreateSoundBuffer Failed");
    }
    return std::nullopt;
}

} // namespace

void DGCAudio::setSoundLibrary(DGCSoundLib& library) {
    library_ = &library;
    std::vector<core::LibrarySound> sounds = library.handOverSounds();
    // The records, for a rebuild on another device: the samples come back from this device's
    // buffers where it can hand them back, and are kept here only where it cannot, or while
    // the device is away (the buffers of the device that went away hold the sounds before).
    closeLostDevice();
    const bool keepSamples = lost_ || (device_ != nullptr && device_->mapBuffer == nullptr);
    kept_.clear();
    kept_.reserve(sounds.size());
    for (const core::LibrarySound& sound : sounds) {
        core::LibrarySound& record = kept_.emplace_back(sound.recordOnly());
        if (keepSamples) {
            record.Data = sound.Data;
        }
    }
    keptCount_ = static_cast<int>(library.count());
    keptError_ = library.unlistedError();
    resume_.clear();
    build(std::move(sounds));
}

void DGCAudio::build(std::vector<core::LibrarySound> sounds, Device* from,
                     std::vector<Playable>* fromPlayables) {
    discardPlayables();
    makeCurrent();
    std::optional<core::Error> firstError;
    if (device_ != nullptr) {
        playables_.resize(sounds.size());
    }
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        core::LibrarySound& sound = sounds[i];
        if (fromPlayables != nullptr && (*fromPlayables)[i].frames == 0) {
            continue; // not built before: it stays silent
        }
        std::optional<core::Error> error;
        try {
            if (fromPlayables == nullptr) {
                core::checkSoundFormat(sound); // a rebuild builds what passed before
            }
        } catch (const core::Error& e) {
            error = e;
        }
        if (!error && device_ != nullptr && !sound.PassedOver) {
            Playable p;
            if (sound.inFile()) {
                alGetError();
                // The same limit as a sound in memory has: the whole of it must fit a buffer.
                if (core::stereoBytes(sound) > static_cast<std::size_t>(INT32_MAX)) {
                    error = core::Error("CreateSoundBuffer Failed");
                }
            } else if (from != nullptr && from->mapBuffer != nullptr) {
                const ALuint old = (*fromPlayables)[i].buffer;
                (*fromPlayables)[i].buffer = 0;
                alGenBuffers(1, &p.buffer);
                error = copyBuffer(p.buffer, sound, old, *from, *device_);
            } else {
                alGenBuffers(1, &p.buffer);
                error = fillBuffer(p.buffer, sound, *device_);
            }
            if (!error) {
                alGenSources(1, &p.source);
                if (alGetError() != AL_NO_ERROR) {
                    p.source = 0;
                    error = core::Error("CreateSoundBuffer Failed");
                }
            }
            if (!error && sound.inFile()) {
                auto stream = std::make_unique<Stream>();
                alGetError();
                alGenBuffers(static_cast<ALsizei>(Stream::Buffers), stream->buffers.data());
                if (alGetError() != AL_NO_ERROR) {
                    stream.reset();
                    alDeleteSources(1, &p.source);
                    p.source = 0;
                    error = core::Error("CreateSoundBuffer Failed");
                } else {
                    p.stream = std::move(stream);
                }
            }
            if (error) {
                if (p.buffer != 0) {
                    alDeleteBuffers(1, &p.buffer);
                }
            } else {
                p.frames =
                    fromPlayables != nullptr
                        ? (*fromPlayables)[i].frames
                        : static_cast<ALint>(core::stereoBytes(sound) / (sound.Format.wBitsPerSample / 4u));
                p.rate = static_cast<ALint>(sound.Format.nSamplesPerSec);
                if (p.stream == nullptr) {
                    alSourcei(p.source, AL_BUFFER, static_cast<ALint>(p.buffer));
                }
                alSourcei(p.source, AL_LOOPING, AL_FALSE);
                alSourcei(p.source, AL_SOURCE_RELATIVE, AL_TRUE);
                if (device_->directChannels) {
                    // Left and right go to the speakers as they are, as the sound was made.
                    alSourcei(p.source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
                }
                if (p.stream != nullptr) {
                    p.stream->take(sound, static_cast<std::size_t>(p.frames), p.source);
                }
                playables_[i] = std::move(p);
            }
        }
        // The device holds its own copy now (or the stream its file).
        std::vector<std::uint8_t>().swap(sound.Data);
        sound.File.reset();
        if (error && !firstError) {
            firstError = error;
        }
    }
    built_ = keptCount_;
    if (!firstError) {
        firstError = keptError_;
    }
    restSoon(RestDelayMs);
    if (firstError) {
        throw *firstError;
    }
}

bool DGCAudio::built(int cue) const {
    if (cue < 0 || cue >= built_) {
        return false;
    }
    return device_ == nullptr || (static_cast<std::size_t>(cue) < playables_.size() &&
                                  playables_[static_cast<std::size_t>(cue)].source != 0);
}

const DGCAudio::Playable* DGCAudio::playable(int cue) const {
    if (built_ == 0) {
        throw core::Error("A library must be assigned to SoundLibrary");
    }
    if (cue < 0 || cue >= built_ || device_ == nullptr ||
        static_cast<std::size_t>(cue) >= playables_.size() ||
        playables_[static_cast<std::size_t>(cue)].source == 0) {
        return nullptr;
    }
    makeCurrent();
    return &playables_[static_cast<std::size_t>(cue)];
}

// ---- Resting while nothing plays ----------------------------------------------------------------

int DGCAudio::mixesPerSecond() const {
    ALCint refresh = 0;
    if (device_ != nullptr) {
        alcGetIntegerv(device_->device, ALC_REFRESH, 1, &refresh);
    }
    return refresh;
}

bool DGCAudio::deviceResting() const {
    return device_ != nullptr && device_->resting;
}

void DGCAudio::setRestingAllowed(bool allowed) {
    restingAllowed_ = allowed;
    if (!allowed) {
        wake();
    } else {
        restSoon(RestDelayMs);
    }
}

void DGCAudio::wake() {
    if (device_ != nullptr && device_->resting) {
        device_->resume(device_->device);
        device_->resting = false;
    }
}

void DGCAudio::restSoon(int milliseconds) {
    // A check already due comes first; it looks again at what plays then.
    if (restTimer_ != nullptr && device_ != nullptr && device_->pause != nullptr && !device_->resting &&
        !restTimer_->isActive()) {
        restTimer_->start(milliseconds);
    }
}

void DGCAudio::restIfIdle() {
    checkConnected();
    if (device_ == nullptr || device_->pause == nullptr || device_->resting || !restingAllowed_) {
        return;
    }
    makeCurrent();
    double longest = -1.0; // seconds still to play of the sound that ends last
    for (const Playable& p : playables_) {
        if (p.stream != nullptr) {
            if (p.stream->playsNow(p.source)) {
                longest =
                    std::max(longest, static_cast<double>(p.frames - p.stream->position(p.source)) / p.rate);
            }
        } else if (p.source != 0 && sourceState(p.source) == AL_PLAYING) {
            ALint offset = 0;
            alGetSourcei(p.source, AL_SAMPLE_OFFSET, &offset);
            longest = std::max(longest, static_cast<double>(p.frames - offset) / p.rate);
        }
    }
    if (longest >= 0.0) {
        restTimer_->start(static_cast<int>(longest * 1000.0) + RestDelayMs);
        return;
    }
    device_->pause(device_->device);
    device_->resting = true;
}

// ---- Cues ---------------------------------------------------------------------------------------

void DGCAudio::Play(int cue) {
    checkConnected();
    const Playable* p = playable(cue);
    if (p == nullptr) {
        return;
    }
    if (p->stream != nullptr) {
        p->stream->service(p->source); // one that played out stands at its beginning by now
        if (p->stream->playsNow(p->source)) {
            return;
        }
    } else if (sourceState(p->source) == AL_PLAYING) {
        return;
    }
    wake();
    alGetError();
    // A paused sound goes on from where it stopped; one that played out starts from its beginning.
    alSourcePlay(p->source);
    if (alGetError() != AL_NO_ERROR) {
        throw core::Error("Play Failed");
    }
    if (p->stream != nullptr) {
        p->stream->playing = true;
        startPump();
    }
    restSoon(RestDelayMs);
}

void DGCAudio::Replay(int cue) {
    checkConnected();
    const Playable* p = playable(cue);
    if (p == nullptr) {
        return;
    }
    wake();
    alGetError();
    if (p->stream != nullptr) {
        p->stream->playing = false;
        p->stream->rewind(p->source);
    } else {
        alSourceRewind(p->source);
    }
    if (alGetError() != AL_NO_ERROR) {
        throw core::Error("Stop Failed");
    }
    alSourcePlay(p->source);
    if (alGetError() != AL_NO_ERROR) {
        throw core::Error("Play Failed");
    }
    if (p->stream != nullptr) {
        p->stream->playing = true;
        startPump();
    }
    restSoon(RestDelayMs);
}

void DGCAudio::Stop(int cue) {
    checkConnected();
    const Playable* p = playable(cue);
    if (p == nullptr) {
        return;
    }
    // Pausing a sound that does not play changes nothing; asking is cheaper than pausing,
    // which waits for the mixer (the slideshow stops the game music twenty times a second).
    if (p->stream != nullptr) {
        if (!p->stream->playsNow(p->source)) {
            return;
        }
        p->stream->playing = false;
        if (sourceState(p->source) != AL_PLAYING) {
            p->stream->service(p->source); // its queue ran dry: it waits at the next piece
            restSoon(RestDelayMs);
            return;
        }
    } else if (sourceState(p->source) != AL_PLAYING) {
        return;
    }
    alGetError();
    // Pausing keeps the position, so a later Play goes on from there.
    alSourcePause(p->source);
    if (alGetError() != AL_NO_ERROR) {
        throw core::Error("Stop Failed");
    }
    if (p->stream != nullptr) {
        p->stream->heard = static_cast<std::size_t>(p->stream->position(p->source));
    }
    restSoon(RestDelayMs);
}

bool DGCAudio::isPlaying(int cue) const {
    if (!built(cue) || device_ == nullptr) {
        return false;
    }
    makeCurrent();
    const Playable& p = playables_[static_cast<std::size_t>(cue)];
    return p.stream != nullptr ? p.stream->playsNow(p.source) : sourceState(p.source) == AL_PLAYING;
}

int DGCAudio::position(int cue) const {
    if (!built(cue) || device_ == nullptr) {
        return 0;
    }
    makeCurrent();
    const Playable& p = playables_[static_cast<std::size_t>(cue)];
    if (p.stream != nullptr) {
        return p.stream->position(p.source);
    }
    ALint offset = 0;
    alGetSourcei(p.source, AL_SAMPLE_OFFSET, &offset);
    return offset;
}

std::vector<std::int16_t> DGCAudio::render(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    if (device_ != nullptr && device_->renderSamples != nullptr && frames > 0) {
        makeCurrent();
        for (int at = 0; at < frames; at += RenderStep) {
            serviceStreams();
            device_->renderSamples(device_->device, out.data() + 2 * static_cast<std::size_t>(at),
                                   std::min(RenderStep, frames - at));
        }
    }
    return out;
}

int DGCAudio::streamedCount() const {
    return static_cast<int>(std::count_if(playables_.begin(), playables_.end(),
                                          [](const Playable& p) { return p.stream != nullptr; }));
}

void DGCAudio::serviceStreams() noexcept {
    bool current = false;
    for (const Playable& p : playables_) {
        if (p.stream != nullptr) {
            if (!current) {
                makeCurrent();
                current = true;
            }
            p.stream->service(p.source);
        }
    }
}

void DGCAudio::startPump() {
    if (pumpTimer_ != nullptr && device_ != nullptr && device_->renderSamples == nullptr &&
        !pumpTimer_->isActive()) {
        pumpTimer_->start();
    }
}

} // namespace sound
