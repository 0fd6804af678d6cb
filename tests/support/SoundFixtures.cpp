// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoundFixtures.h"

#include <fstream>

namespace testing_support {

// Builds PCM sound records in memory and saves them, or plain bytes, as files. gameLibrary makes
// its records through pcmSound, writeLibrary serializes a list and hands the bytes to writeFile,
// and put32At patches a buffer in place. Samples and patched values are stored low byte first. The
// functions share no state.
core::LibrarySound pcmSound(int frames, std::int16_t value, int channels, int bits, const std::string& name) {
    core::LibrarySound s;
    const int bytesPerSample = bits / 8;
    s.Format.wFormatTag = 1;
    s.Format.nChannels = static_cast<std::uint16_t>(channels);
    s.Format.nSamplesPerSec = 44100;
    s.Format.nBlockAlign = static_cast<std::uint16_t>(channels * bytesPerSample);
    s.Format.nAvgBytesPerSec = 44100u * s.Format.nBlockAlign;
    s.Format.wBitsPerSample = static_cast<std::uint16_t>(bits);
    s.Name[0] = static_cast<std::uint8_t>(name.size());
    for (std::size_t i = 0; i < name.size() && i < 11; ++i) {
        s.Name[i + 1] = static_cast<std::uint8_t>(name[i]);
    }
    for (int f = 0; f < frames * channels; ++f) {
        if (bits == 8) {
            // Silence is 128 here, and the 16-bit value is scaled down: 8000 gives 128 + 31 = 159.
            s.Data.push_back(static_cast<std::uint8_t>(128 + value / 256));
        } else {
            s.Data.push_back(static_cast<std::uint8_t>(value & 0xff));
            s.Data.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
        }
    }
    return s;
}

void writeFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeLibrary(const std::string& fileName, const std::vector<core::LibrarySound>& sounds) {
    writeFile(fileName, core::serializeSoundLibrary(sounds));
}

std::vector<core::LibrarySound> gameLibrary(int frames) {
    std::vector<core::LibrarySound> sounds;
    for (int i = 0; i < 11; ++i) {
        // The loudest value is 1000 * 11 = 11000, well inside 16 bits.
        sounds.push_back(
            pcmSound(frames, static_cast<std::int16_t>(1000 * (i + 1)), 2, 16, "cue" + std::to_string(i)));
    }
    return sounds;
}

// The buffer must already hold offset + 4 bytes, since nothing is appended.
void put32At(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xff);
    }
}

} // namespace testing_support
