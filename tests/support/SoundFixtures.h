// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small sound libraries for the sound tests: records with chosen formats and samples, written
// through the library writer and saved as files.

#include "core/SoundLibrary.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A PCM record: `frames` frames of `channels` channels at `bits` bits, every sample `value`
// (16-bit signed, or 8-bit offset by 128), 44 100 Hz.
core::LibrarySound pcmSound(int frames, std::int16_t value = 8000, int channels = 2, int bits = 16,
                            const std::string& name = "s");

// Writes bytes to a file (relative names go to the working directory).
void writeFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes);

// Writes a library of the given sounds.
void writeLibrary(const std::string& fileName, const std::vector<core::LibrarySound>& sounds);

// A library for the window: 11 sounds, each `frames` long, sound i holding sample value
// 1000 * (i + 1), so a rendered mix tells which cues sound.
std::vector<core::LibrarySound> gameLibrary(int frames = 4410);

// The little-endian 32-bit value at a byte offset.
void put32At(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value);

} // namespace testing_support
