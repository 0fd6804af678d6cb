// SPDX-License-Identifier: GPL-3.0-or-later
#include "Loudness.h"

#include "core/SoundBuild.h"
#include "core/SoundCues.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace sounds {

namespace {

// Measures finished 16-bit stereo sounds, alone and overlapping, with libebur128 and a small
// Fourier transform. heardAs turns a library sound into interleaved samples, and measureLoudness
// streams them through one ebur128 state, which a smart pointer releases on each way out. Sounds
// that start together are summed sample by sample and then measured; groups that may shift against
// each other are measured apart and their peaks added. overlapPeakDb chains these steps for one
// listed overlap. energyShare and windowLevels read the samples directly, without libebur128.
struct StateDeleter {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using State = std::unique_ptr<ebur128_state, StateDeleter>;

} // namespace

double toDb(double linear) {
    // Zero has no logarithm, so silence becomes minus infinity; 0.5 gives about -6 dB.
    return linear > 0.0 ? 20.0 * std::log10(linear) : -HUGE_VAL;
}

double Loudness::truePeakDb() const {
    return toDb(std::max(truePeak[0], truePeak[1]));
}

Loudness measureLoudness(const StereoPcm& pcm) {
    // Both modes include the momentary measurement that feed reads.
    State state(ebur128_init(2, pcm.rate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    if (!state) {
        throw std::runtime_error("libebur128 could not be set up");
    }
    Loudness result;
    // Momentary loudness is read every 10 ms; 400 ms of silence after the end lets the window
    // pass over the whole of a short sound.
    const std::size_t step = pcm.rate / 100;
    // Two samples per frame: at 44100 Hz this is 17640 + 441 frames, one step more than the 400 ms
    // window.
    const std::vector<std::int16_t> silence(2 * (pcm.rate * 2 / 5 + step), 0);
    auto feed = [&](const std::int16_t* frames, std::size_t count) {
        for (std::size_t done = 0; done < count; done += step) {
            const std::size_t n = std::min(step, count - done);
            // The library counts frames while the pointer moves over interleaved samples, hence
            // the factor 2 on the offset only.
            ebur128_add_frames_short(state.get(), frames + 2 * done, n);
            double momentary = -HUGE_VAL;
            if (ebur128_loudness_momentary(state.get(), &momentary) == EBUR128_SUCCESS) {
                result.loudestMomentary = std::max(result.loudestMomentary, momentary);
            }
        }
    };
    feed(pcm.samples.data(), pcm.frames());
    // Integrated loudness is built from 400 ms blocks, so a shorter sound keeps the default. It is
    // read before the silence goes in, since blocks straddling the end would otherwise count too.
    // A sound wholly below the gate yields minus infinity and is also left at the default.
    if (pcm.frames() >= pcm.rate * 2 / 5) {
        double integrated = -HUGE_VAL;
        if (ebur128_loudness_global(state.get(), &integrated) == EBUR128_SUCCESS &&
            std::isfinite(integrated)) {
            result.integrated = integrated;
        }
    }
    feed(silence.data(), silence.size() / 2);
    for (unsigned channel = 0; channel < 2; ++channel) {
        // Linear values, not decibels, so that worstOverlapDb can add them.
        ebur128_true_peak(state.get(), channel, &result.truePeak[channel]);
    }
    return result;
}

StereoPcm heardAs(const core::LibrarySound& sound) {
    if (sound.Format.wBitsPerSample != 16 || sound.Format.nChannels < 1 || sound.Format.nChannels > 2) {
        throw std::invalid_argument("only 16-bit mono or stereo sounds are measured");
    }
    StereoPcm pcm;
    pcm.rate = sound.Format.nSamplesPerSec;
    const std::vector<std::uint8_t> bytes = core::stereoSamples(sound);
    pcm.samples.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        // Low byte first: 0xFF 0x7F gives 32767, and 0x00 0x80 gives 32768, which the cast wraps
        // to -32768.
        pcm.samples[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return pcm;
}

StereoPcm startTogether(const std::vector<StereoPcm>& sounds) {
    StereoPcm out;
    if (sounds.empty()) {
        return out;
    }
    out.rate = sounds[0].rate;
    std::vector<int> sum;
    for (const StereoPcm& s : sounds) {
        if (s.rate != out.rate) {
            throw std::invalid_argument("sounds that start together are mixed at one rate");
        }
        // The sum grows to the longest sound; shorter ones count as silent after their end.
        sum.resize(std::max(sum.size(), s.samples.size()), 0);
        for (std::size_t i = 0; i < s.samples.size(); ++i) {
            sum[i] += s.samples[i];
        }
    }
    // Kept as 16-bit: a sum beyond full scale is clipped, as the output would clip it.
    out.samples.resize(sum.size());
    for (std::size_t i = 0; i < sum.size(); ++i) {
        // Clipping waits until all sounds are added: 30000 + 10000 - 20000 stays 20000, where
        // clipping after each addition would give 12767.
        out.samples[i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
    }
    return out;
}

double worstOverlapDb(const std::vector<StereoPcm>& groups) {
    std::array<double, 2> sum{};
    for (const StereoPcm& group : groups) {
        const Loudness l = measureLoudness(group);
        // The peak of a sum cannot exceed the sum of the peaks, so this bounds the overlap however
        // the groups shift by whole samples. Left peaks of 0.5 and 0.25 give 0.75, about -2.5 dB,
        // even if they never coincide.
        sum[0] += l.truePeak[0];
        sum[1] += l.truePeak[1];
    }
    return toDb(std::max(sum[0], sum[1]));
}

namespace {

// In-place radix-2 transform; the size is a power of two.
void fourier(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Reorders the input by bit-reversed index, with j counting from the top bit down: for n = 8,
    // index 1 swaps with 4 and 3 with 6. The i < j test swaps each pair once; a second swap would
    // undo it.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    // Merges neighbouring transforms of half the length into one, doubling until a single
    // transform spans the array.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> step =
            std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
        for (std::size_t i = 0; i < n; i += length) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

std::vector<double> powerSpectrum(const std::vector<std::int16_t>& samples, std::size_t channel,
                                  std::size_t size) {
    std::vector<std::complex<double>> a(size);
    // Samples past the end stay zero, padding the sound to the transform size.
    for (std::size_t i = 0; 2 * i + channel < samples.size() && i < size; ++i) {
        a[i] = samples[2 * i + channel];
    }
    fourier(a);
    // Real input makes the upper half of the spectrum mirror the lower, so bins 0 to size / 2 are
    // enough.
    std::vector<double> power(size / 2 + 1);
    for (std::size_t k = 0; k < power.size(); ++k) {
        power[k] = std::norm(a[k]);
    }
    return power;
}

} // namespace

double energyShare(const StereoPcm& pcm, double fromHz, double toHz) {
    std::size_t size = 1;
    // Rounds up to the power of two that fourier needs: 3276 frames become 4096.
    while (size < pcm.frames()) {
        size <<= 1;
    }
    double inside = 0.0;
    double all = 0.0;
    for (std::size_t channel = 0; channel < 2; ++channel) {
        const std::vector<double> power = powerSpectrum(pcm.samples, channel, size);
        for (std::size_t k = 1; k < power.size(); ++k) { // without the constant term
            const double hz = static_cast<double>(k) * pcm.rate / static_cast<double>(size);
            all += power[k];
            // The upper edge is excluded, so adjoining bands never count a bin twice.
            if (hz >= fromHz && hz < toHz) {
                inside += power[k];
            }
        }
    }
    return all > 0.0 ? inside / all : 0.0;
}

std::vector<double> windowLevels(const StereoPcm& pcm, double seconds) {
    const auto window = static_cast<std::size_t>(seconds * pcm.rate);
    std::vector<double> levels;
    // Only whole windows count: 1000 frames with a window of 300 give three levels, and the last
    // 100 frames are dropped.
    for (std::size_t start = 0; start + window <= pcm.frames(); start += window) {
        double sum = 0.0;
        for (std::size_t i = 2 * start; i < 2 * (start + window); ++i) {
            sum += static_cast<double>(pcm.samples[i]) * pcm.samples[i];
        }
        // The RMS pools both channels, relative to a full scale of 32768.
        levels.push_back(toDb(std::sqrt(sum / static_cast<double>(2 * window)) / 32768.0));
    }
    return levels;
}

// Cues in one inner list start on the same sample; separate lists may meet at any offset.
const std::vector<Overlap>& worstOverlaps() {
    // The last set of a game: set found and transition in one resolution, over the game music.
    // A card turned while the set-found chime rings. A click during the menu's opening transition
    // over the menu music (the opening itself starts all three together, a case of this one).
    static const std::vector<Overlap> overlaps = {
        {"set found + transition + game music",
         {{core::CueSetFound, core::CueTransition}, {core::CueGameMusic}}},
        {"card turned + set found + game music",
         {{core::CueCardTurned}, {core::CueSetFound}, {core::CueGameMusic}}},
        {"click + transition + menu music", {{core::CueClick}, {core::CueTransition}, {core::CueMenuMusic}}},
    };
    return overlaps;
}

double overlapPeakDb(const std::vector<core::LibrarySound>& library, const Overlap& overlap) {
    std::vector<StereoPcm> groups;
    for (const std::vector<int>& cues : overlap.groups) {
        std::vector<StereoPcm> together;
        for (int cue : cues) {
            // The cue number is the index into the library; at() throws if the library is too
            // short.
            together.push_back(heardAs(library.at(static_cast<std::size_t>(cue))));
        }
        groups.push_back(startTogether(together));
    }
    return worstOverlapDb(groups);
}

} // namespace sounds
