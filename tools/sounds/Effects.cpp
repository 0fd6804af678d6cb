#include "Effects.h"

#include "Instruments.h"

#include <algorithm>

namespace sounds {

namespace {

std::size_t frames(double seconds) {
    return static_cast<std::size_t>(seconds * EffectRate + 0.5);
}

// A smooth tanh-like curve (a Pade approximant, exact at +-3): rounds off the first peaks of a
// short sound so it carries more body at the same peak level.
double soften(double x) {
    const double c = std::clamp(x, -3.0, 3.0);
    return c * (27.0 + c * c) / (27.0 + 9.0 * c * c);
}

// Clean ends and a level: an RMS of `rmsDb`, but no peak above -1.5 dBFS. `drive` above 1
// softens the peaks first.
Stereo finish(Stereo s, std::size_t totalFrames, double fadeInSeconds, double fadeOutSeconds, double rmsDb,
              double drive = 1.0) {
    s.resize(totalFrames);
    if (drive > 1.0) {
        const double g = drive / peak(s);
        for (std::size_t i = 0; i < s.frames(); ++i) {
            s.left[i] = soften(s.left[i] * g);
            s.right[i] = soften(s.right[i] * g);
        }
    }
    removeDc(s, EffectRate, 20.0);
    fadeIn(s, std::max<std::size_t>(2, frames(fadeInSeconds)));
    fadeOut(s, frames(fadeOutSeconds));
    scale(s, std::min(dbToGain(rmsDb) / rms(s), dbToGain(-1.5) / peak(s)));
    return s;
}

void addPartial(Stereo& s, double start, double freq, double tau, double amp, double pan) {
    Resonator r(freq, tau, EffectRate, amp);
    const PanGains g = panGains(pan);
    const std::size_t first = frames(start);
    for (std::size_t i = first; i < s.frames(); ++i) {
        const double x = r.next();
        s.left[i] += x * g.left;
        s.right[i] += x * g.right;
    }
}

} // namespace

Stereo renderTick() {
    // A small wooden block: a few inharmonic body modes, gone in a few tens of milliseconds.
    Stereo s(TickFrames);
    addPartial(s, 0.0, 1650.0, 0.008, 1.0, 0.0);
    addPartial(s, 0.0, 2870.0, 0.005, 0.55, 0.0);
    addPartial(s, 0.0, 4410.0, 0.003, 0.3, 0.0);
    addPartial(s, 0.0, 620.0, 0.012, 0.35, 0.0);
    return finish(std::move(s), TickFrames, 0.0004, 0.015, -24.0);
}

Stereo renderSetFound() {
    // C major arpeggio rising over an octave on a glockenspiel, spread from left to right,
    // with a little room around it.
    Stereo s(frames(0.9));
    const int notes[] = {84, 88, 91, 96}; // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) {
        const double velocity = i == 3 ? 1.0 : 0.8;
        renderNote(s, EffectRate, glockenspiel(),
                   {0.065 * i, 0.2, static_cast<double>(notes[i]), velocity, -0.45 + 0.3 * i, 1.0});
    }
    // A soft fifth below the top gives the chime body.
    renderNote(s, EffectRate, celesta(), {0.195, 0.4, 79.0, 0.35, 0.0, 1.0});
    s.resize(frames(0.9));
    addReverb(s, EffectRate, 0.25, 0.5, 0.4);
    return finish(std::move(s), frames(0.9), 0.001, 0.2, -13.0, 1.2);
}

Stereo renderCardTurned() {
    // A flick of paper (filtered noise falling in pitch) and the soft pat of the card landing.
    Stereo s(frames(0.16));
    Noise noise(0xca4d0001ULL);
    StateVariableFilter filter;
    StateVariableFilter soften;
    soften.set(4500.0, 0.7, EffectRate); // takes the hiss off the top
    const std::size_t n = s.frames();
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / EffectRate;
        filter.set(3200.0 * expo(-t / 0.05) + 700.0, 1.2, EffectRate);
        filter.process(noise.next());
        soften.process(filter.band());
        const double env = (1.0 - expo(-t / 0.004)) * expo(-t / 0.04);
        const double x = soften.low() * env;
        s.left[i] += x * 0.9;
        s.right[i] += x * 0.7;
    }
    Stereo pat(n);
    addPartial(pat, 0.045, 190.0, 0.025, 0.8, 0.1);
    addPartial(pat, 0.045, 410.0, 0.014, 0.4, 0.1);
    s.mix(pat, 1.0);
    return finish(std::move(s), n, 0.002, 0.04, -16.0, 1.3);
}

Stereo renderNoSet() {
    // Two soft vibraphone notes falling a minor third, the second with its octave below:
    // a kind "not this time".
    Stereo s(frames(0.55));
    renderNote(s, EffectRate, vibraphone(), {0.0, 0.16, 67.0, 0.8, -0.1, 1.0});  // G4
    renderNote(s, EffectRate, vibraphone(), {0.17, 0.25, 64.0, 0.9, 0.1, 1.0});  // E4
    renderNote(s, EffectRate, vibraphone(), {0.17, 0.25, 52.0, 0.35, 0.0, 1.0}); // E3 below
    return finish(std::move(s), frames(0.55), 0.003, 0.15, -15.0);
}

Stereo renderTransition() {
    // Noise through a resonant band-pass that sweeps up and back down while the sound moves
    // from left to right: air rushing past.
    const std::size_t n = frames(0.85);
    Stereo s(n);
    Noise noise(0x7a5e0001ULL);
    StateVariableFilter first;
    StateVariableFilter second;
    for (std::size_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(n); // 0..1
        const double bell = sine(Pi * u);                                 // rises then falls
        const double cutoff = 250.0 * power2(3.6 * sine(Pi * u * 0.9));   // 250 Hz .. 3 kHz
        first.set(cutoff, 2.5, EffectRate);
        second.set(cutoff * 1.5, 1.5, EffectRate);
        const double in = noise.next();
        first.process(in);
        second.process(in);
        const double x = (first.band() + 0.3 * second.low()) * bell * bell;
        const PanGains g = panGains(-0.8 + 1.6 * u);
        s.left[i] = x * g.left;
        s.right[i] = x * g.right;
    }
    return finish(std::move(s), n, 0.005, 0.05, -14.0, 1.2);
}

Stereo renderClick() {
    // A sharp, bright tap: short high resonances and a touch of noise at the start.
    const std::size_t n = frames(0.04);
    Stereo s(n);
    addPartial(s, 0.0, 3400.0, 0.006, 1.0, 0.0);
    addPartial(s, 0.0, 5200.0, 0.003, 0.5, 0.0);
    addPartial(s, 0.0, 1200.0, 0.009, 0.5, 0.0);
    Noise noise(0xc1c0001ULL);
    for (std::size_t i = 0; i < frames(0.003); ++i) {
        const double x = noise.next() * 0.3 * expo(-static_cast<double>(i) / (0.0006 * EffectRate));
        s.left[i] += x;
        s.right[i] += x;
    }
    return finish(std::move(s), n, 0.0002, 0.01, -15.0, 2.0);
}

Stereo renderSpare(int which) {
    // Never played by the game; kept short and very quiet.
    Stereo s(frames(0.1));
    addPartial(s, 0.0, 440.0 * (1.0 + 0.25 * which), 0.03, 1.0, 0.0);
    return finish(std::move(s), frames(0.1), 0.005, 0.03, -40.0);
}

} // namespace sounds
