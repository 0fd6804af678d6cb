// SPDX-License-Identifier: GPL-3.0-or-later
#include "Instruments.h"

#include <algorithm>
#include <cmath>

namespace sounds {

const VoiceShape& marimba() {
    // Bars tuned so the first overtone sits two octaves up (ratio 4, slightly flat in wood),
    // the second near 9.2: they fade fast and leave the warm fundamental.
    static const VoiceShape shape{.modes = {{1.0, 1.0, 0.45}, {3.93, 0.30, 0.07}, {9.2, 0.08, 0.025}},
                                  .attack = 0.002,
                                  .ring = 4.0,
                                  .pitchDecay = 0.6,
                                  .brightness = 0.6};
    return shape;
}

const VoiceShape& vibraphone() {
    // Metal bars with a motor tremolo; the damper comes down when the note ends.
    static const VoiceShape shape{.modes = {{1.0, 1.0, 1.5}, {4.0, 0.22, 0.35}, {10.0, 0.05, 0.08}},
                                  .attack = 0.003,
                                  .release = 0.25,
                                  .ring = 8.0,
                                  .pitchDecay = 0.3,
                                  .tremoloHz = 5.2,
                                  .tremoloDepth = 0.22,
                                  .brightness = 0.4};
    return shape;
}

const VoiceShape& celesta() {
    // Struck steel plates over a resonator: nearly harmonic, sweet, and short in the treble.
    static const VoiceShape shape{
        .modes = {{1.0, 1.0, 0.8}, {2.0, 0.30, 0.35}, {3.0, 0.10, 0.18}, {4.16, 0.06, 0.07}},
        .attack = 0.002,
        .ring = 6.0,
        .pitchDecay = 0.4,
        .brightness = 0.5};
    return shape;
}

const VoiceShape& glockenspiel() {
    // Small steel bars: the bright inharmonic overtones of a free bar (2.76, 5.40).
    static const VoiceShape shape{.modes = {{1.0, 1.0, 0.30}, {2.76, 0.35, 0.12}, {5.40, 0.12, 0.05}},
                                  .attack = 0.0015,
                                  .ring = 3.0,
                                  .pitchDecay = 0.2,
                                  .brightness = 0.3};
    return shape;
}

const VoiceShape& electricPiano() {
    // A soft tine piano: a round fundamental, a little second and third harmonic, and a short
    // bright "tine" partial at the attack; the damper closes quickly when the key is released.
    static const VoiceShape shape{
        .modes = {{1.0, 1.0, 1.4}, {2.0, 0.25, 0.5}, {3.0, 0.07, 0.25}, {7.1, 0.05, 0.02}},
        .attack = 0.004,
        .release = 0.12,
        .ring = 8.0,
        .pitchDecay = 0.4,
        .brightness = 0.5};
    return shape;
}

const VoiceShape& padVoice() {
    // Held harmonics falling off quickly above the fourth: a soft, flute-like string pad with a
    // slow swell and a slow release.
    static const VoiceShape shape{.modes = {{1.0, 1.0, 0.0},
                                            {2.0, 0.40, 0.0},
                                            {3.0, 0.18, 0.0},
                                            {4.0, 0.09, 0.0},
                                            {5.0, 0.04, 0.0},
                                            {6.0, 0.02, 0.0}},
                                  .attack = 0.7,
                                  .release = 0.6,
                                  .ring = 60.0,
                                  .pitchDecay = 0.0};
    return shape;
}

const VoiceShape& pluckedBass() {
    // A plucked string: every harmonic decays, the higher ones faster, so the tone darkens.
    static const VoiceShape shape{.modes = {{1.0, 1.0, 1.1},
                                            {2.0, 0.45, 0.55},
                                            {3.0, 0.22, 0.35},
                                            {4.0, 0.10, 0.22},
                                            {5.0, 0.05, 0.15}},
                                  .attack = 0.004,
                                  .release = 0.10,
                                  .ring = 8.0,
                                  .pitchDecay = 0.0,
                                  .brightness = 0.6};
    return shape;
}

void renderNote(Stereo& out, double sampleRate, const VoiceShape& shape, const NoteEvent& note) {
    const double freq = midiToHz(note.pitch) * note.detune;
    const double decayScale = power2(-shape.pitchDecay * (note.pitch - 60.0) / 12.0);

    std::vector<Resonator> partials;
    double total = 0.0;
    double longestTau = 0.0;
    bool held = false;
    for (std::size_t i = 0; i < shape.modes.size(); ++i) {
        const Mode& mode = shape.modes[i];
        const double f = freq * mode.ratio;
        if (f > sampleRate * 0.42) {
            continue;
        }
        const double bright =
            std::max(0.0, 1.0 + shape.brightness * (note.velocity - 0.5) * static_cast<double>(i));
        const double amp = mode.amplitude * bright;
        total += amp;
        const double tau = mode.tau * std::clamp(decayScale, 0.4, 2.5);
        held = held || tau == 0.0;
        longestTau = std::max(longestTau, tau);
        partials.emplace_back(f, tau, sampleRate, amp);
    }
    if (partials.empty()) {
        return;
    }

    // A note lasts until its slowest partial, or the release after the key, is down 60 dB.
    double length = shape.ring;
    if (!held) {
        length = std::min(length, 7.0 * longestTau);
    }
    if (shape.release > 0.0) {
        length = std::min(length, note.duration + 7.0 * shape.release);
    }
    const auto frames = static_cast<std::size_t>(length * sampleRate);
    const auto attackFrames = std::max<std::size_t>(1, static_cast<std::size_t>(shape.attack * sampleRate));
    const auto holdFrames = static_cast<std::size_t>(note.duration * sampleRate);
    const auto endFadeFrames = std::min<std::size_t>(frames, static_cast<std::size_t>(0.03 * sampleRate));
    const double releaseStep = shape.release > 0.0 ? expo(-1.0 / (shape.release * sampleRate)) : 1.0;
    const PanGains pan = panGains(note.pan);
    const double gain = note.velocity / total;
    const auto first = static_cast<std::size_t>(note.start * sampleRate + 0.5);
    out.resize(std::max(out.frames(), first + frames));

    const double tremoloStep = 2.0 * Pi * shape.tremoloHz / sampleRate;
    double releaseLevel = 1.0;
    for (std::size_t i = 0; i < frames; ++i) {
        double x = 0.0;
        for (Resonator& partial : partials) {
            x += partial.next();
        }
        double env = 1.0;
        if (i < attackFrames) {
            env = 0.5 - 0.5 * cosine(Pi * static_cast<double>(i) / static_cast<double>(attackFrames));
        }
        if (i >= holdFrames) {
            releaseLevel *= releaseStep;
            env *= releaseLevel;
        }
        if (i + endFadeFrames >= frames) {
            env *= static_cast<double>(frames - i) / static_cast<double>(endFadeFrames + 1);
        }
        if (shape.tremoloDepth > 0.0) {
            env *= 1.0 - shape.tremoloDepth * (0.5 - 0.5 * cosine(tremoloStep * static_cast<double>(i)));
        }
        const double y = x * env * gain;
        out.left[first + i] += y * pan.left;
        out.right[first + i] += y * pan.right;
    }
}

} // namespace sounds
