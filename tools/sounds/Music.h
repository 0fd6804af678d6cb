// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's two original pieces, written as notes and chords and rendered by the voices of
// Instruments.h.

#include "Dsp.h"

#include <string_view>
#include <vector>

namespace sounds {

// Calm, light music for playing (F major, 4/4, 96 beats a minute, about 96 s).
Stereo renderGameMusic(double sampleRate);

// Inviting music for the menu (G major, 3/4 waltz, 112 beats a minute, about 48 s).
Stereo renderMenuMusic(double sampleRate);

// Notation used by the pieces, public for the generator's checks.
struct ScoreNote {
    double beat;  // from the start of the piece
    double beats; // length
    int pitch;    // MIDI note number, C4 = 60
};

// "C5:1 F#5:0.5 Bb4:1.5 r:1 | ..." : pitch (or r for a rest) and length in beats; each bar
// between bar lines must last beatsPerBar beats. Throws std::invalid_argument otherwise.
std::vector<ScoreNote> parseMelody(std::string_view text, double startBeat, int beatsPerBar);
int parsePitch(std::string_view name);

struct ChordSpan {
    double beat;
    double beats;
    int root;                   // pitch class, C = 0
    std::vector<int> intervals; // semitones above the root
};

// "F | Dm | Bb C | C7": one or two chords a bar, sharing the bar equally.
std::vector<ChordSpan> parseChords(std::string_view text, double startBeat, int beatsPerBar);

} // namespace sounds
