// SPDX-License-Identifier: GPL-3.0-or-later
// The committed sound libraries: assets/snd.sdl holds every cue in a format the player loads,
// within its length, with silent ends, balanced with the music (loudness measured to EBU R 128
// with libebur128), never clipping where play overlaps cues, and each effect with its character;
// assets/tick.sdl is the built-in library; and the generator in tools/sounds makes both files
// again byte for byte.

#include "core/SoundCues.h"
#include "core/SoundLibrary.h"

#include "Loudness.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string assetDir = TESKRA_SOURCE_DIR "/assets";

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::int16_t> samples(const core::LibrarySound& sound) {
    std::vector<std::int16_t> out(sound.Data.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::int16_t>(sound.Data[2 * i] | (sound.Data[2 * i + 1] << 8));
    }
    return out;
}

double seconds(const core::LibrarySound& sound) {
    return static_cast<double>(sound.Data.size() / sound.Format.nBlockAlign) / sound.Format.nSamplesPerSec;
}

double peakDb(const std::vector<std::int16_t>& s) {
    int top = 0;
    for (std::int16_t v : s) {
        top = std::max(top, std::abs(static_cast<int>(v)));
    }
    return 20.0 * std::log10(std::max(top, 1) / 32768.0);
}

double rmsDb(const std::vector<std::int16_t>& s) {
    double sum = 0.0;
    for (std::int16_t v : s) {
        sum += static_cast<double>(v) * v;
    }
    return 20.0 * std::log10(std::sqrt(sum / static_cast<double>(s.size())) / 32768.0);
}

class SoundAssets : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { library_ = core::readSoundLibraryFile(assetDir + "/snd.sdl"); }
    static void TearDownTestSuite() { library_.clear(); }
    // A sound as the player builds it: pan and volume applied.
    static sounds::StereoPcm heard(int cue) {
        return sounds::heardAs(library_.at(static_cast<std::size_t>(cue)));
    }
    static std::vector<core::LibrarySound> library_;
};

std::vector<core::LibrarySound> SoundAssets::library_;

struct Role {
    int index;
    const char* what;
    double minSeconds;
    double maxSeconds;
    bool music;
};

// Every sound of the library with the length its role allows. 0 is the tick of the built-in
// library; 1, 5 and 8 are never played.
const Role roles[] = {
    {0, "tick", 3276.0 / 44100.0, 3276.0 / 44100.0, false},
    {1, "spare", 0.01, 0.5, false},
    {core::CueSetFound, "set found chime", 0.2, 1.0, false},
    {core::CueCardTurned, "card flip", 0.05, 0.25, false},
    {core::CueGameMusic, "game music", 60.0, 120.0, true},
    {5, "spare", 0.01, 0.5, false},
    {core::CueNoSet, "gentle no", 0.3, 1.3, false},
    {core::CueTransition, "whoosh", 0.25, 0.6, false}, // heard at every screen change: short
    {8, "spare", 0.01, 0.5, false},
    {core::CueClick, "click", 0.01, 0.08, false},
    {core::CueMenuMusic, "menu music", 30.0, 90.0, true},
};

const int playedEffects[] = {core::CueSetFound, core::CueCardTurned, core::CueNoSet, core::CueTransition,
                             core::CueClick};

TEST_F(SoundAssets, LibraryHoldsEveryCueInAFormatThePlayerLoads) {
    ASSERT_GE(library_.size(), 11u);
    EXPECT_LE(fileBytes(assetDir + "/snd.sdl").size(), 16u * 1000u * 1000u);
    for (const Role& role : roles) {
        SCOPED_TRACE(std::string("sound ") + std::to_string(role.index) + " (" + role.what + ")");
        const core::LibrarySound& s = library_.at(static_cast<std::size_t>(role.index));
        const core::WaveFormat& f = s.Format;
        EXPECT_EQ(f.wFormatTag, 1);
        EXPECT_EQ(f.nChannels, 2);
        EXPECT_EQ(f.wBitsPerSample, 16);
        EXPECT_EQ(f.nBlockAlign, 4);
        EXPECT_EQ(f.nAvgBytesPerSec, f.nSamplesPerSec * 4);
        EXPECT_EQ(f.cbSize, 0);
        EXPECT_EQ(s.Pan, 0);
        EXPECT_EQ(s.Volume, 0);
        EXPECT_EQ(s.Data.size() % 4, 0u);
        if (role.music) {
            EXPECT_TRUE(f.nSamplesPerSec == 22050 || f.nSamplesPerSec == 32000) << f.nSamplesPerSec;
        } else {
            EXPECT_EQ(f.nSamplesPerSec, 44100u);
        }
        EXPECT_GE(seconds(s), role.minSeconds - 1e-9);
        EXPECT_LE(seconds(s), role.maxSeconds + 1e-9);
    }
}

TEST_F(SoundAssets, LevelsLeaveHeadroomWithSilentEndsAndNoOffset) {
    ASSERT_GE(library_.size(), 11u);
    for (const Role& role : roles) {
        SCOPED_TRACE(std::string("sound ") + std::to_string(role.index) + " (" + role.what + ")");
        const std::vector<std::int16_t> s = samples(library_[static_cast<std::size_t>(role.index)]);
        EXPECT_LE(peakDb(s), -1.0);
        if (std::string(role.what) == "spare") {
            EXPECT_LE(peakDb(s), -20.0) << "a spare sound should be quiet";
        }
        // Starts and ends on zero: nothing for the speaker to jump to or from.
        EXPECT_EQ(s[0], 0);
        EXPECT_EQ(s[1], 0);
        EXPECT_EQ(s[s.size() - 2], 0);
        EXPECT_EQ(s[s.size() - 1], 0);
        // No DC offset.
        double sum = 0.0;
        for (std::int16_t v : s) {
            sum += v;
        }
        EXPECT_LE(std::fabs(sum / static_cast<double>(s.size())), 0.005 * 32768.0);
    }
}

// What a player hears of the balance: the two pieces alike, and every effect's loudest 400 ms
// near the music's integrated loudness, so no effect jumps out of the music or is lost in it.
TEST_F(SoundAssets, EffectsSitWithinSixLuOfTheMusicAndThePiecesWithinOneLu) {
    const sounds::Loudness game = sounds::measureLoudness(heard(core::CueGameMusic));
    const sounds::Loudness menu = sounds::measureLoudness(heard(core::CueMenuMusic));
    ASSERT_TRUE(game.integrated && menu.integrated);
    EXPECT_NEAR(*game.integrated, *menu.integrated, 1.0);
    for (int effect : playedEffects) {
        SCOPED_TRACE("effect " + std::to_string(effect));
        const double loudest = sounds::measureLoudness(heard(effect)).loudestMomentary;
        EXPECT_NEAR(loudest, *game.integrated, 6.0);
        EXPECT_NEAR(loudest, *menu.integrated, 6.0);
    }
}

// The cues that play can sound together: summed as they are built (pan and volume applied), the
// worst overlaps stay at or below -1 dBTP over every offset between cues that do not start
// together, so the mixed output never clips.
TEST_F(SoundAssets, WorstOverlapsOfPlayStayAtOrBelowMinusOneDbtp) {
    ASSERT_EQ(sounds::worstOverlaps().size(), 3u);
    for (const sounds::Overlap& overlap : sounds::worstOverlaps()) {
        SCOPED_TRACE(overlap.what);
        EXPECT_LE(sounds::overlapPeakDb(library_, overlap), -1.0);
    }
    // The bound is tight: two copies of one sound at every offset meet at twice its peak.
    const sounds::StereoPcm click = heard(core::CueClick);
    const double alone = sounds::measureLoudness(click).truePeakDb();
    EXPECT_NEAR(sounds::worstOverlapDb({click, click}), alone + 6.02, 0.01);
}

// Each effect as it should sound: the whoosh soft (little above 4 kHz), the card with its body
// where small speakers play (400 Hz to 2 kHz, little below 200 Hz), and the "no" falling to a
// second note no louder than the first and dying away rather than being cut off.
TEST_F(SoundAssets, EffectsHaveTheirCharacter) {
    EXPECT_LE(sounds::energyShare(heard(core::CueTransition), 4000.0, 1e9), 0.05);
    const sounds::StereoPcm card = heard(core::CueCardTurned);
    EXPECT_LE(sounds::energyShare(card, 0.0, 200.0), 0.15);
    EXPECT_GE(sounds::energyShare(card, 400.0, 2000.0), 0.5);

    // The second note of "no" starts 0.19 s in, inside the fourth 50 ms window.
    const std::vector<double> levels = sounds::windowLevels(heard(core::CueNoSet), 0.05);
    ASSERT_GT(levels.size(), 8u);
    const auto secondNote = levels.begin() + 3;
    const double first = *std::max_element(levels.begin(), secondNote);
    const auto loudestSecond = std::max_element(secondNote, levels.end());
    EXPECT_LE(*loudestSecond, first + 0.5) << "the second note is louder than the first";
    // From its loudest moment on, the sound falls gently (no 50 ms step of more than 6 dB) until
    // it is 24 dB down: a natural decay, not a cut.
    for (auto at = loudestSecond + 1; at != levels.end() && *at > *loudestSecond - 24.0; ++at) {
        EXPECT_GE(*at, *(at - 1) - 6.0)
            << "a cut at " << 0.05 * static_cast<double>(at - levels.begin()) << " s";
    }
}

TEST_F(SoundAssets, MusicEndsByDyingAwayNotByACut) {
    for (int music : {core::CueGameMusic, core::CueMenuMusic}) {
        SCOPED_TRACE("music " + std::to_string(music));
        const core::LibrarySound& sound = library_.at(static_cast<std::size_t>(music));
        const std::vector<std::int16_t> s = samples(sound);
        // The last half second is far quieter than the piece.
        const std::size_t half = sound.Format.nSamplesPerSec; // half a second of stereo samples
        const std::vector<std::int16_t> last(s.end() - static_cast<std::ptrdiff_t>(half), s.end());
        EXPECT_LE(rmsDb(last), rmsDb(s) - 20.0);
    }
}

TEST(SoundAssetFiles, BuiltInLibraryIsTheTickAlone) {
    const std::vector<std::uint8_t> bytes = fileBytes(assetDir + "/tick.sdl");
    EXPECT_EQ(bytes.size(), 13156u);
    const std::vector<core::LibrarySound> tick = core::parseSoundLibrary(bytes);
    ASSERT_EQ(tick.size(), 1u);
    EXPECT_EQ(tick[0].name(), "tick");
    EXPECT_EQ(tick[0].Format.nSamplesPerSec, 44100u);
    EXPECT_EQ(tick[0].Format.nChannels, 2);
    EXPECT_EQ(tick[0].Format.wBitsPerSample, 16);
    EXPECT_EQ(tick[0].Data.size(), 13104u);
    EXPECT_EQ(tick[0].Pan, 0);
    EXPECT_EQ(tick[0].Volume, 0);

    const std::vector<core::LibrarySound> library = core::readSoundLibraryFile(assetDir + "/snd.sdl");
    ASSERT_FALSE(library.empty());
    EXPECT_EQ(library[0].name(), "tick");
    EXPECT_EQ(library[0].Data, tick[0].Data) << "index 0 of snd.sdl is the built-in tick";
}

TEST(SoundAssetFiles, GeneratorMakesTheCommittedFilesAgain) {
#ifndef TESKRA_SOUNDS_TOOL
    GTEST_SKIP() << "the sound generator is not part of this build";
#else
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess tool;
    tool.start(QStringLiteral(TESKRA_SOUNDS_TOOL), {QStringLiteral("--out"), dir.path()});
    ASSERT_TRUE(tool.waitForFinished(-1)) << "the generator could not be run";
    ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    for (const char* name : {"snd.sdl", "tick.sdl"}) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> fresh = fileBytes(dir.path().toStdString() + "/" + name);
        const std::vector<std::uint8_t> committed = fileBytes(assetDir + "/" + name);
        ASSERT_EQ(fresh.size(), committed.size());
        const auto diff = std::mismatch(fresh.begin(), fresh.end(), committed.begin());
        EXPECT_TRUE(diff.first == fresh.end()) << "first difference at byte " << (diff.first - fresh.begin());
    }
#endif
}

} // namespace
