// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loudness and peak of a sound as EBU R 128 defines them, measured with libebur128: the loudest
// 400 ms (momentary loudness), the integrated loudness of sounds long enough to have one, and the
// true peak (the peak between the samples, from four-times oversampling).

#include "core/SoundLibrary.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace sounds {

// Interleaved 16-bit stereo frames at one rate.
struct StereoPcm {
    unsigned rate = 44100;
    std::vector<std::int16_t> samples; // left, right, left, right, ...
    std::size_t frames() const { return samples.size() / 2; }
};

struct Loudness {
    double loudestMomentary = -HUGE_VAL; // LUFS; -inf for silence
    std::optional<double> integrated;    // LUFS; only for sounds of at least 400 ms
    std::array<double, 2> truePeak{};    // per channel, linear (1.0 = full scale)
    double truePeakDb() const;           // the louder channel, dBTP
};

Loudness measureLoudness(const StereoPcm& pcm);

// The stereo frames a sound of the library is heard as: its samples with its pan and volume
// applied, as the player builds them (16-bit stereo or mono sounds only).
StereoPcm heardAs(const core::LibrarySound& sound);

// Sounds that start at the same moment, mixed into one (all at the rate of the first).
StereoPcm startTogether(const std::vector<StereoPcm>& sounds);

// The worst true peak of groups of sounds heard over each other at any offset between the
// groups: the peak of a sum is never above the sum of the peaks, and with every offset possible
// the peaks of the groups meet. dBTP.
double worstOverlapDb(const std::vector<StereoPcm>& groups);

double toDb(double linear);

// The share of a sound's energy (both channels) between two frequencies, from one Fourier
// transform of the whole sound.
double energyShare(const StereoPcm& pcm, double fromHz, double toHz);

// Levels (dBFS RMS of both channels) of consecutive windows of `seconds` each.
std::vector<double> windowLevels(const StereoPcm& pcm, double seconds);

// The overlaps of play that reach the highest peaks: cues in one group start at the same moment
// (in one handler), the groups at any offset from each other.
struct Overlap {
    const char* what;
    std::vector<std::vector<int>> groups; // cue indices
};
const std::vector<Overlap>& worstOverlaps();

// Each overlap's worst true peak over the library, dBTP.
double overlapPeakDb(const std::vector<core::LibrarySound>& library, const Overlap& overlap);

} // namespace sounds
