// The committed sound libraries: assets/snd.sdl holds every cue in a format the player loads,
// within its length, at sensible levels and with silent ends; assets/tick.sdl is the built-in
// library; and the generator in tools/sounds makes both files again byte for byte.

#include "core/SoundCues.h"
#include "core/SoundLibrary.h"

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
    {core::CueNoSet, "gentle no", 0.15, 0.6, false},
    {core::CueTransition, "whoosh", 0.3, 1.0, false},
    {8, "spare", 0.01, 0.5, false},
    {core::CueClick, "click", 0.01, 0.06, false},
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

TEST_F(SoundAssets, LevelsLeaveHeadroomAndKeepTheMusicBelowTheEffects) {
    ASSERT_GE(library_.size(), 11u);
    for (const Role& role : roles) {
        SCOPED_TRACE(std::string("sound ") + std::to_string(role.index) + " (" + role.what + ")");
        const std::vector<std::int16_t> s = samples(library_[static_cast<std::size_t>(role.index)]);
        EXPECT_LE(peakDb(s), -1.0);
        if (std::string(role.what) == "spare") {
            EXPECT_LE(peakDb(s), -20.0) << "a spare sound should be quiet";
        }
        // Silent at both ends: nothing for the speaker to jump to or from.
        EXPECT_LE(std::abs(s[0]), 32);
        EXPECT_LE(std::abs(s[1]), 32);
        EXPECT_LE(std::abs(s[s.size() - 2]), 32);
        EXPECT_LE(std::abs(s[s.size() - 1]), 32);
        // No DC offset.
        double sum = 0.0;
        for (std::int16_t v : s) {
            sum += v;
        }
        EXPECT_LE(std::fabs(sum / static_cast<double>(s.size())), 0.005 * 32768.0);
    }
    for (int music : {core::CueGameMusic, core::CueMenuMusic}) {
        const double musicRms = rmsDb(samples(library_[static_cast<std::size_t>(music)]));
        for (int effect : playedEffects) {
            EXPECT_LE(musicRms, rmsDb(samples(library_[static_cast<std::size_t>(effect)])) - 6.0)
                << "music " << music << " against effect " << effect;
        }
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
