// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SoundBuild.h"

#include "core/Error.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace core {

// The sound layout is little-endian, as the sample loops below take it.
static_assert(std::endian::native == std::endian::little);

namespace {

// A gain as a 16.16 fixed-point factor, so scaling a sample is one multiply and a shift.
std::int32_t fixedGain(double gain) {
    return static_cast<std::int32_t>(std::lround(gain * 65536.0));
}

struct Gains {
    std::int32_t left;
    std::int32_t right;
};

Gains gainsOf(const LibrarySound& sound) {
    const double volume = volumeGain(sound.Volume);
    return {fixedGain(volume * (sound.Pan > 0 ? volumeGain(-sound.Pan) : 1.0)),
            fixedGain(volume * (sound.Pan < 0 ? volumeGain(sound.Pan) : 1.0))};
}

std::size_t frameCount(const LibrarySound& sound) {
    const std::size_t frameBytes = sound.Format.nBlockAlign;
    return frameBytes == 0 ? 0 : sound.sampleBytes() / frameBytes;
}

// One loop per layout: the inner loop carries no decisions. Samples are read and written through
// memcpy, so the loop is the same on any alignment and the compiler can vectorise it.
// 16-bit samples are scaled by gains in Q15 (at most 32767/32768, within one step of a gain of
// 1), a 16 x 16-bit multiply that vectorises on any x86-64 or ARM.
std::int16_t q15(std::int32_t gain) {
    return static_cast<std::int16_t>(std::min<std::int32_t>(32767, (gain + 1) >> 1));
}

template <int Channels> void scale16(const std::uint8_t* in, std::uint8_t* out, std::size_t frames, Gains g) {
    constexpr std::size_t Block = 1024;
    std::int16_t from[Block * Channels];
    std::int16_t to[Block * 2];
    // The gain of each output sample of a block, left and right in turn.
    std::int16_t gain[Block * 2];
    for (std::size_t i = 0; i < Block; ++i) {
        gain[2 * i] = q15(g.left);
        gain[2 * i + 1] = q15(g.right);
    }
    for (std::size_t done = 0; done < frames; done += Block) {
        const std::size_t n = std::min(Block, frames - done);
        std::memcpy(from, in + done * 2 * Channels, n * 2 * Channels);
        if constexpr (Channels == 1) {
            for (std::size_t f = 0; f < n; ++f) {
                to[2 * f] = from[f];
                to[2 * f + 1] = from[f];
            }
        } else {
            std::memcpy(to, from, n * 4);
        }
        for (std::size_t i = 0; i < 2 * n; ++i) {
            to[i] = static_cast<std::int16_t>((to[i] * gain[i] + 16384) >> 15);
        }
        std::memcpy(out + done * 4, to, n * 4);
    }
}

template <int Channels> void scale8(const std::uint8_t* in, std::uint8_t* out, std::size_t frames, Gains g) {
    for (std::size_t f = 0; f < frames; ++f, in += Channels, out += 2) {
        const std::int32_t l = in[0] - 128;
        const std::int32_t r = Channels == 2 ? in[1] - 128 : l;
        out[0] = static_cast<std::uint8_t>(((l * g.left + 32768) >> 16) + 128);
        out[1] = static_cast<std::uint8_t>(((r * g.right + 32768) >> 16) + 128);
    }
}

} // namespace

void checkSoundFormat(const LibrarySound& sound) {
    const WaveFormat& f = sound.Format;
    const bool pcm = f.wFormatTag == 1;
    const bool channels = f.nChannels == 1 || f.nChannels == 2;
    const bool bits = f.wBitsPerSample == 8 || f.wBitsPerSample == 16;
    // Widened before multiplying: 0xFFFF * 0xFFFF does not fit an int.
    const bool frame = std::uint32_t{f.nBlockAlign} * 8u == std::uint32_t{f.nChannels} * f.wBitsPerSample;
    const bool rate = f.nSamplesPerSec >= 100 && f.nSamplesPerSec <= 200000;
    if (!(pcm && channels && bits && frame && rate) || sound.sampleBytes() < f.nBlockAlign) {
        throw Error("CreateSoundBuffer Failed");
    }
    if (sound.Pan < -10000 || sound.Pan > 10000) {
        throw Error("SetPan Failed");
    }
    if (sound.Volume < -10000 || sound.Volume > 0) {
        throw Error("SetVolume Failed");
    }
}

double volumeGain(std::int32_t hundredthsDb) {
    return hundredthsDb <= -10000 ? 0.0 : std::pow(10.0, hundredthsDb / 2000.0);
}

bool playsAsStored(const LibrarySound& sound) {
    const Gains g = gainsOf(sound);
    return sound.Format.nChannels == 2 && g.left == 65536 && g.right == 65536;
}

std::size_t stereoBytes(const LibrarySound& sound) {
    return frameCount(sound) * 2u * (sound.Format.wBitsPerSample / 8u);
}

void writeStereo(const LibrarySound& sound, std::uint8_t* out) {
    writeStereoFrames(sound, sound.Data.data(), frameCount(sound), out);
}

void writeStereoFrames(const LibrarySound& sound, const std::uint8_t* in, std::size_t frames, std::uint8_t* out) {
    if (playsAsStored(sound)) {
        if (frames > 0 && in != out) {
            std::memcpy(out, in, frames * sound.Format.nBlockAlign);
        }
        return;
    }
    const Gains g = gainsOf(sound);
    const bool mono = sound.Format.nChannels == 1;
    if (sound.Format.wBitsPerSample == 8) {
        mono ? scale8<1>(in, out, frames, g) : scale8<2>(in, out, frames, g);
    } else {
        mono ? scale16<1>(in, out, frames, g) : scale16<2>(in, out, frames, g);
    }
}

std::vector<std::uint8_t> stereoSamples(const LibrarySound& sound) {
    std::vector<std::uint8_t> out(stereoBytes(sound));
    writeStereo(sound, out.data());
    return out;
}

} // namespace core
