// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tuned voices built from decaying partials (modal synthesis): mallets, bells, a soft electric
// piano, a warm pad and a plucked bass. Each voice adds one note into a stereo buffer.

#include "Dsp.h"

#include <vector>

namespace sounds {

struct Mode {
    double ratio;     // frequency as a multiple of the note's
    double amplitude; // relative level
    double tau;       // decay time constant in seconds at middle C; 0 holds the level
};

struct VoiceShape {
    std::vector<Mode> modes;
    double attack = 0.003;     // seconds of raised-cosine rise
    double release = 0.0;      // decay time constant after the note ends; 0 lets it ring
    double ring = 8.0;         // longest time a note sounds after its start, in seconds
    double pitchDecay = 0.5;   // lower notes ring longer: tau * (middle C / f)^pitchDecay
    double tremoloHz = 0.0;    // amplitude tremolo (vibraphone motor)
    double tremoloDepth = 0.0; // 0..1
    double brightness = 0.0;   // louder notes get more of the upper modes: amp * (1 + b (v - 0.5) index)
};

const VoiceShape& marimba();
const VoiceShape& vibraphone();
const VoiceShape& celesta();
const VoiceShape& glockenspiel();
const VoiceShape& electricPiano();
const VoiceShape& padVoice();
const VoiceShape& pluckedBass();

struct NoteEvent {
    double start = 0.0;    // seconds
    double duration = 0.0; // seconds the key is held
    double pitch = 60.0;   // MIDI note number, fractions allowed
    double velocity = 1.0; // 0..1
    double pan = 0.0;      // -1 left .. 1 right
    double detune = 1.0;   // frequency factor
};

void renderNote(Stereo& out, double sampleRate, const VoiceShape& shape, const NoteEvent& note);

} // namespace sounds
