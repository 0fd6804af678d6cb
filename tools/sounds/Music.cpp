// SPDX-License-Identifier: GPL-3.0-or-later
#include "Music.h"

#include "Instruments.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace sounds {

namespace {

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::string_view part : split(text, ' ')) {
        if (!part.empty()) {
            out.push_back(part);
        }
    }
    return out;
}

int pitchClass(char letter) {
    static const int classes[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (letter < 'A' || letter > 'G') {
        throw std::invalid_argument(std::string("bad note letter ") + letter);
    }
    return classes[letter - 'A'];
}

// Root pitch class and the length of its name ("F", "F#", "Bb").
std::pair<int, std::size_t> parseRoot(std::string_view name) {
    int pc = pitchClass(name.at(0));
    std::size_t used = 1;
    if (name.size() > 1 && name[1] == '#') {
        ++pc;
        ++used;
    } else if (name.size() > 1 && name[1] == 'b') {
        --pc;
        ++used;
    }
    return {(pc + 12) % 12, used};
}

double parseBeats(std::string_view text) {
    // Lengths are written as whole numbers or with one decimal digit group: "1", "1.5", "0.25".
    double whole = 0.0;
    double fraction = 0.0;
    double unit = 1.0;
    bool point = false;
    for (char c : text) {
        if (c == '.') {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (point) {
                unit /= 10.0;
                fraction += (c - '0') * unit;
            } else {
                whole = whole * 10.0 + (c - '0');
            }
        } else {
            throw std::invalid_argument("bad length " + std::string(text));
        }
    }
    return whole + fraction;
}

} // namespace

int parsePitch(std::string_view name) {
    const auto [pc, used] = parseRoot(name);
    const std::string_view octave = name.substr(used);
    if (octave.size() != 1 || octave[0] < '0' || octave[0] > '8') {
        throw std::invalid_argument("bad pitch " + std::string(name));
    }
    // Cb and B# stay in their written octave's letter: Bb4 is just below B4.
    int pitch = 12 * (octave[0] - '0' + 1) + pitchClass(name[0]);
    if (used == 2) {
        pitch += name[1] == '#' ? 1 : -1;
    }
    return pitch;
}

std::vector<ScoreNote> parseMelody(std::string_view text, double startBeat, int beatsPerBar) {
    std::vector<ScoreNote> notes;
    double beat = startBeat;
    for (std::string_view bar : split(text, '|')) {
        double barBeats = 0.0;
        for (std::string_view word : words(bar)) {
            const std::size_t colon = word.find(':');
            if (colon == std::string_view::npos) {
                throw std::invalid_argument("missing length in " + std::string(word));
            }
            const double beats = parseBeats(word.substr(colon + 1));
            const std::string_view name = word.substr(0, colon);
            if (name != "r") {
                notes.push_back({beat, beats, parsePitch(name)});
            }
            beat += beats;
            barBeats += beats;
        }
        if (std::fabs(barBeats - beatsPerBar) > 1e-9) {
            throw std::invalid_argument("bar of " + std::to_string(barBeats) + " beats: " + std::string(bar));
        }
    }
    return notes;
}

std::vector<ChordSpan> parseChords(std::string_view text, double startBeat, int beatsPerBar) {
    std::vector<ChordSpan> spans;
    double beat = startBeat;
    for (std::string_view bar : split(text, '|')) {
        const std::vector<std::string_view> names = words(bar);
        if (names.empty() || names.size() > 2) {
            throw std::invalid_argument("a bar holds one or two chords: " + std::string(bar));
        }
        const double beats = static_cast<double>(beatsPerBar) / static_cast<double>(names.size());
        for (std::string_view name : names) {
            const auto [root, used] = parseRoot(name);
            const std::string_view quality = name.substr(used);
            std::vector<int> intervals;
            if (quality.empty()) {
                intervals = {0, 4, 7};
            } else if (quality == "m") {
                intervals = {0, 3, 7};
            } else if (quality == "7") {
                intervals = {0, 4, 7, 10};
            } else if (quality == "m7") {
                intervals = {0, 3, 7, 10};
            } else if (quality == "maj7") {
                intervals = {0, 4, 7, 11};
            } else {
                throw std::invalid_argument("unknown chord " + std::string(name));
            }
            spans.push_back({beat, beats, root, intervals});
            beat += beats;
        }
    }
    return spans;
}

namespace {

// The chord's tones in close position from `low` up, within one octave.
std::vector<int> voicing(const ChordSpan& chord, int low) {
    std::vector<int> tones;
    for (int interval : chord.intervals) {
        const int pc = (chord.root + interval) % 12;
        tones.push_back(low + ((pc - low % 12) + 12) % 12);
    }
    std::sort(tones.begin(), tones.end());
    return tones;
}

int bassRoot(const ChordSpan& chord) {
    return 38 + ((chord.root - 38 % 12) + 12) % 12;
} // D2..C#3

// The players of a piece, each rendering into its own stem so the mix can balance them.
class Band {
  public:
    Band(double sampleRate, double beatsPerMinute, int beatsPerBar, std::uint64_t seed)
        : sampleRate_(sampleRate), secondsPerBeat_(60.0 / beatsPerMinute), beatsPerBar_(beatsPerBar),
          humanize_(seed) {}

    int beatsPerBar() const { return beatsPerBar_; }
    double seconds(double beat) const { return beat * secondsPerBeat_; }

    enum Stem { Lead, Accompaniment, Pad, Bass, StemCount };

    void play(Stem stem, const VoiceShape& shape, double beat, double beats, double pitch, double velocity,
              double pan, double detune = 1.0) {
        // A little life: loudness varies by a few percent, always the same way.
        const double v = velocity * (1.0 + 0.06 * humanize_.next());
        renderNote(stems_[stem], sampleRate_, shape, {seconds(beat), seconds(beats), pitch, v, pan, detune});
    }

    void melody(const VoiceShape& shape, const std::vector<ScoreNote>& notes, double velocity, double pan,
                int transpose = 0) {
        for (const ScoreNote& n : notes) {
            // Notes on the beat are leaned on a little more than those between.
            const double onBeat = std::fabs(n.beat - std::floor(n.beat)) < 1e-9 ? 1.0 : 0.85;
            play(Lead, shape, n.beat, n.beats, n.pitch + transpose, velocity * onBeat, pan);
        }
    }

    void pad(const std::vector<ChordSpan>& chords, double velocity, double holdLast = 0.0) {
        for (std::size_t i = 0; i < chords.size(); ++i) {
            const ChordSpan& c = chords[i];
            const double beats = c.beats + (i + 1 == chords.size() ? holdLast : 0.0);
            const std::vector<int> tones = voicing(c, 55);
            for (std::size_t t = 0; t < tones.size(); ++t) {
                // Two slightly detuned players, one each side, make the pad wide and warm.
                const double spread = (t % 2 == 0) ? 0.6 : -0.6;
                play(Pad, padVoice(), c.beat, beats, tones[t], velocity, spread, 1.0015);
                play(Pad, padVoice(), c.beat, beats, tones[t], velocity, -spread, 0.9985);
            }
        }
    }

    Stereo mix(const double (&gains)[StemCount]) const {
        Stereo out;
        for (int s = 0; s < StemCount; ++s) {
            out.mix(stems_[s], gains[s]);
        }
        return out;
    }

    double stemRms(Stem stem) const { return rms(stems_[stem]); }

  private:
    double sampleRate_;
    double secondsPerBeat_;
    int beatsPerBar_;
    Noise humanize_;
    Stereo stems_[StemCount];
};

// The music's sample peaks stay below this (dBFS).
constexpr double MusicCeilingDb = -13.0;
// RMS levels (dBFS) that give the two pieces one loudness.
constexpr double GameMusicRmsDb = -24.6;
constexpr double MenuMusicRmsDb = -25.2;

// Reverb, a fade at both ends, and the level: the loudness sits near the effects' (about
// -22 LUFS), and a gentle look-ahead limiter keeps the mallets' attacks from peaking far above it,
// so the effects can sound over the music without the sum clipping.
// The piece ends `totalSeconds` in, fading over the last `fadeSeconds` as the final chord and
// the room die away.
Stereo master(Stereo mix, double sampleRate, double totalSeconds, double fadeSeconds, double levelDb) {
    mix.resize(static_cast<std::size_t>(totalSeconds * sampleRate));
    addReverb(mix, sampleRate, 0.30, 0.72, 0.35);
    removeDc(mix, sampleRate, 12.0);
    fadeIn(mix, static_cast<std::size_t>(0.02 * sampleRate));
    fadeOut(mix, static_cast<std::size_t>(fadeSeconds * sampleRate));
    scale(mix, dbToGain(levelDb) / rms(mix));
    limitPeaks(mix, sampleRate, dbToGain(MusicCeilingDb), 0.004, 0.12);
    return mix;
}

// The chords of a piece, section after section; each section starts where the last one ended.
class Harmony {
  public:
    explicit Harmony(int beatsPerBar) : bar_(beatsPerBar) {}

    // Appends a section's chords and returns the beat it starts on.
    double add(const char* chordText) {
        const std::vector<ChordSpan> spans = parseChords(chordText, at_, bar_);
        chords_.insert(chords_.end(), spans.begin(), spans.end());
        const double start = at_;
        at_ = spans.back().beat + spans.back().beats;
        return start;
    }

    double end() const { return at_; }
    const std::vector<ChordSpan>& chords() const { return chords_; }

  private:
    int bar_;
    double at_ = 0.0;
    std::vector<ChordSpan> chords_;
};

} // namespace

Stereo renderGameMusic(double sampleRate) {
    Band band(sampleRate, 96.0, 4, 0x5eed0001ULL);
    const int bar = band.beatsPerBar();

    // Sections, in bars: intro 2, A 8, A' 8, B 8, A' 8, coda 3.
    const char* introChords = "F | C";
    const char* aChords = "F | Dm | Bb | C | F | Am | Bb C | F";
    const char* a2Chords = "F | Dm | Gm | C | Am | Dm | Gm C | F";
    const char* bChords = "Bb | C | Am | Dm | Gm | C | Bb | C7";
    const char* codaChords = "Bb | C | F";

    const char* aMelody = "C5:1 F5:1 A5:1.5 G5:0.5 | F5:1 D5:1 A4:2 | Bb4:1 D5:1 F5:1 G5:1 | "
                          "E5:1.5 D5:0.5 C5:2 | C5:1 F5:1 A5:1 C6:1 | C6:1.5 A5:0.5 G5:1 E5:1 | "
                          "F5:1 D5:1 E5:1 G5:1 | F5:3 r:1";
    const char* a2Melody = "C5:1 F5:1 A5:1.5 G5:0.5 | F5:1 A5:1 D6:2 | D6:1 Bb5:1 G5:1.5 A5:0.5 | "
                           "G5:1 E5:1 C5:2 | E5:1 A5:1 C6:1 A5:1 | D6:1.5 C6:0.5 A5:1 F5:1 | "
                           "G5:1 Bb5:1 A5:0.5 G5:0.5 E5:1 | F5:3 r:1";
    const char* bMelody = "D5:2 F5:1 Bb5:1 | C6:3 G5:1 | A5:2 E5:1 C5:1 | D5:3 r:1 | "
                          "Bb4:1 D5:1 G5:1 Bb5:1 | A5:1.5 G5:0.5 E5:2 | F5:1 G5:1 A5:1 Bb5:1 | "
                          "C6:2 Bb5:1 G5:1";
    const char* codaMelody = "D5:1 C5:1 Bb4:1 G4:1 | A4:2 G4:2 | F4:4";

    Harmony harmony(bar);
    auto section = [&harmony](const char* chordText) { return harmony.add(chordText); };

    // Harmony first: every section's chords in order.
    const double intro = section(introChords);
    const double a1 = section(aChords);
    const double a2 = section(a2Chords);
    const double b = section(bChords);
    const double a3 = section(a2Chords);
    const double coda = section(codaChords);
    const double end = harmony.end();
    const std::vector<ChordSpan>& chords = harmony.chords();
    (void)intro;

    // Melody: marimba, the vibraphone takes over in B, a celesta an octave up adds sparkle to
    // the last A'.
    band.melody(marimba(), parseMelody(aMelody, a1, bar), 0.9, -0.1);
    band.melody(marimba(), parseMelody(a2Melody, a2, bar), 0.9, -0.1);
    band.melody(vibraphone(), parseMelody(bMelody, b, bar), 0.65, -0.15);
    band.melody(marimba(), parseMelody(a2Melody, a3, bar), 0.9, -0.1);
    band.melody(celesta(), parseMelody(a2Melody, a3, bar), 0.22, 0.35, 12);
    band.melody(vibraphone(), parseMelody(codaMelody, coda, bar), 0.75, -0.1);

    for (std::size_t i = 0; i < chords.size(); ++i) {
        const ChordSpan& c = chords[i];
        const bool inB = c.beat >= b && c.beat < a3;
        const bool last = i + 1 == chords.size();
        const int root = bassRoot(c);
        std::vector<int> tones = voicing(c, 55);
        tones.push_back(tones.front() + 12);

        // Bass: a light lilt (root, a pick-up on the root, the fifth); long roots in B.
        if (last) {
            band.play(Band::Bass, pluckedBass(), c.beat, c.beats + 2.0, root, 0.8, 0.0);
        } else if (inB || c.beats < bar) {
            band.play(Band::Bass, pluckedBass(), c.beat, c.beats, root, 0.8, 0.0);
        } else {
            band.play(Band::Bass, pluckedBass(), c.beat, 1.4, root, 0.8, 0.0);
            band.play(Band::Bass, pluckedBass(), c.beat + 1.5, 0.45, root, 0.5, 0.0);
            band.play(Band::Bass, pluckedBass(), c.beat + 2.0, 1.9, root + 7, 0.7, 0.0);
        }

        // Electric piano: flowing eighths, calmer quarters in B, a rolled chord at the end.
        if (last) {
            for (std::size_t t = 0; t < tones.size(); ++t) {
                band.play(Band::Accompaniment, electricPiano(), c.beat + 0.12 * t, c.beats + 2.0, tones[t],
                          0.45, 0.3);
            }
            continue;
        }
        static const int eighths[] = {0, 1, 2, 3, 2, 1, 2, 1};
        static const int quarters[] = {0, 2, 1, 3};
        const double step = inB ? 1.0 : 0.5;
        const int count = static_cast<int>(c.beats / step + 0.5);
        for (int k = 0; k < count; ++k) {
            const int index = inB ? quarters[k % 4] : eighths[k % 8];
            const int tone = tones[std::min<std::size_t>(index, tones.size() - 1)];
            const double velocity = (k == 0) ? 0.42 : 0.3;
            band.play(Band::Accompaniment, electricPiano(), c.beat + k * step, step * 0.9, tone, velocity,
                      0.3);
        }
    }
    band.pad(chords, 0.2, 2.0);

    const double gains[] = {1.0, 0.55, 0.35, 0.65};
    // The last chord is held two beats past the final bar, then rings out for 3.5 s.
    return master(band.mix(gains), sampleRate, band.seconds(end + 2.0) + 3.5, 2.5, GameMusicRmsDb);
}

Stereo renderMenuMusic(double sampleRate) {
    Band band(sampleRate, 112.0, 3, 0x5eed0002ULL);
    const int bar = band.beatsPerBar();

    // Sections, in bars: intro 2, A 8, B 8, A' 8, coda 2.
    const char* introChords = "G | D";
    const char* aChords = "G | Em | C | D | G | Em | Am | D7";
    const char* bChords = "C | D | Bm | Em | Am | D | G | D7";
    const char* a2Chords = "G | Em | C | D | C | Am | D7 | G";
    const char* codaChords = "C | G";

    const char* aMelody = "D5:1 G5:1 B5:1 | B5:2 A5:0.5 G5:0.5 | E5:1 G5:1 C6:1 | A5:2 F#5:1 | "
                          "D5:1 G5:1 B5:1 | D6:2 B5:1 | C6:1 B5:1 A5:1 | F#5:2 A5:1";
    const char* bMelody = "G5:1 E5:1 G5:1 | F#5:1 A5:1 D6:1 | D6:2 B5:1 | G5:3 | "
                          "A5:1 C6:1 E6:1 | D6:1.5 C6:0.5 A5:1 | B5:1 A5:1 G5:1 | A5:2 r:1";
    const char* a2Melody = "D5:1 G5:1 B5:1 | B5:2 A5:0.5 G5:0.5 | E5:1 G5:1 C6:1 | A5:2 F#5:1 | "
                           "E5:1 G5:1 E6:1 | C6:2 A5:1 | F#5:1 A5:1 C6:1 | B5:3";
    const char* codaMelody = "C6:1 B5:1 A5:1 | G5:3";

    Harmony harmony(bar);
    auto section = [&harmony](const char* chordText) { return harmony.add(chordText); };
    section(introChords);
    const double a1 = section(aChords);
    const double b = section(bChords);
    const double a2 = section(a2Chords);
    const double coda = section(codaChords);
    const double end = harmony.end();
    const std::vector<ChordSpan>& chords = harmony.chords();

    // Celesta sings the tune; the vibraphone answers in B and joins softly, an octave down, in A'.
    band.melody(celesta(), parseMelody(aMelody, a1, bar), 0.85, 0.0);
    band.melody(vibraphone(), parseMelody(bMelody, b, bar), 0.8, -0.1);
    band.melody(celesta(), parseMelody(a2Melody, a2, bar), 0.85, 0.0);
    band.melody(vibraphone(), parseMelody(a2Melody, a2, bar), 0.3, -0.3, -12);
    band.melody(celesta(), parseMelody(codaMelody, coda, bar), 0.85, 0.0);

    // Waltz accompaniment: the bass on one, the piano's chord on two and three.
    for (std::size_t i = 0; i < chords.size(); ++i) {
        const ChordSpan& c = chords[i];
        const bool last = i + 1 == chords.size();
        const std::vector<int> tones = voicing(c, 55);
        const int root = bassRoot(c);
        if (last) {
            band.play(Band::Bass, pluckedBass(), c.beat, 6.0, root, 0.8, 0.0);
            for (std::size_t t = 0; t < tones.size(); ++t) {
                band.play(Band::Accompaniment, electricPiano(), c.beat + 0.15 * t, 6.0, tones[t], 0.45, 0.25);
            }
            continue;
        }
        band.play(Band::Bass, pluckedBass(), c.beat, 2.8, root, 0.8, 0.0);
        for (int k = 1; k < 3; ++k) {
            for (std::size_t t = 0; t < tones.size(); ++t) {
                band.play(Band::Accompaniment, electricPiano(), c.beat + k, 0.6, tones[t],
                          k == 1 ? 0.3 : 0.25, 0.25);
            }
        }
    }
    band.pad(chords, 0.2, 4.0);

    const double gains[] = {1.0, 0.45, 0.35, 0.65};
    // The last chord rings for a bar past the final one, then fades with the room.
    return master(band.mix(gains), sampleRate, band.seconds(end + 3.0) + 3.5, 2.5, MenuMusicRmsDb);
}

} // namespace sounds
