// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the player makes of a library sound before the device gets it: the format check, and the
// 2-channel samples with the sound's pan and volume applied.

#include "core/SoundLibrary.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace core {

// Throws "CreateSoundBuffer Failed" for what the device cannot take (only 8- or 16-bit PCM,
// mono or stereo, a consistent frame size, a rate of 100 to 200 000 Hz, at least one whole
// frame), then "SetPan Failed" or "SetVolume Failed" for values out of range.
void checkSoundFormat(const LibrarySound& sound);

// Gain of a volume in hundredths of a decibel; -10000 and below is silence.
double volumeGain(std::int32_t hundredthsDb);

// Whether the samples go to the device as they stand (stereo, centre, full volume).
bool playsAsStored(const LibrarySound& sound);

// Bytes of the 2-channel samples: whole frames only, in the sample width of the sound.
std::size_t stereoBytes(const LibrarySound& sound);

// Writes the 2-channel samples (8-bit unsigned or 16-bit signed little-endian) with the pan and
// volume applied into `out`, which holds stereoBytes(sound) bytes; for a stereo sound `out` may
// be the sound's own samples. A pan to one side lowers the
// other side by |pan| hundredths of a decibel; mono feeds both sides. The sound must have passed
// checkSoundFormat.
void writeStereo(const LibrarySound& sound, std::uint8_t* out);

// The same for `frames` frames of the sound's samples starting at `in`, a piece of a sound that
// plays from its file: every sample comes out as writeStereo makes it. `out` holds
// frames * 2 * bytes per sample and may be `in` for a stereo sound.
void writeStereoFrames(const LibrarySound& sound, const std::uint8_t* in, std::size_t frames, std::uint8_t* out);

// The same, as a new buffer.
std::vector<std::uint8_t> stereoSamples(const LibrarySound& sound);

} // namespace core
