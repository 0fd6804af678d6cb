#include "sound/DGCSound.h"

#include "core/Error.h"
#include "core/SoundBuild.h"
#include "sound/BuiltinLibrary.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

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
    samplesReleased_ = false;
    sounds_ = file.read();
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
        out[i].Format = record.Format;
        out[i].Name = record.Name;
        out[i].Pan = record.Pan;
        out[i].Volume = record.Volume;
        out[i].Data = std::move(record.Data);
        std::vector<std::uint8_t>().swap(record.Data);
    }
    samplesReleased_ = true;
    return out;
}

// ---- Player -----------------------------------------------------------------------------------

const char* const DGCAudio::SilentNotice =
    "Teskra Earth: no sound device could be opened; playing without sound";

struct DGCAudio::Playable {
    ALuint buffer = 0; // 0: the sound could not be built and plays nothing
    ALuint source = 0;
    ALint frames = 0;
    ALint rate = 1;
};

namespace {

// Writing straight into the device's buffer (OpenAL Soft's map-buffer extension, still marked
// experimental in 1.19) saves a copy of every sound whose pan or volume is set.
#ifndef AL_MAP_WRITE_BIT_SOFT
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
    BufferStorageFn bufferStorage = nullptr;
    MapBufferFn mapBuffer = nullptr;
    UnmapBufferFn unmapBuffer = nullptr;
};

namespace {

// The output format the game asks for: PCM, 2 channels, 44 100 Hz, 16 bits.
constexpr ALCint OutputRate = 44100;

// After the last sound ends, the device rests once this much longer has passed.
constexpr int RestDelayMs = 250;

// Opens the device and its context; nullptr when there is none to be had.
ALCdevice* openOutput(const SoundDevice& choice, LPALCRENDERSAMPLESSOFT& renderSamples) {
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
    d.directChannels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
    if (alIsExtensionPresent("AL_SOFT_map_buffer") == AL_TRUE ||
        alIsExtensionPresent("AL_SOFTX_map_buffer") == AL_TRUE) {
        d.bufferStorage = reinterpret_cast<BufferStorageFn>(alGetProcAddress("alBufferStorageSOFT"));
        d.mapBuffer = reinterpret_cast<MapBufferFn>(alGetProcAddress("alMapBufferSOFT"));
        d.unmapBuffer = reinterpret_cast<UnmapBufferFn>(alGetProcAddress("alUnmapBufferSOFT"));
        if (d.bufferStorage == nullptr || d.mapBuffer == nullptr || d.unmapBuffer == nullptr) {
            d.bufferStorage = nullptr;
        }
    }
}

ALint sourceState(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

} // namespace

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
    auto device = std::make_unique<Device>();
    device->device = openOutput(choice, device->renderSamples);
    if (device->device != nullptr) {
        const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                             ALC_STEREO_SOFT,
                                             ALC_FORMAT_TYPE_SOFT,
                                             ALC_SHORT_SOFT,
                                             ALC_FREQUENCY,
                                             OutputRate,
                                             0};
        // A real device takes the rate as a wish; if it ignores it, the sounds still play.
        const ALCint deviceAttributes[] = {ALC_FREQUENCY, OutputRate, 0};
        device->context =
            alcCreateContext(device->device, choice.kind == SoundDevice::Kind::Loopback ? loopbackAttributes
                                                                                        : deviceAttributes);
        if (device->context == nullptr) {
            alcCloseDevice(device->device);
            device->device = nullptr;
        }
    }
    if (device->device == nullptr) {
        std::fprintf(stderr, "%s\n", SilentNotice);
        std::fflush(stderr);
    } else {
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
        if (device_->pause != nullptr && QCoreApplication::instance() != nullptr) {
            restTimer_ = std::make_unique<QTimer>();
            restTimer_->setSingleShot(true);
            QObject::connect(restTimer_.get(), &QTimer::timeout, [this] { restIfIdle(); });
        }
    }
    if (library_ != nullptr) {
        setSoundLibrary(*library_);
    }
}

void DGCAudio::closeDevice() {
    discardPlayables();
    restTimer_.reset();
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
        }
        playables_.clear();
    }
    built_ = 0;
}

namespace {

// Fills a new buffer with the sound's 2-channel samples; the error text when it cannot. The
// samples are the player's own by now: they are scaled straight into the device's buffer where
// the device allows it, and otherwise where they lie (stereo) or into one new buffer (mono).
std::optional<core::Error> fillBuffer(ALuint buffer, core::LibrarySound& sound, const auto& d) {
    const ALenum format = sound.Format.wBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    const std::size_t bytes = core::stereoBytes(sound);
    if (bytes > static_cast<std::size_t>(INT32_MAX)) {
        return core::Error("CreateSoundBuffer Failed");
    }
    const auto size = static_cast<ALsizei>(bytes);
    const auto rate = static_cast<ALsizei>(sound.Format.nSamplesPerSec);
    alGetError();
    if (core::playsAsStored(sound)) {
        alBufferData(buffer, format, sound.Data.data(), size, rate);
    } else if (d.bufferStorage != nullptr) {
        d.bufferStorage(buffer, format, nullptr, size, rate, AL_MAP_WRITE_BIT_SOFT);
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
    discardPlayables();
    makeCurrent();
    std::optional<core::Error> firstError;
    if (device_ != nullptr) {
        playables_.resize(sounds.size());
    }
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        core::LibrarySound& sound = sounds[i];
        std::optional<core::Error> error;
        try {
            core::checkSoundFormat(sound);
        } catch (const core::Error& e) {
            error = e;
        }
        if (!error && device_ != nullptr) {
            Playable p;
            alGenBuffers(1, &p.buffer);
            error = fillBuffer(p.buffer, sound, *device_);
            if (!error) {
                alGenSources(1, &p.source);
                if (alGetError() != AL_NO_ERROR) {
                    p.source = 0;
                    error = core::Error("CreateSoundBuffer Failed");
                }
            }
            if (error) {
                alDeleteBuffers(1, &p.buffer);
            } else {
                p.frames = static_cast<ALint>(core::stereoBytes(sound) / (sound.Format.wBitsPerSample / 4u));
                p.rate = static_cast<ALint>(sound.Format.nSamplesPerSec);
                alSourcei(p.source, AL_BUFFER, static_cast<ALint>(p.buffer));
                alSourcei(p.source, AL_LOOPING, AL_FALSE);
                alSourcei(p.source, AL_SOURCE_RELATIVE, AL_TRUE);
                if (device_->directChannels) {
                    // Left and right go to the speakers as they are, as the sound was made.
                    alSourcei(p.source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
                }
                playables_[i] = p;
            }
        }
        // The device holds its own copy now.
        std::vector<std::uint8_t>().swap(sound.Data);
        if (error && !firstError) {
            firstError = error;
        }
    }
    built_ = static_cast<int>(sounds.size());
    restSoon(RestDelayMs);
    if (firstError) {
        throw *firstError;
    }
}

bool DGCAudio::built(int cue) const {
    if (cue < 0 || cue >= built_) {
        return false;
    }
    return device_ == nullptr || playables_[static_cast<std::size_t>(cue)].source != 0;
}

const DGCAudio::Playable* DGCAudio::playable(int cue) const {
    if (built_ == 0) {
        throw core::Error("A library must be assigned to SoundLibrary");
    }
    if (cue < 0 || cue >= built_ || device_ == nullptr ||
        playables_[static_cast<std::size_t>(cue)].source == 0) {
        return nullptr;
    }
    makeCurrent();
    return &playables_[static_cast<std::size_t>(cue)];
}

// ---- Resting while nothing plays ----------------------------------------------------------------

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
    if (restTimer_ != nullptr && !device_->resting && !restTimer_->isActive()) {
        restTimer_->start(milliseconds);
    }
}

void DGCAudio::restIfIdle() {
    if (device_ == nullptr || device_->pause == nullptr || device_->resting || !restingAllowed_) {
        return;
    }
    makeCurrent();
    double longest = -1.0; // seconds still to play of the sound that ends last
    for (const Playable& p : playables_) {
        if (p.source != 0 && sourceState(p.source) == AL_PLAYING) {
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
    const Playable* p = playable(cue);
    if (p == nullptr || sourceState(p->source) == AL_PLAYING) {
        return;
    }
    wake();
    alGetError();
    // A paused sound goes on from where it stopped; one that played out starts from its beginning.
    alSourcePlay(p->source);
    if (alGetError() != AL_NO_ERROR) {
        throw core::Error("Play Failed");
    }
    restSoon(RestDelayMs);
}

void DGCAudio::Replay(int cue) {
    const Playable* p = playable(cue);
    if (p == nullptr) {
        return;
    }
    wake();
    alGetError();
    alSourceRewind(p->source);
    if (alGetError() != AL_NO_ERROR) {
        throw core::Error("Stop Failed");
    }
    alSourcePlay(p->source);
    if (alGetError() != AL_NO_ERROR) {
        throw core::Error("Play Failed");
    }
    restSoon(RestDelayMs);
}

void DGCAudio::Stop(int cue) {
    const Playable* p = playable(cue);
    if (p == nullptr) {
        return;
    }
    // Pausing a sound that does not play changes nothing; asking is cheaper than pausing,
    // which waits for the mixer (the slideshow stops the game music twenty times a second).
    if (sourceState(p->source) != AL_PLAYING) {
        return;
    }
    alGetError();
    // Pausing keeps the position, so a later Play goes on from there.
    alSourcePause(p->source);
    if (alGetError() != AL_NO_ERROR) {
        throw core::Error("Stop Failed");
    }
    restSoon(RestDelayMs);
}

bool DGCAudio::isPlaying(int cue) const {
    if (!built(cue) || device_ == nullptr) {
        return false;
    }
    makeCurrent();
    return sourceState(playables_[static_cast<std::size_t>(cue)].source) == AL_PLAYING;
}

int DGCAudio::position(int cue) const {
    if (!built(cue) || device_ == nullptr) {
        return 0;
    }
    makeCurrent();
    ALint offset = 0;
    alGetSourcei(playables_[static_cast<std::size_t>(cue)].source, AL_SAMPLE_OFFSET, &offset);
    return offset;
}

std::vector<std::int16_t> DGCAudio::render(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    if (device_ != nullptr && device_->renderSamples != nullptr && frames > 0) {
        makeCurrent();
        device_->renderSamples(device_->device, out.data(), frames);
    }
    return out;
}

} // namespace sound
