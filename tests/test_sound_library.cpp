// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the "SL10" sound-library layout: the example library, damaged and odd files, and the
// library component's keep-or-discard rules.
#include "FormFixture.h"
#include "SoundFixtures.h"

#include "core/Error.h"
#include "core/SoundCues.h"
#include "core/SoundLibrary.h"
#include "sound/DGCSound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <functional>
#include <iterator>
#include <malloc.h>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// The largest single allocation while `trackAllocations` is on: proves that a damaged count or
// size never makes the reader reserve what the file cannot hold. The live bytes and their peak
// show what a load holds at once.
namespace {
bool trackAllocations = false;
std::size_t largestAllocation = 0;
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};
} // namespace

void* operator new(std::size_t size) {
    if (trackAllocations && size > largestAllocation) {
        largestAllocation = size;
    }
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    const long long live = liveBytes += static_cast<long long>(malloc_usable_size(p));
    long long peak = peakBytes.load();
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return p;
}
void operator delete(void* p) noexcept {
    if (p != nullptr) {
        liveBytes -= static_cast<long long>(malloc_usable_size(p));
    }
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

using core::LibrarySound;
using testing_support::pcmSound;
using testing_support::put32At;

// The example library: one sound "tick", PCM, 2 channels, 44 100 Hz, 16 bits, 13 104 bytes.
std::vector<std::uint8_t> exampleLibrary() {
    LibrarySound tick = pcmSound(3276, 1234, 2, 16, "tick");
    return core::serializeSoundLibrary({tick});
}

std::string errorOf(const std::vector<std::uint8_t>& bytes) {
    try {
        core::parseSoundLibrary(bytes);
    } catch (const core::Error& e) {
        return e.what();
    }
    return "";
}

void expectTick(const LibrarySound& s) {
    EXPECT_EQ(s.Format.wFormatTag, 1);
    EXPECT_EQ(s.Format.nChannels, 2);
    EXPECT_EQ(s.Format.nSamplesPerSec, 44100u);
    EXPECT_EQ(s.Format.nAvgBytesPerSec, 176400u);
    EXPECT_EQ(s.Format.nBlockAlign, 4);
    EXPECT_EQ(s.Format.wBitsPerSample, 16);
    EXPECT_EQ(s.Format.cbSize, 0);
    EXPECT_EQ(s.Pan, 0);
    EXPECT_EQ(s.Volume, 0);
    EXPECT_EQ(s.Data.size(), 13104u);
    EXPECT_EQ(s.name(), "tick");
}

TEST(SoundLibraryReader, ReadsTheExampleLibraryFieldByField) {
    const std::vector<std::uint8_t> bytes = exampleLibrary();
    ASSERT_EQ(bytes.size(), 13156u);
    // Byte positions of the example's table.
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[28], 4);
    EXPECT_EQ(bytes[29], 't');
    EXPECT_EQ(bytes[48] | bytes[49] << 8, 13104);
    const std::vector<LibrarySound> sounds = core::parseSoundLibrary(bytes);
    ASSERT_EQ(sounds.size(), 1u);
    expectTick(sounds[0]);
    EXPECT_EQ(sounds[0].Data[0] | sounds[0].Data[1] << 8, 1234);
}

TEST(SoundLibraryReader, BuiltInLibraryIsTheOneTickSound) {
    sound::DGCSoundLib library;
    ASSERT_EQ(library.sounds().size(), 1u);
    expectTick(library.sounds()[0]);
    EXPECT_EQ(library.fileName(), "");
}

// One case of the table: how the bytes are made, and the error (empty: read with `count` sounds).
struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string error;
    std::size_t count = 0;
};

std::vector<Case> cases() {
    const std::vector<std::uint8_t> one = core::serializeSoundLibrary({pcmSound(10)});
    const std::vector<std::uint8_t> two =
        core::serializeSoundLibrary({pcmSound(10, 100, 2, 16, "same"), pcmSound(20, 200, 2, 16, "same")});
    auto with = [](std::vector<std::uint8_t> b, auto change) {
        change(b);
        return b;
    };
    const std::string readError = "Stream read error";
    const std::string notLibrary = "Not a valid Sound Library File";
    const std::size_t sizeField = 8 + 40;
    return {
        {"lower-case signature", with(one, [](auto& b) { b[0] = 's', b[1] = 'l'; }), "", 1},
        {"SL11", with(one, [](auto& b) { b[3] = '1'; }), notLibrary},
        {"zero byte in the signature", with(one, [](auto& b) { b[3] = 0; }), notLibrary},
        {"signature checked before Count 0", with(one, [](auto& b) { b[2] = '2', put32At(b, 4, 0); }),
         notLibrary},
        {"8 bytes with Count 1", {'S', 'L', '1', '0', 1, 0, 0, 0}, readError},
        {"shorter than the header", {'S', 'L', '1', '0', 1}, readError},
        {"empty file", {}, readError},
        {"Count 0", with(one, [](auto& b) { put32At(b, 4, 0); }), "TDGCSounds: GemMem Failed for FSounds"},
        {"Size 0", with(one, [&](auto& b) { put32At(b, sizeField, 0); }),
         "TDGCSounds: GemMem Failed for Sound.Data"},
        {"file ends inside a sound header", with(one, [](auto& b) { b.resize(8 + 30); }), readError},
        {"file ends inside the data", with(one, [](auto& b) { b.pop_back(); }), readError},
        {"Count 2 with one sound", with(one, [](auto& b) { put32At(b, 4, 2); }), readError},
        // The steps read the first header and stop at its Size before the file could run out.
        {"Count 2, one header with Size 0, then the end",
         with(one, [&](auto& b) { put32At(b, 4, 2), put32At(b, sizeField, 0), b.resize(8 + 44); }),
         "TDGCSounds: GemMem Failed for Sound.Data"},
        {"Count 3, a whole sound, then a header with Size 0 and the end",
         with(
             two,
             [&](auto& b) { put32At(b, 4, 3), put32At(b, 8 + 44 + 40 + 40, 0), b.resize(8 + 44 + 40 + 44); }),
         "TDGCSounds: GemMem Failed for Sound.Data"},
        {"huge Count, one header with Size 0",
         with(one, [&](auto& b) { put32At(b, 4, 0x7fffffff), put32At(b, sizeField, 0); }),
         "TDGCSounds: GemMem Failed for Sound.Data"},
        {"trailing bytes", with(one, [](auto& b) { b.insert(b.end(), 100, 0xEE); }), "", 1},
        {"two sounds with one name", two, "", 2},
        {"huge Count", with(one, [](auto& b) { put32At(b, 4, 0x7fffffff); }), readError},
        {"negative Count", with(one, [](auto& b) { put32At(b, 4, 0xffffffff); }), readError},
        {"huge Size", with(one, [&](auto& b) { put32At(b, sizeField, 0x7fffffff); }), readError},
        {"negative Size", with(one, [&](auto& b) { put32At(b, sizeField, 0x80000000); }), readError},
    };
}

TEST(SoundLibraryReader, TableOfFiles) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        largestAllocation = 0;
        trackAllocations = true;
        const std::string error = errorOf(c.bytes);
        trackAllocations = false;
        EXPECT_EQ(error, c.error);
        // Nothing near the size a damaged field claims is ever reserved.
        EXPECT_LT(largestAllocation, 64u * 1024u);
        if (c.error.empty()) {
            EXPECT_EQ(core::parseSoundLibrary(c.bytes).size(), c.count);
        }
    }
}

// Leaving the samples in the file changes none of the checks: the same errors in the same order,
// and the sounds' samples are found where the reader says they lie.
TEST(SoundLibraryReader, TableOfFilesWithTheSamplesLeftInTheFile) {
    testing_support::TempWorkingDir dir;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        testing_support::writeFile("lib.sdl", c.bytes);
        std::vector<LibrarySound> sounds;
        std::string error;
        try {
            sounds = core::SoundLibraryFile("lib.sdl").read(0);
        } catch (const core::Error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
        if (!c.error.empty()) {
            continue;
        }
        const std::vector<LibrarySound> inMemory = core::parseSoundLibrary(c.bytes);
        ASSERT_EQ(sounds.size(), inMemory.size());
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            ASSERT_TRUE(sounds[i].inFile());
            EXPECT_TRUE(sounds[i].Data.empty());
            EXPECT_EQ(sounds[i].name(), inMemory[i].name());
            std::vector<std::uint8_t> samples(sounds[i].FileBytes + 10);
            EXPECT_EQ(sounds[i].File->readAt(sounds[i].FileOffset, samples.data(), sounds[i].FileBytes),
                      inMemory[i].Data.size());
            samples.resize(sounds[i].FileBytes);
            EXPECT_EQ(samples, inMemory[i].Data);
        }
    }
}

TEST(SoundLibraryReader, SoundsWithOneNameKeepTheirOwnIndex) {
    const std::vector<LibrarySound> sounds = core::parseSoundLibrary(
        core::serializeSoundLibrary({pcmSound(10, 100, 2, 16, "same"), pcmSound(20, 200, 1, 8, "same")}));
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].Data.size(), 40u);
    EXPECT_EQ(sounds[1].Data.size(), 20u);
    EXPECT_EQ(sounds[1].Format.wBitsPerSample, 8);
}

TEST(SoundLibraryFile, MissingFileKeepsTheSoundsAndForgetsTheName) {
    testing_support::TempWorkingDir dir;
    sound::DGCSoundLib library;
    try {
        library.LoadFromFile("snd.sdl");
        FAIL() << "no error";
    } catch (const core::Error& e) {
        EXPECT_STREQ(e.what(), "Cannot open file snd.sdl");
    }
    ASSERT_EQ(library.sounds().size(), 1u);
    EXPECT_EQ(library.sounds()[0].name(), "tick");

    testing_support::writeLibrary("snd.sdl", testing_support::gameLibrary(10));
    library.LoadFromFile("snd.sdl");
    EXPECT_EQ(library.sounds().size(), 11u);
    EXPECT_EQ(library.fileName(), "snd.sdl");

    // A later failing open keeps the sounds but not the name.
    EXPECT_THROW(library.LoadFromFile("other.sdl"), core::Error);
    EXPECT_EQ(library.sounds().size(), 11u);
    EXPECT_EQ(library.fileName(), "");
}

TEST(SoundLibraryFile, DamagedFileLeavesNoSoundsAndNoName) {
    testing_support::TempWorkingDir dir;
    sound::DGCSoundLib library;
    testing_support::writeLibrary("snd.sdl", testing_support::gameLibrary(10));
    library.LoadFromFile("snd.sdl");
    testing_support::writeFile("bad.sdl", {'S', 'L', '1', '0', 1, 0, 0, 0});
    EXPECT_THROW(library.LoadFromFile("bad.sdl"), core::Error);
    EXPECT_TRUE(library.sounds().empty());
    EXPECT_EQ(library.fileName(), "");
}

TEST(SoundLibraryFile, OnlyARegularFileOpensAndNothingWaitsForAWriter) {
    testing_support::TempWorkingDir dir;
    testing_support::writeLibrary("real.sdl", testing_support::gameLibrary(10));
    struct Kind {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Kind> kinds = {
        {"FIFO with no writer", [] { ASSERT_EQ(::mkfifo("snd.sdl", 0600), 0); }},
        {"directory", [] { std::filesystem::create_directory("snd.sdl"); }},
        {"device", [] { std::filesystem::create_symlink("/dev/zero", "snd.sdl"); }},
        {"dangling link", [] { std::filesystem::create_symlink("nowhere.sdl", "snd.sdl"); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        std::filesystem::remove_all("snd.sdl");
        kind.make();
        sound::DGCSoundLib library;
        try {
            library.LoadFromFile("snd.sdl");
            ADD_FAILURE() << "no error";
        } catch (const core::Error& e) {
            EXPECT_STREQ(e.what(), "Cannot open file snd.sdl");
        }
        EXPECT_EQ(library.sounds().size(), 1u) << "the sounds stay as they were";
        EXPECT_THROW(core::readSoundLibraryBytes("snd.sdl"), core::Error);
    }
    // A link to a regular file is that file.
    std::filesystem::remove_all("snd.sdl");
    std::filesystem::create_symlink("real.sdl", "snd.sdl");
    sound::DGCSoundLib library;
    library.LoadFromFile("snd.sdl");
    EXPECT_EQ(library.sounds().size(), 11u);
}

// What one load and build holds at once, for a library of N bytes read into memory: the samples
// are read into their sounds (no copy of the whole file) and each is freed as the device takes
// it, so the game's own memory peaks near N. A mono sound, which the device gets as stereo, is
// the worst case for any copy on the way.
TEST(SoundLibraryFile, ALoadHoldsTheLibraryOnceOnTheWayToTheDevice) {
    testing_support::TempWorkingDir dir;
    core::LibrarySound mono = pcmSound(2'000'000, 3000, 1, 16, "mono");
    mono.Volume = -300;
    core::LibrarySound stereo = pcmSound(1'000'000, 3000, 2, 16, "stereo");
    stereo.Pan = 500;
    core::LibrarySound eightBit = pcmSound(2'000'000, 40 * 256, 1, 8, "eight");
    testing_support::writeLibrary("big.sdl", {mono, stereo, eightBit});
    mono = stereo = eightBit = {};
    const auto fileBytes = static_cast<long long>(std::filesystem::file_size("big.sdl"));

    sound::DGCSoundLib library;
    library.setStreamAbove(SIZE_MAX);
    sound::DGCAudio audio(library, sound::SoundDevice::loopback());
    ASSERT_FALSE(audio.silent());
    const long long before = liveBytes.load();
    peakBytes = before;
    library.LoadFromFile("big.sdl");
    audio.setSoundLibrary(library);
    const long long peak = peakBytes.load() - before;
    EXPECT_EQ(audio.builtCount(), 3);
    EXPECT_GT(peak, fileBytes * 9 / 10);
    EXPECT_LT(peak, fileBytes + fileBytes / 20) << "peak " << peak << " for a file of " << fileBytes;
    // Afterwards the samples live in the device only.
    EXPECT_LT(liveBytes.load() - before, 64 * 1024);
    audio.Play(2);
    EXPECT_NEAR(audio.render(100).back(), 40 * 256, 2);
}

// Long sounds (above the library's limit, as the game's two pieces of music are) play from their
// file: their samples are never held in memory, only a few pieces of them at a time, while they
// are read, built and played to the end.
TEST(SoundLibraryFile, LongSoundsAreNeverReadIntoMemory) {
    testing_support::TempWorkingDir dir;
    core::LibrarySound music = pcmSound(200'000, 3000, 2, 16, "music"); // 800 kB, 9 s at 22 050 Hz
    music.Format.nSamplesPerSec = 22050;
    core::LibrarySound menu = pcmSound(1'500'000, 2000, 1, 16, "menu"); // 3 MB, 34 s
    menu.Volume = -300;
    menu.Pan = 400;
    testing_support::writeLibrary("big.sdl", {pcmSound(4410, 1000), music, menu});
    music = menu = {};

    sound::DGCSoundLib library;
    sound::DGCAudio audio(library, sound::SoundDevice::loopback());
    ASSERT_FALSE(audio.silent());
    const long long before = liveBytes.load();
    peakBytes = before;
    largestAllocation = 0;
    trackAllocations = true;
    library.LoadFromFile("big.sdl");
    audio.setSoundLibrary(library);
    EXPECT_EQ(audio.streamedCount(), 2);
    audio.Play(1);
    audio.Play(2);
    std::vector<std::int16_t> out = audio.render(44100);
    EXPECT_NEAR(out.back(), 3000 + 2000 * std::pow(10.0, -0.15), 3);
    for (int i = 0; i < 40; ++i) {
        out = audio.render(44100 / 2);
    }
    trackAllocations = false;
    const long long peak = peakBytes.load() - before;
    // Half a second of each at most, as read and as scaled, besides the mixed output.
    EXPECT_LT(largestAllocation, 256u * 1024u);
    EXPECT_LT(peak, 1024 * 1024) << "peak " << peak;
    // After 21 s the music has played out and stands at its start; the menu plays on, with its
    // volume and pan.
    EXPECT_FALSE(audio.isPlaying(1));
    EXPECT_EQ(audio.position(1), 0);
    EXPECT_TRUE(audio.isPlaying(2));
    EXPECT_EQ(audio.position(2), 21 * 44100);
    const double menuLevel = 2000 * std::pow(10.0, -0.15);
    EXPECT_NEAR(out[out.size() - 2], menuLevel * std::pow(10.0, -0.2), 3);
    EXPECT_NEAR(out.back(), menuLevel, 3);
}

// Every activation reads the library again and builds its sounds anew: the file the old sounds
// played from is closed with them, so the open files do not pile up.
TEST(SoundLibraryFile, ReadingAgainClosesTheFileTheOldSoundsPlayedFrom) {
    testing_support::TempWorkingDir dir;
    testing_support::writeLibrary("lib.sdl", {pcmSound(1000), pcmSound(1000), pcmSound(1000)});
    auto openFiles = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    sound::DGCSoundLib library;
    library.setStreamAbove(0);
    sound::DGCAudio audio(library, sound::SoundDevice::loopback());
    library.LoadFromFile("lib.sdl");
    audio.setSoundLibrary(library);
    ASSERT_EQ(audio.streamedCount(), 3);
    const auto before = openFiles();
    for (int i = 0; i < 20; ++i) {
        audio.setSoundLibrary(library); // reads the file again
        audio.Play(i % 3);
        audio.render(500);
    }
    EXPECT_EQ(openFiles(), before);
}

} // namespace

// The game keeps only the sounds its cues play. A library of a great many sounds, or of many
// large ones, costs the game no more memory than its cues' own sounds (2 000 000
// one-byte sounds once held 522 MiB, 8 192 sounds of 512 KiB 4.3 GiB), and every check of the format
// still applies to every sound: a library read that way gives the same errors, at the same step,
// as one read whole.
namespace {

std::vector<int> playedCues() {
    return {std::begin(core::PlayedCues), std::end(core::PlayedCues)};
}

// The header of a library followed by `count` sounds of `bytes` zero bytes each (16-bit stereo
// at 44 100 Hz), after the game's 11; the file is sparse, so its size costs no disk.
void writeManySounds(const std::string& fileName, int count, std::uint32_t bytes) {
    std::vector<core::LibrarySound> sounds = testing_support::gameLibrary(441);
    std::vector<std::uint8_t> head = core::serializeSoundLibrary(sounds);
    testing_support::put32At(head, 4, static_cast<std::uint32_t>(11 + count));
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
    core::LibrarySound one = pcmSound(1);
    one.Data.clear();
    std::vector<std::uint8_t> header = core::serializeSoundLibrary({one});
    header.erase(header.begin(), header.begin() + core::LibraryHeaderSize);
    testing_support::put32At(header, 40, bytes);
    std::vector<std::uint8_t> block;
    const std::size_t record = core::SoundHeaderSize + bytes;
    off_t at = static_cast<off_t>(head.size());
    if (bytes < 4096) {
        // Small sounds: written out in blocks.
        for (int i = 0; i < count; ++i) {
            block.insert(block.end(), header.begin(), header.end());
            block.resize(block.size() + bytes);
            if (block.size() > (1u << 20) || i + 1 == count) {
                ASSERT_EQ(::pwrite(fd, block.data(), block.size(), at), static_cast<ssize_t>(block.size()));
                at += static_cast<off_t>(block.size());
                block.clear();
            }
        }
    } else {
        for (int i = 0; i < count; ++i, at += static_cast<off_t>(record)) {
            ASSERT_EQ(::pwrite(fd, header.data(), header.size(), at), static_cast<ssize_t>(header.size()));
        }
        ASSERT_EQ(::ftruncate(fd, at), 0);
    }
    ::close(fd);
}

struct Built {
    std::string loadError;
    std::string buildError;
    std::size_t count = 0;
    long long peak = 0; // bytes the load and build held at most
    long long held = 0; // and afterwards
};

Built loadAndBuild(const std::string& fileName, bool onlyCues) {
    sound::DGCSoundLib library;
    sound::DGCAudio audio(library, sound::SoundDevice::loopback());
    if (onlyCues) {
        library.setPlayedSounds(playedCues());
    }
    Built b;
    const long long before = liveBytes.load();
    peakBytes = before;
    try {
        library.LoadFromFile(fileName);
        b.count = library.count();
        audio.setSoundLibrary(library);
    } catch (const core::Error& e) {
        (library.fileName().empty() ? b.loadError : b.buildError) = e.what();
    }
    b.peak = peakBytes.load() - before;
    b.held = liveBytes.load() - before;
    return b;
}

} // namespace

TEST(SoundLibraryFile, OnlyTheCuesSoundsAreKeptAndEverySoundIsChecked) {
    testing_support::TempWorkingDir dir;
    constexpr long long Cues = 11 * 441 * 4; // the game's 11 sounds, 441 frames each
    struct Library {
        const char* what;
        std::function<void()> make;
        std::size_t count;
        long long heldAtMost; // reading only the cues' sounds
        std::string loadError;
        std::string buildError;
    };
    const auto withSound50 = [](const std::function<void(core::LibrarySound&)>& change) {
        return [change] {
            std::vector<core::LibrarySound> sounds = testing_support::gameLibrary(441);
            sounds.resize(60, pcmSound(441));
            change(sounds[50]);
            testing_support::writeLibrary("lib.sdl", sounds);
        };
    };
    const std::vector<Library> libraries = {
        {"200 000 one-byte sounds", [] { writeManySounds("lib.sdl", 200'000, 1); }, 200'011, 1 << 20, "",
         "CreateSoundBuffer Failed"},
        {"8 192 sounds of 512 KiB", [] { writeManySounds("lib.sdl", 8192, 512 * 1024); }, 8203,
         4 * 1024 * 1024, "", ""},
        {"sound 50 of size 0", withSound50([](core::LibrarySound& s) { s.Data.clear(); }), 0, 1 << 20,
         "TDGCSounds: GemMem Failed for Sound.Data", ""},
        {"sound 50 panned too far", withSound50([](core::LibrarySound& s) { s.Pan = 10001; }), 60, 1 << 20,
         "", "SetPan Failed"},
        {"sound 50 too loud", withSound50([](core::LibrarySound& s) { s.Volume = 1; }), 60, 1 << 20, "",
         "SetVolume Failed"},
        {"sound 50 in 6 channels", withSound50([](core::LibrarySound& s) { s.Format.nChannels = 6; }), 60,
         1 << 20, "", "CreateSoundBuffer Failed"},
        {"the file ends inside sound 50",
         [] {
             std::vector<core::LibrarySound> sounds = testing_support::gameLibrary(441);
             sounds.resize(60, pcmSound(441));
             std::vector<std::uint8_t> bytes = core::serializeSoundLibrary(sounds);
             bytes.resize(8 + 50 * (44 + 441 * 4) + 44 + 100);
             testing_support::writeFile("lib.sdl", bytes);
         },
         0, 1 << 20, "Stream read error", ""},
    };
    for (const Library& l : libraries) {
        SCOPED_TRACE(l.what);
        l.make();
        const Built cues = loadAndBuild("lib.sdl", true);
        EXPECT_EQ(cues.loadError, l.loadError);
        EXPECT_EQ(cues.buildError, l.buildError);
        EXPECT_EQ(cues.count, l.count);
        EXPECT_LT(cues.peak, l.heldAtMost + Cues);
        EXPECT_LT(cues.held, 64 * 1024);
        // Read whole, the same library gives the same errors.
        if (std::filesystem::file_size("lib.sdl") < (64u << 20)) {
            const Built whole = loadAndBuild("lib.sdl", false);
            EXPECT_EQ(whole.loadError, l.loadError);
            EXPECT_EQ(whole.buildError, l.buildError);
        }
    }

    // The cues play from such a library, and a sound no cue names is built as nothing.
    writeManySounds("lib.sdl", 8192, 512 * 1024);
    sound::DGCSoundLib library;
    library.setPlayedSounds(playedCues());
    library.LoadFromFile("lib.sdl");
    ASSERT_EQ(library.sounds().size(), 11u);
    EXPECT_TRUE(library.sounds()[5].PassedOver);
    EXPECT_TRUE(library.sounds()[5].Data.empty());
    sound::DGCAudio audio(library, sound::SoundDevice::loopback());
    EXPECT_EQ(audio.builtCount(), 8203);
    EXPECT_TRUE(audio.built(core::CueClick));
    EXPECT_FALSE(audio.built(5));
    EXPECT_FALSE(audio.built(4000));
    audio.Play(core::CueClick);
    EXPECT_EQ(audio.render(100).back(), 1000 * (core::CueClick + 1));
}
