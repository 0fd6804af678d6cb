#include "sound/DGCSound.h"

#include "core/Error.h"
#include "sound/BuiltinLibrary.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <cstdio>
#include <cstring>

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
    std::vector<std::uint8_t> bytes = core::readSoundLibraryBytes(fileName);
    sounds_.clear();
    samplesReleased_ = false;
    sounds_ = core::parseSoundLibrary(bytes);
    fileName_ = fileName;
}

void DGCSoundLib::releaseSamples() {
    for (core::LibrarySound& sound : sounds_) {
        std::vector<std::uint8_t>().swap(sound.Data);
    }
    samplesReleased_ = true;
}

// ---- Player -----------------------------------------------------------------------------------

const char* const DGCAudio::SilentNotice =
    "Teskra Earth: no sound device could be opened; playing without sound";

struct DGCAudio::Playable {
    ALuint buffer = 0;
    ALuint source = 0;
};

struct DGCAudio::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr; // loopback only
};

namespace {

// The output format the game asks for: PCM, 2 channels, 44 100 Hz, 16 bits.
constexpr ALCint OutputRate = 44100;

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

// Gain of a volume in hundredths of a decibel; -10000 is silence.
double volumeGain(std::int32_t hundredthsDb) {
    return hundredthsDb <= -10000 ? 0.0 : std::pow(10.0, hundredthsDb / 2000.0);
}

// The samples handed to the device: 2-channel frames with pan and volume applied, in the sample
// width of the library (8-bit unsigned or 16-bit signed little-endian). A trailing partial frame
// is dropped. Stereo sounds at full volume in the centre are passed on as they are.
struct StereoSamples {
    const std::uint8_t* data = nullptr;
    std::size_t bytes = 0;
    std::vector<std::uint8_t> storage;
};

// A gain as a 16.16 fixed-point factor, so scaling a sample is one multiply and a shift.
std::int32_t fixedGain(double gain) {
    return static_cast<std::int32_t>(std::lround(gain * 65536.0));
}

StereoSamples stereoSamples(const core::LibrarySound& sound) {
    const std::size_t channels = sound.Format.nChannels;
    const std::size_t bytesPerSample = sound.Format.wBitsPerSample / 8u;
    const std::size_t frameBytes = channels * bytesPerSample;
    const std::size_t frames = sound.Data.size() / frameBytes;

    const double volume = volumeGain(sound.Volume);
    // A pan to one side lowers the other side by |pan| hundredths of a decibel.
    const std::int32_t gains[2] = {fixedGain(volume * (sound.Pan > 0 ? volumeGain(-sound.Pan) : 1.0)),
                                   fixedGain(volume * (sound.Pan < 0 ? volumeGain(sound.Pan) : 1.0))};

    StereoSamples out;
    if (channels == 2 && gains[0] == 65536 && gains[1] == 65536) {
        out.data = sound.Data.data();
        out.bytes = frames * frameBytes;
        return out;
    }
    out.storage.resize(frames * 2 * bytesPerSample);
    const std::uint8_t* in = sound.Data.data();
    std::uint8_t* to = out.storage.data();
    const std::size_t secondChannel = channels == 2 ? bytesPerSample : 0; // mono feeds both sides
    for (std::size_t f = 0; f < frames; ++f, in += frameBytes) {
        for (std::size_t c = 0; c < 2; ++c) {
            const std::uint8_t* from = in + (c == 0 ? 0 : secondChannel);
            if (bytesPerSample == 1) {
                const std::int32_t v = ((from[0] - 128) * gains[c] + 32768) >> 16;
                *to++ = static_cast<std::uint8_t>(v + 128);
            } else {
                const std::int32_t sample = static_cast<std::int16_t>(from[0] | (from[1] << 8));
                const std::int32_t v = (sample * gains[c] + 32768) >> 16;
                *to++ = static_cast<std::uint8_t>(v & 0xff);
                *to++ = static_cast<std::uint8_t>((v >> 8) & 0xff);
            }
        }
    }
    out.data = out.storage.data();
    out.bytes = out.storage.size();
    return out;
}

// Checks what the device can take: 8- or 16-bit PCM, mono or stereo, a consistent frame size,
// a sample rate the output can resample, and at least one whole frame.
void checkFormat(const core::LibrarySound& sound) {
    const core::WaveFormat& f = sound.Format;
    const bool pcm = f.wFormatTag == 1;
    const bool channels = f.nChannels == 1 || f.nChannels == 2;
    const bool bits = f.wBitsPerSample == 8 || f.wBitsPerSample == 16;
    const bool frame = f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
    const bool rate = f.nSamplesPerSec >= 100 && f.nSamplesPerSec <= 200000;
    if (!(pcm && channels && bits && frame && rate) || sound.Data.size() < f.nBlockAlign) {
        throw core::Error("CreateSoundBuffer Failed");
    }
    if (sound.Pan < -10000 || sound.Pan > 10000) {
        throw core::Error("SetPan Failed");
    }
    if (sound.Volume < -10000 || sound.Volume > 0) {
        throw core::Error("SetVolume Failed");
    }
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
    }
    if (library_ != nullptr) {
        setSoundLibrary(*library_);
    }
}

void DGCAudio::closeDevice() {
    discardPlayables();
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
            alSourceStop(p.source);
            alDeleteSources(1, &p.source);
            alDeleteBuffers(1, &p.buffer);
        }
        playables_.clear();
    }
    built_ = 0;
}

void DGCAudio::setSoundLibrary(DGCSoundLib& library) {
    library_ = &library;
    if (library.samplesReleased()) {
        // The samples went into the previous build; read them again from the library's file.
        library.LoadFromFile(library.fileName());
    }
    discardPlayables();
    makeCurrent();
    const bool directChannels =
        device_ != nullptr && alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
    for (const core::LibrarySound& sound : library.sounds()) {
        checkFormat(sound);
        if (device_ != nullptr) {
            const StereoSamples samples = stereoSamples(sound);
            alGetError();
            Playable p;
            alGenBuffers(1, &p.buffer);
            alBufferData(p.buffer, sound.Format.wBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16,
                         samples.data, static_cast<ALsizei>(samples.bytes),
                         static_cast<ALsizei>(sound.Format.nSamplesPerSec));
            if (alGetError() != AL_NO_ERROR) {
                alDeleteBuffers(1, &p.buffer);
                throw core::Error("CreateSoundBuffer Failed");
            }
            alGenSources(1, &p.source);
            if (alGetError() != AL_NO_ERROR) {
                alDeleteBuffers(1, &p.buffer);
                throw core::Error("CreateSoundBuffer Failed");
            }
            alSourcei(p.source, AL_BUFFER, static_cast<ALint>(p.buffer));
            alSourcei(p.source, AL_LOOPING, AL_FALSE);
            alSourcei(p.source, AL_SOURCE_RELATIVE, AL_TRUE);
            if (directChannels) {
                // Left and right go to the speakers as they are, as the sound was made.
                alSourcei(p.source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
            }
            playables_.push_back(p);
        }
        ++built_;
    }
    if (!library.fileName().empty()) {
        library.releaseSamples();
    }
}

const DGCAudio::Playable* DGCAudio::playable(int cue) const {
    if (built_ == 0) {
        throw core::Error("A library must be assigned to SoundLibrary");
    }
    if (cue < 0 || cue >= built_ || device_ == nullptr) {
        return nullptr;
    }
    makeCurrent();
    return &playables_[static_cast<std::size_t>(cue)];
}

namespace {
ALint sourceState(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}
} // namespace

void DGCAudio::Play(int cue) {
    const Playable* p = playable(cue);
    if (p == nullptr || sourceState(p->source) == AL_PLAYING) {
        return;
    }
    alGetError();
    // A paused sound goes on from where it stopped; one that played out starts from its beginning.
    alSourcePlay(p->source);
    if (alGetError() != AL_NO_ERROR) {
        throw core::Error("Play Failed");
    }
}

void DGCAudio::Replay(int cue) {
    const Playable* p = playable(cue);
    if (p == nullptr) {
        return;
    }
    alGetError();
    alSourceRewind(p->source);
    if (alGetError() != AL_NO_ERROR) {
        throw core::Error("Stop Failed");
    }
    alSourcePlay(p->source);
    if (alGetError() != AL_NO_ERROR) {
        throw core::Error("Play Failed");
    }
}

void DGCAudio::Stop(int cue) {
    const Playable* p = playable(cue);
    if (p == nullptr) {
        return;
    }
    alGetError();
    // Pausing keeps the position, so a later Play goes on from there.
    alSourcePause(p->source);
    if (alGetError() != AL_NO_ERROR) {
        throw core::Error("Stop Failed");
    }
}

bool DGCAudio::isPlaying(int cue) const {
    if (cue < 0 || cue >= static_cast<int>(playables_.size())) {
        return false;
    }
    makeCurrent();
    return sourceState(playables_[static_cast<std::size_t>(cue)].source) == AL_PLAYING;
}

int DGCAudio::position(int cue) const {
    if (cue < 0 || cue >= static_cast<int>(playables_.size())) {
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
