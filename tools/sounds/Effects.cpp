// SPDX-License-Identifier: GPL-3.0-or-later
#include "Effects.h"

#include "Instruments.h"

#include <algorithm>

namespace sounds {

namespace {

// The effects' RMS levels (dBFS), chosen so that each one's loudest 400 ms sits near the music's
// loudness and the worst overlaps of play keep their sum below -1 dBFS (--measure shows both).
constexpr double SetFoundRmsDb = -26.5;
constexpr double CardTurnedRmsDb = -23.5;
constexpr double NoSetRmsDb = -25.0;
constexpr double TransitionRmsDb = -27.5;
constexpr double ClickRmsDb = -23.0;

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
    return finish(std::move(s), frames(0.9), 0.001, 0.2, SetFoundRmsDb, 1.2);
}

Stereo renderCardTurned() {
    // A card snapping over: a quick flick of paper (noise through a band-pass falling from
    // 2.2 kHz to 900 Hz) and the crisp tap of the card landing, its body at 600 Hz to 1.8 kHz,
    // where laptop speakers still carry it.
    const std::size_t n = frames(0.2);
    Stereo s(n);
    Noise noise(0xca4d0002ULL);
    StateVariableFilter flick;
    StateVariableFilter top;
    top.set(3800.0, 0.7, EffectRate); // takes the hiss off the top
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / EffectRate;
        flick.set(1300.0 * expo(-t / 0.03) + 900.0, 1.6, EffectRate);
        flick.process(noise.next());
        top.process(flick.band());
        const double env = (1.0 - expo(-t / 0.003)) * expo(-t / 0.022);
        const double x = top.low() * env;
        s.left[i] += x * 0.85;
        s.right[i] += x * 0.75;
    }
    Stereo tap(n);
    addPartial(tap, 0.038, 640.0, 0.022, 0.55, 0.1);
    addPartial(tap, 0.038, 1120.0, 0.016, 0.5, 0.1);
    addPartial(tap, 0.038, 1790.0, 0.010, 0.3, 0.1);
    addPartial(tap, 0.038, 2650.0, 0.005, 0.12, 0.1);
    addPartial(tap, 0.038, 330.0, 0.012, 0.12, 0.1);
    s.mix(tap, 1.0);
    // Nothing below the card's body: a thump would be all that is left of it on small speakers.
    removeDc(s, EffectRate, 280.0);
    return finish(std::move(s), n, 0.002, 0.05, CardTurnedRmsDb, 1.2);
}

Stereo renderNoSet() {
    // Two soft vibraphone notes falling a minor third, the second a little softer: a kind "not
    // this time" that rings out on its own.
    const std::size_t n = frames(1.2);
    Stereo s(n);
    renderNote(s, EffectRate, vibraphone(), {0.0, 0.16, 67.0, 0.8, -0.1, 1.0});  // G4
    renderNote(s, EffectRate, vibraphone(), {0.19, 0.28, 64.0, 0.52, 0.1, 1.0}); // E4
    renderNote(s, EffectRate, vibraphone(), {0.19, 0.28, 52.0, 0.2, 0.0, 1.0});  // E3 below
    s.resize(n);
    return finish(std::move(s), n, 0.003, 0.12, NoSetRmsDb);
}

Stereo renderTransition() {
    // A soft, short breath of air: noise through a gentle band-pass that rises and settles again
    // (350 Hz to 1.5 kHz), with the top rolled off, passing from left to right.
    const std::size_t n = frames(0.5);
    Stereo s(n);
    Noise noise(0x7a5e0002ULL);
    StateVariableFilter band;
    StateVariableFilter soft;
    StateVariableFilter softer;
    soft.set(1800.0, 0.7, EffectRate);
    softer.set(2400.0, 0.6, EffectRate);
    for (std::size_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(n); // 0..1
        // Rises quickly and falls away slowly.
        const double rise = sine(Pi * 0.5 * std::min(1.0, u / 0.35));
        const double fall = u < 0.35 ? 1.0 : cosine(Pi * 0.5 * (u - 0.35) / 0.65);
        const double env = rise * rise * fall * fall;
        const double cutoff = 350.0 * power2(2.1 * sine(Pi * u)); // 350 Hz .. 1.5 kHz .. 350 Hz
        band.set(cutoff, 1.1, EffectRate);
        band.process(noise.next());
        soft.process(band.band());
        softer.process(soft.low());
        const double x = softer.low() * env;
        const PanGains g = panGains(-0.6 + 1.2 * u);
        s.left[i] = x * g.left;
        s.right[i] = x * g.right;
    }
    return finish(std::move(s), n, 0.005, 0.05, TransitionRmsDb);
}

Stereo renderClick() {
    // A small, rounded tap: a few short resonances around 1.2 to 3.4 kHz and a breath of noise
    // at the start, with its sharpest peaks softened.
    const std::size_t n = frames(0.06);
    Stereo s(n);
    addPartial(s, 0.0, 2300.0, 0.008, 1.0, 0.0);
    addPartial(s, 0.0, 3400.0, 0.004, 0.4, 0.0);
    addPartial(s, 0.0, 1250.0, 0.012, 0.6, 0.0);
    addPartial(s, 0.0, 720.0, 0.010, 0.25, 0.0);
    Noise noise(0xc1c0002ULL);
    for (std::size_t i = 0; i < frames(0.003); ++i) {
        const double x = noise.next() * 0.25 * expo(-static_cast<double>(i) / (0.0006 * EffectRate));
        s.left[i] += x;
        s.right[i] += x;
    }
    return finish(std::move(s), n, 0.0008, 0.02, ClickRmsDb, 2.0);
}

Stereo renderSpare(int which) {
    // Never played by the game; kept short and very quiet.
    Stereo s(frames(0.1));
    addPartial(s, 0.0, 440.0 * (1.0 + 0.25 * which), 0.03, 1.0, 0.0);
    return finish(std::move(s), frames(0.1), 0.005, 0.03, -40.0);
}

} // namespace sounds
