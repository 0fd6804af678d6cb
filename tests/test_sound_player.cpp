// SPDX-License-Identifier: GPL-3.0-or-later
// The player on OpenAL's loopback device: Play, Replay and Stop with their play positions, a
// sound that ends, pan and volume, the building errors, and the silent mode without a device;
// long sounds played from their file against the same sounds played from memory.
#include "FormFixture.h"
#include "SoundFixtures.h"

#include "core/Error.h"
#include "core/SoundCues.h"
#include "sound/DGCSound.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <variant>

namespace {

using sound::DGCAudio;
using sound::DGCSoundLib;
using sound::SoundDevice;
using testing_support::pcmSound;

// A library read from a file written in a temporary working directory.
class PlayerTest : public ::testing::Test {
  protected:
    void load(const std::vector<core::LibrarySound>& sounds) {
        testing_support::writeLibrary("lib.sdl", sounds);
        library.LoadFromFile("lib.sdl");
        audio.setSoundLibrary(library);
    }
    // Left and right of the last of the next `frames` frames rendered. The mixer ramps a start
    // or a stop over a few dozen frames, so levels are read after that.
    std::pair<int, int> levelAfter(int frames = 200) {
        const std::vector<std::int16_t> out = audio.render(frames);
        return {out[out.size() - 2], out.back()};
    }

    testing_support::TempWorkingDir dir;
    DGCSoundLib library;
    DGCAudio audio{library, SoundDevice::loopback()};
};

// Output levels carry the mixer's dither of one step.
void expectLevel(std::pair<int, int> level, double left, double right) {
    EXPECT_NEAR(level.first, left, 2);
    EXPECT_NEAR(level.second, right, 2);
}

std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const core::Error& e) {
        return e.what();
    }
    return "";
}

TEST_F(PlayerTest, ASoundAtTheOutputRateComesOutAsStoredFromItsFirstFrame) {
    // No limiter delays the mix: a 44 100 Hz sound is heard from the frame it starts on, each
    // sample as stored but for the mixer's dither.
    const int frames = 4410;
    core::LibrarySound wave = pcmSound(frames);
    for (int i = 0; i < frames; ++i) {
        const auto value = static_cast<std::int16_t>(std::lround(20000.0 * std::sin(i * 0.05)));
        for (int c = 0; c < 2; ++c) {
            std::memcpy(&wave.Data[static_cast<std::size_t>(4 * i + 2 * c)], &value, 2);
        }
    }
    load({wave});
    audio.Play(0);
    const std::vector<std::int16_t> out = audio.render(frames);
    int worst = 0;
    for (int i = 0; i < frames; ++i) {
        std::int16_t stored = 0;
        std::memcpy(&stored, &wave.Data[static_cast<std::size_t>(4 * i)], 2);
        for (int c = 0; c < 2; ++c) {
            worst = std::max(worst, std::abs(out[static_cast<std::size_t>(2 * i + c)] - stored));
        }
    }
    EXPECT_LE(worst, 2) << "the output is not the sound as stored, from its first frame";
}

TEST_F(PlayerTest, BuiltInTickIsBuiltAndPlaysOutToItsStart) {
    ASSERT_FALSE(audio.silent());
    EXPECT_EQ(audio.builtCount(), 1);
    audio.Play(0);
    EXPECT_TRUE(audio.isPlaying(0));
    const std::vector<std::int16_t> out = audio.render(3276);
    int loudest = 0;
    for (std::int16_t s : out) {
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    EXPECT_GT(loudest, 1000);
    audio.render(64);
    EXPECT_FALSE(audio.isPlaying(0));
    EXPECT_EQ(audio.position(0), 0);
}

TEST_F(PlayerTest, PlayStopAndReplayKeepOrResetThePosition) {
    load({pcmSound(1000, 8000)});
    audio.Play(0);
    audio.render(300);
    EXPECT_EQ(audio.position(0), 300);

    // Play while playing changes nothing.
    audio.Play(0);
    EXPECT_EQ(audio.position(0), 300);

    // Stop keeps the position and silences the output.
    audio.Stop(0);
    EXPECT_FALSE(audio.isPlaying(0));
    expectLevel(levelAfter(100), 0, 0);
    EXPECT_EQ(audio.position(0), 300);

    // Play goes on from there; the sound ends 700 frames later and stands at its start.
    audio.Play(0);
    EXPECT_EQ(audio.position(0), 300);
    expectLevel(levelAfter(600), 8000, 8000);
    EXPECT_EQ(audio.position(0), 900);
    audio.render(200);
    EXPECT_FALSE(audio.isPlaying(0));
    EXPECT_EQ(audio.position(0), 0);

    // After the end, Play starts from the beginning.
    audio.Play(0);
    audio.render(10);
    EXPECT_EQ(audio.position(0), 10);

    // Replay starts again from the beginning, playing or stopped.
    audio.render(400);
    audio.Replay(0);
    EXPECT_EQ(audio.position(0), 0);
    EXPECT_TRUE(audio.isPlaying(0));
    audio.render(50);
    audio.Stop(0);
    audio.Replay(0);
    EXPECT_EQ(audio.position(0), 0);
    EXPECT_TRUE(audio.isPlaying(0));
}

TEST_F(PlayerTest, CuesPlayTogetherAndCuesAboveTheLibraryDoNothing) {
    load({pcmSound(500, 1000), pcmSound(500, 2000)});
    EXPECT_EQ(audio.builtCount(), 2);
    audio.Play(0);
    audio.Play(1);
    expectLevel(levelAfter(), 3000, 3000);
    audio.Stop(0);
    expectLevel(levelAfter(), 2000, 2000);
    EXPECT_NO_THROW(audio.Play(2));
    EXPECT_NO_THROW(audio.Replay(10));
    EXPECT_NO_THROW(audio.Stop(-1));
}

TEST_F(PlayerTest, AssigningTheLibraryStopsWhatPlayedAndRewinds) {
    load({pcmSound(1000), pcmSound(1000)});
    audio.Play(0);
    audio.Play(1);
    audio.render(100);
    audio.Stop(1);
    audio.setSoundLibrary(library);
    EXPECT_FALSE(audio.isPlaying(0));
    EXPECT_EQ(audio.position(1), 0);
    expectLevel(levelAfter(), 0, 0);
}

TEST_F(PlayerTest, FileLibraryDropsItsSamplesAndIsReadAgainForTheNextBuild) {
    load({pcmSound(100, 1000)});
    ASSERT_EQ(library.sounds().size(), 1u);
    EXPECT_TRUE(library.sounds()[0].Data.empty());
    testing_support::writeLibrary("lib.sdl", {pcmSound(1000, 3000), pcmSound(1000, 4000)});
    audio.setSoundLibrary(library);
    EXPECT_EQ(audio.builtCount(), 2);
    audio.Play(1);
    expectLevel(levelAfter(), 4000, 4000);
}

TEST_F(PlayerTest, PanAndVolumeAreAppliedWhenBuilt) {
    struct Level {
        const char* what;
        core::LibrarySound sound;
        double left, right;
    };
    auto with = [](core::LibrarySound s, int pan, int volume) {
        s.Pan = pan;
        s.Volume = volume;
        return s;
    };
    const core::LibrarySound stereo = pcmSound(1000, 10000);
    const std::vector<Level> levels = {
        {"centre, full", stereo, 10000, 10000},
        {"-6 dB", with(stereo, 0, -600), 10000 * std::pow(10, -0.3), 10000 * std::pow(10, -0.3)},
        {"right by 20 dB", with(stereo, 2000, 0), 1000, 10000},
        {"left by 20 dB at -6 dB", with(stereo, -2000, -600), 10000 * std::pow(10, -0.3),
         1000 * std::pow(10, -0.3)},
        {"full left", with(stereo, -10000, 0), 10000, 0},
        {"silent", with(stereo, 0, -10000), 0, 0},
        {"mono plays on both sides", pcmSound(1000, 10000, 1, 16), 10000, 10000},
        {"8-bit mono", pcmSound(1000, 64 * 256, 1, 8), 64 * 256, 64 * 256},
    };
    for (const Level& level : levels) {
        SCOPED_TRACE(level.what);
        load({level.sound});
        audio.Play(0);
        expectLevel(levelAfter(), level.left, level.right);
    }
}

TEST_F(PlayerTest, ASoundThatCannotBeBuiltIsSilentAndTheOthersPlay) {
    auto with = [](auto change) {
        core::LibrarySound s = pcmSound(10);
        change(s);
        return s;
    };
    const std::string create = "CreateSoundBuffer Failed";
    const std::vector<std::pair<core::LibrarySound, std::string>> bad = {
        {with([](auto& s) { s.Format.wFormatTag = 2; }), create},
        {with([](auto& s) { s.Format.nChannels = 3, s.Format.nBlockAlign = 6; }), create},
        {with([](auto& s) { s.Format.nChannels = 6, s.Format.nBlockAlign = 12; }), create},
        {with([](auto& s) { s.Format.wBitsPerSample = 24, s.Format.nBlockAlign = 6; }), create},
        // Channels times bits does not fit an int: still just a format the device cannot take.
        {with([](auto& s) { s.Format.nChannels = 0xFFFF, s.Format.wBitsPerSample = 0xFFFF; }), create},
        {with([](auto& s) { s.Format.nBlockAlign = 2; }), create},
        {with([](auto& s) { s.Format.nSamplesPerSec = 50; }), create},
        {with([](auto& s) { s.Data.resize(3); }), create},
        {with([](auto& s) { s.Pan = 10001; }), "SetPan Failed"},
        {with([](auto& s) { s.Volume = 1; }), "SetVolume Failed"},
        {with([](auto& s) { s.Volume = -10001; }), "SetVolume Failed"},
    };
    for (const auto& [sound, error] : bad) {
        SCOPED_TRACE(error);
        testing_support::writeLibrary("lib.sdl", {pcmSound(1000, 5000), sound, pcmSound(1000, 3000)});
        library.LoadFromFile("lib.sdl");
        EXPECT_EQ(errorOf([&] { audio.setSoundLibrary(library); }), error);
        EXPECT_EQ(audio.builtCount(), 3);
        EXPECT_TRUE(audio.built(0));
        EXPECT_FALSE(audio.built(1));
        EXPECT_TRUE(audio.built(2));
        EXPECT_EQ(errorOf([&] { audio.Replay(1); }), "");
        EXPECT_FALSE(audio.isPlaying(1));
        audio.Play(0);
        expectLevel(levelAfter(), 5000, 5000);
        audio.Play(2);
        expectLevel(levelAfter(), 8000, 8000);
        audio.Stop(0);
        audio.Stop(2);
    }
    // When no sound at all can be built, the cues still only play nothing.
    testing_support::writeLibrary("lib.sdl", {bad[0].first});
    library.LoadFromFile("lib.sdl");
    EXPECT_EQ(errorOf([&] { audio.setSoundLibrary(library); }), create);
    EXPECT_EQ(errorOf([&] { audio.Play(0); }), "");
    EXPECT_EQ(errorOf([&] { audio.Play(9); }), "");
}

TEST_F(PlayerTest, TheDeviceRestsWhileNothingPlaysAndWakesForTheNextCue) {
    ASSERT_FALSE(audio.silent());
    load({pcmSound(441, 6000), pcmSound(441, 2000)});
    auto rests = [&] { return QTest::qWaitFor([&] { return audio.deviceResting(); }, 5000); };
    // Without a device that can pause, there is nothing to test.
    if (!rests()) {
        GTEST_SKIP() << "this OpenAL device cannot pause";
    }
    audio.Play(0);
    EXPECT_FALSE(audio.deviceResting());
    expectLevel(levelAfter(), 6000, 6000);
    // Still playing (on the loopback device nothing moves until frames are rendered): no rest.
    QTest::qWait(400);
    EXPECT_FALSE(audio.deviceResting());
    audio.render(441);
    EXPECT_TRUE(rests());
    // Every way of starting a cue wakes it, and what is heard is the same as before the rest.
    audio.Replay(1);
    EXPECT_FALSE(audio.deviceResting());
    expectLevel(levelAfter(), 2000, 2000);
    audio.Stop(1);
    EXPECT_TRUE(rests());
    audio.Play(1);
    expectLevel(levelAfter(), 2000, 2000);
}

// OpenAL's wave writer records the output as a time line: resting would cut the silences out of
// the recording (and the writer of OpenAL Soft 1.19 then writes its header over the samples), so
// a player on it never rests. The writer is chosen by OpenAL's configuration, read once per
// process, before the first device opens.
TEST(Player, OnTheWaveWriterTheDeviceNeverRests) {
    testing_support::TempWorkingDir dir;
    const std::string conf = dir.file("alsoft.conf").string();
    const std::string text = "[general]\ndrivers=wave\n[wave]\nfile=" + dir.file("out.wav").string() + "\n";
    testing_support::writeFile(conf, std::vector<std::uint8_t>(text.begin(), text.end()));
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    DGCSoundLib library;
    ::testing::internal::CaptureStderr();
    DGCAudio audio{library};
    ::testing::internal::GetCapturedStderr();
    ::unsetenv("ALSOFT_CONF");
    if (audio.silent() || !std::filesystem::exists(dir.file("out.wav"))) {
        GTEST_SKIP() << "OpenAL was set up before this test, without the wave writer";
    }
    audio.Replay(0);
    QTest::qWait(800);
    EXPECT_FALSE(audio.deviceResting());
}

// A sound of `seconds` whose samples change all the time (a jump at a piece boundary, or a piece
// played twice, shows in every sample).
core::LibrarySound varyingSound(double seconds, std::uint32_t rate, int channels, int bits, int pan = 0,
                                int volume = 0) {
    const int frames = static_cast<int>(seconds * rate);
    core::LibrarySound s = pcmSound(frames, 0, channels, bits);
    s.Format.nSamplesPerSec = rate;
    s.Format.nAvgBytesPerSec = rate * s.Format.nBlockAlign;
    std::uint32_t x = 12345;
    for (std::uint8_t& b : s.Data) {
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 16);
    }
    s.Pan = pan;
    s.Volume = volume;
    return s;
}

// What a script of cues and mixes sounds like, and where the cue stood after every step.
struct Recording {
    std::vector<std::int16_t> out;
    std::vector<std::pair<bool, int>> states; // isPlaying and position after each step
    int streamed = 0;
};

struct Mix {
    int frames;
};
enum class Cue { Play, Replay, Stop };
using Step = std::variant<Mix, Cue, std::function<void()>>;

Recording recordFile(const std::string& fileName, std::size_t streamAbove, int cue,
                     const std::vector<Step>& script) {
    DGCSoundLib library;
    library.setStreamAbove(streamAbove);
    library.LoadFromFile(fileName);
    DGCAudio audio{library, SoundDevice::loopback()};
    Recording r;
    r.streamed = audio.streamedCount();
    for (const Step& step : script) {
        if (const Mix* mix = std::get_if<Mix>(&step)) {
            const std::vector<std::int16_t> out = audio.render(mix->frames);
            r.out.insert(r.out.end(), out.begin(), out.end());
        } else if (const Cue* c = std::get_if<Cue>(&step)) {
            *c == Cue::Play ? audio.Play(cue) : *c == Cue::Replay ? audio.Replay(cue) : audio.Stop(cue);
        } else {
            std::get<std::function<void()>>(step)();
        }
        r.states.emplace_back(audio.isPlaying(cue), audio.position(cue));
    }
    return r;
}

Recording record(const std::vector<core::LibrarySound>& sounds, std::size_t streamAbove, int cue,
                 const std::vector<Step>& script) {
    testing_support::writeLibrary("lib.sdl", sounds);
    return recordFile("lib.sdl", streamAbove, cue, script);
}

constexpr std::size_t InMemory = SIZE_MAX;
constexpr std::size_t FromFile = 0;

// Played from its file, a sound is heard sample for sample as from memory: with pan and volume
// set, 8-bit and mono, resampled from 22 050 Hz, across many pieces, through Stop and Play,
// Replay, its end and a Play after it; and its position runs on across the pieces.
TEST(StreamedSound, SoundsAsTheSameSoundFromMemory) {
    testing_support::TempWorkingDir dir;
    struct Sound {
        const char* what;
        core::LibrarySound sound;
    };
    const std::vector<Sound> sounds = {
        {"22 050 Hz stereo, as the music", varyingSound(2.6, 22050, 2, 16)},
        {"pan and volume set", varyingSound(2.6, 22050, 2, 16, -1500, -700)},
        {"44 100 Hz mono", varyingSound(2.1, 44100, 1, 16, 2500)},
        {"8-bit stereo at 11 025 Hz", varyingSound(3.3, 11025, 2, 8, 0, -300)},
    };
    const std::vector<Step> script = {
        Cue::Play,  Mix{30000}, Mix{7},      Cue::Stop,   Mix{1000},  Cue::Play,
        Mix{50001}, Cue::Play,  Mix{4096},   Cue::Replay, Mix{20000}, Cue::Stop,
        Cue::Stop,  Cue::Play,  Mix{150000}, Cue::Play,   Mix{9000},
    };
    for (const Sound& s : sounds) {
        SCOPED_TRACE(s.what);
        const std::vector<core::LibrarySound> library = {pcmSound(100, 500), s.sound};
        const Recording memory = record(library, InMemory, 1, script);
        const Recording file = record(library, FromFile, 1, script);
        EXPECT_EQ(memory.streamed, 0);
        EXPECT_EQ(file.streamed, 2);
        EXPECT_EQ(file.states, memory.states);
        ASSERT_EQ(file.out.size(), memory.out.size());
        std::size_t firstDifference = 0;
        while (firstDifference < file.out.size() &&
               file.out[firstDifference] == memory.out[firstDifference]) {
            ++firstDifference;
        }
        EXPECT_EQ(firstDifference, file.out.size()) << "first difference at frame " << firstDifference / 2;
        // The script heard the sound and ran it out: it stood at its start, and Play began again.
        EXPECT_NE(memory.out[2 * 20000], 0);
        EXPECT_EQ(memory.states[14], std::make_pair(false, 0));
        EXPECT_TRUE(memory.states[15].first);
        EXPECT_GT(memory.states[16].second, 0);
    }
}

// The game's own music, as the game builds it (played from the file) and from memory: the
// same samples, the slideshow's Stop and Play included.
TEST(StreamedSound, TheShippedMusicSoundsAsFromMemory) {
    const std::string shipped = TESKRA_SOURCE_DIR "/assets/snd.sdl";
    const std::vector<Step> script = {Cue::Play, Mix{3 * 44100}, Cue::Stop,   Mix{2205},
                                      Cue::Play, Mix{44100},     Cue::Replay, Mix{44100}};
    for (int cue : {core::CueGameMusic, core::CueMenuMusic}) {
        SCOPED_TRACE(cue);
        const Recording file = recordFile(shipped, DGCSoundLib::DefaultStreamAbove, cue, script);
        const Recording memory = recordFile(shipped, InMemory, cue, script);
        EXPECT_EQ(file.streamed, 2);
        EXPECT_EQ(file.states, memory.states);
        EXPECT_TRUE(file.out == memory.out);
    }
}

// The file a sound plays from is the one that was read: a library put in its place by rename
// does not change what plays, and one cut short under it ends the sound after what was queued,
// silently; the next Play plays nothing more of it (the file is no longer the one read).
TEST(StreamedSound, KeepsTheFileItOpenedAndEndsWhereTheFileWasCut) {
    testing_support::TempWorkingDir dir;
    // Four seconds: the first two are queued when it is built, the rest read as it plays.
    const std::vector<core::LibrarySound> library = {varyingSound(4.0, 22050, 2, 16, 800, -200)};
    const std::vector<Step> replaced = {Cue::Play,
                                        Mix{10000},
                                        std::function<void()>([] {
                                            testing_support::writeLibrary("new.sdl", {pcmSound(88200, 9000)});
                                            std::filesystem::rename("new.sdl", "lib.sdl");
                                        }),
                                        Mix{90000},
                                        Cue::Replay,
                                        Mix{20000}};
    EXPECT_EQ(record(library, FromFile, 0, replaced).out, record(library, InMemory, 0, replaced).out);

    // Cut a quarter second into the sound, while the first two seconds are queued.
    const std::uintmax_t cutAt = core::LibraryHeaderSize + core::SoundHeaderSize + 22050;
    const std::vector<Step> cut = {Cue::Play,
                                   Mix{10000},
                                   std::function<void()>([&] {
                                       std::filesystem::resize_file("lib.sdl", cutAt); }),
                                   Mix{100000},
                                   Cue::Play,
                                   Mix{30000},
                                   Cue::Replay,
                                   Mix{30000}};
    const Recording r = record(library, FromFile, 0, cut);
    const Recording whole = record(library, InMemory, 0, {Cue::Play, Mix{10000}, Mix{100000}});
    // What was queued before the cut plays as it would have (two seconds, 88 200 frames mixed).
    ASSERT_EQ(r.out.size(), 2u * 170000u);
    EXPECT_TRUE(std::equal(r.out.begin(), r.out.begin() + 2 * 88000, whole.out.begin()));
    // Then the sound ends: silence, not playing, at its start.
    int loudest = 0;
    for (std::size_t i = 2 * 88400; i < 2 * 110000; ++i) {
        loudest = std::max(loudest, std::abs(static_cast<int>(r.out[i])));
    }
    EXPECT_LE(loudest, 2);
    EXPECT_EQ(r.states[3], std::make_pair(false, 0));
    // Play and Replay play nothing of what the file still holds.
    EXPECT_EQ(r.states[5], std::make_pair(false, 0));
    EXPECT_TRUE(std::all_of(r.out.begin() + 2 * 110000, r.out.end(),
                            [](std::int16_t v) { return std::abs(v) <= 2; }));
    EXPECT_EQ(r.states[7], std::make_pair(false, 0));
}

// What a piece of music plays is what was read, whatever happens to its file while it plays:
// overwritten in place (by a file as long, shorter or longer, as `cp other.sdl snd.sdl` does),
// cut short, or replaced by rename. Rewritten or cut, the piece ends after what was queued
// before, silently, and plays nothing more; replaced by rename, it plays to its end.
TEST(StreamedSound, PlaysWhatWasReadWhateverHappensToTheFile) {
    testing_support::TempWorkingDir dir;
    // Four seconds: the first two are queued when it is built, the rest read as it plays.
    const std::vector<core::LibrarySound> library = {varyingSound(4.0, 22050, 2, 16, 0, -200)};
    const auto other = [](double seconds) {
        // Loud noise of its own: any of it in the output shows.
        core::LibrarySound s = varyingSound(seconds, 22050, 2, 16);
        for (std::size_t i = 0; i < s.Data.size(); ++i) {
            s.Data[i] = static_cast<std::uint8_t>(s.Data[i] ^ 0x5a);
        }
        return core::serializeSoundLibrary({s});
    };
    const auto overwrite = [](const std::vector<std::uint8_t>& bytes) {
        // In place: the same file opened for writing, cut to nothing and written again.
        std::FILE* f = std::fopen("lib.sdl", "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
    };
    struct Change {
        const char* what;
        std::function<void()> change;
        bool playsToTheEnd;
    };
    const std::vector<Change> changes = {
        {"overwritten in place, as long", [&] { overwrite(other(4.0)); }, false},
        {"overwritten in place, shorter", [&] { overwrite(other(1.0)); }, false},
        {"overwritten in place, longer", [&] { overwrite(other(9.0)); }, false},
        {"cut short", [] { std::filesystem::resize_file("lib.sdl", 30000); }, false},
        {"replaced by rename",
         [&] {
             testing_support::writeFile("new.sdl", other(4.0));
             std::filesystem::rename("new.sdl", "lib.sdl");
         },
         true},
    };
    const std::vector<Step> untouched = {Cue::Play, Mix{10000}, Mix{110000}, Cue::Replay, Mix{20000}};
    const Recording whole = record(library, InMemory, 0, untouched);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        testing_support::writeLibrary("lib.sdl", library);
        // Written long ago, so a change now shows in its time however coarse the clock.
        std::filesystem::last_write_time("lib.sdl",
                                         std::filesystem::last_write_time("lib.sdl") - std::chrono::hours(1));
        const std::vector<Step> script = {Cue::Play,   Mix{10000},  c.change,
                                          Mix{110000}, Cue::Replay, Mix{20000}};
        const Recording r = recordFile("lib.sdl", FromFile, 0, script);
        ASSERT_EQ(r.out.size(), whole.out.size());
        if (c.playsToTheEnd) {
            EXPECT_TRUE(r.out == whole.out);
            continue;
        }
        // The two seconds queued before the change play as they would have (88 200 frames at the
        // output's 44 100 Hz), then silence, through the Replay too.
        EXPECT_TRUE(std::equal(r.out.begin(), r.out.begin() + 2 * 88000, whole.out.begin()));
        EXPECT_TRUE(std::all_of(r.out.begin() + 2 * 88400, r.out.end(),
                                [](std::int16_t v) { return std::abs(v) <= 2; }));
        EXPECT_EQ(r.states[3], std::make_pair(false, 0));
        EXPECT_EQ(r.states[5], std::make_pair(false, 0));
    }
}

// The largest difference between two mixes of the same length (a new device dithers its output
// from the start of its own noise: a step or two either way).
int largestDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    if (a.size() != b.size()) {
        return INT32_MAX;
    }
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        largest = std::max(largest, std::abs(a[i] - b[i]));
    }
    return largest;
}

// When the sound server goes away, the player notices at the next cue, stays silent without an
// error while it is away, and when it is back builds every sound again from the device that went
// away (no file is read: the library's file is gone by then), the music going on where it stood.
TEST(LostDevice, SoundsComeBackAsTheyWereAndTheMusicGoesOnWhereItStood) {
    testing_support::TempWorkingDir dir;
    core::LibrarySound panned = varyingSound(0.5, 44100, 1, 16, -2500, -300);        // scaled when built
    const std::vector<core::LibrarySound> sounds = {varyingSound(0.5, 44100, 2, 16), // as stored
                                                    varyingSound(4.0, 22050, 2, 16), panned};
    testing_support::writeLibrary("lib.sdl", sounds);
    DGCSoundLib library;
    library.setStreamAbove(100'000); // the 4-second piece plays from the file
    library.LoadFromFile("lib.sdl");
    DGCAudio audio{library, SoundDevice::loopback()};
    ASSERT_EQ(audio.streamedCount(), 1);
    const auto heard = [&](int cue) {
        audio.Replay(cue);
        std::vector<std::int16_t> out = audio.render(20000);
        audio.Stop(cue);
        return out;
    };
    const std::vector<std::int16_t> stored = heard(0);
    const std::vector<std::int16_t> scaled = heard(2);
    ASSERT_NE(scaled[2 * 1000], 0);

    // The music plays, then stops a while into its third second; the server goes away.
    audio.Replay(1);
    audio.render(100'000);
    audio.Stop(1);
    const int stoppedAt = audio.position(1);
    ASSERT_GT(stoppedAt, 2 * 22050);
    audio.Play(1);
    const std::vector<std::int16_t> goingOn = audio.render(30'000);
    audio.Stop(1);
    ASSERT_EQ(audio.position(1), stoppedAt + 15'000);
    audio.Replay(1);
    audio.render(100'000);
    audio.Stop(1);

    audio.disconnectForTest(true);
    std::filesystem::remove("lib.sdl");
    EXPECT_NO_THROW(audio.Play(0)); // noticed here: nothing plays, nothing is said
    EXPECT_TRUE(audio.deviceLost());
    EXPECT_FALSE(audio.isPlaying(0));
    EXPECT_NO_THROW(audio.Replay(2));
    EXPECT_NO_THROW(audio.Stop(1));
    EXPECT_EQ(audio.builtCount(), 3);
    EXPECT_FALSE(audio.reopenDevice());

    audio.serverBackForTest();
    ASSERT_TRUE(audio.reopenDevice());
    EXPECT_FALSE(audio.deviceLost());
    EXPECT_EQ(audio.streamedCount(), 1);
    // The stopped music waits where it stood and goes on from there, sample for sample.
    EXPECT_FALSE(audio.isPlaying(1));
    EXPECT_EQ(audio.position(1), stoppedAt);
    audio.Play(1);
    EXPECT_LE(largestDifference(audio.render(30'000), goingOn), 2);
    audio.Stop(1);
    // The sounds in memory sound as they did: the device's own copies came over.
    EXPECT_LE(largestDifference(heard(0), stored), 2);
    EXPECT_LE(largestDifference(heard(2), scaled), 2);

    // Music that plays when the server goes away goes on from its last refill after it returns.
    audio.Replay(1);
    audio.render(40'000);
    const int playingAt = audio.position(1);
    audio.disconnectForTest(false); // back at once, at the next look
    audio.Play(0);
    EXPECT_FALSE(audio.deviceLost());
    EXPECT_TRUE(audio.isPlaying(1));
    EXPECT_LE(audio.position(1), playingAt);
    EXPECT_GE(audio.position(1), playingAt - 4096);
}

// On a real device the event loop's timer refills the queue: the sound plays on past what the
// first pieces hold (two seconds). OpenAL's null device stands in for a sound card; OpenAL
// reads which devices there are once per process, before the first opens.
TEST(StreamedSound, OnARealDeviceTheEventLoopRefillsTheQueue) {
    testing_support::TempWorkingDir dir;
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    DGCSoundLib library;
    ::testing::internal::CaptureStderr();
    DGCAudio audio{library, SoundDevice::byName("No Output")};
    ::testing::internal::GetCapturedStderr();
    ::unsetenv("ALSOFT_DRIVERS");
    if (audio.silent()) {
        GTEST_SKIP() << "OpenAL was set up before this test, without its null device";
    }
    testing_support::writeLibrary("lib.sdl", {pcmSound(100), varyingSound(3.0, 22050, 2, 16)});
    library.setStreamAbove(FromFile);
    library.LoadFromFile("lib.sdl");
    audio.setSoundLibrary(library);
    ASSERT_EQ(audio.streamedCount(), 2);
    audio.Play(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return audio.position(1) > 2 * 22050 + 5000; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !audio.isPlaying(1); }, 10000));
    EXPECT_EQ(audio.position(1), 0);

    // An event loop that stands still longer than the queue lasts lets it run dry: the sound
    // waits at the end of what was queued, still playing, and goes on from there.
    audio.Replay(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2600));
    EXPECT_TRUE(audio.isPlaying(1));
    EXPECT_EQ(audio.position(1), 2 * 22050);
    EXPECT_TRUE(QTest::qWaitFor([&] { return audio.position(1) > 2 * 22050 + 2000; }, 10000));
    // Stopped while it waits, it stays; Play goes on.
    audio.Stop(1);
    const int stoppedAt = audio.position(1);
    QTest::qWait(300);
    EXPECT_FALSE(audio.isPlaying(1));
    EXPECT_EQ(audio.position(1), stoppedAt);
    audio.Play(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !audio.isPlaying(1); }, 10000));
    EXPECT_EQ(audio.position(1), 0);
}

TEST(Player, WithoutALibraryEveryCueAsksForOne) {
    DGCAudio audio{SoundDevice::loopback()};
    const std::string error = "A library must be assigned to SoundLibrary";
    EXPECT_EQ(errorOf([&] { audio.Play(9); }), error);
    EXPECT_EQ(errorOf([&] { audio.Replay(0); }), error);
    EXPECT_EQ(errorOf([&] { audio.Stop(4); }), error);
}

TEST(Player, WithoutADeviceRunsSilentAndSaysSoOnce) {
    DGCSoundLib library;
    ::testing::internal::CaptureStderr();
    DGCAudio audio{library, SoundDevice::byName("Teskra no such device")};
    audio.Play(0);
    audio.Replay(0);
    audio.Stop(0);
    audio.setSoundLibrary(library);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(audio.silent());
    EXPECT_EQ(audio.builtCount(), 1);
    EXPECT_FALSE(audio.isPlaying(0));
    // OpenAL and ALSA may add their own diagnostics; ours is one line.
    std::size_t ours = 0;
    for (std::size_t at = printed.find(DGCAudio::SilentNotice); at != std::string::npos;
         at = printed.find(DGCAudio::SilentNotice, at + 1)) {
        ++ours;
    }
    EXPECT_EQ(ours, 1u);
    // The building checks are the same with or without a device.
    testing_support::TempWorkingDir dir;
    core::LibrarySound wide = pcmSound(10);
    wide.Format.wBitsPerSample = 24;
    testing_support::writeLibrary("lib.sdl", {wide});
    library.LoadFromFile("lib.sdl");
    EXPECT_EQ(errorOf([&] { audio.setSoundLibrary(library); }), "CreateSoundBuffer Failed");
}

} // namespace
