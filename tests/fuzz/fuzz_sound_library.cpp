// SPDX-License-Identifier: GPL-3.0-or-later
// The sound-library reader on any bytes, as the game takes a library: read from a file (and
// from memory, and with the samples left in the file, which must all agree), each sound's
// format checked, and the samples of every sound that passes converted to stereo. A library
// read must also write back to bytes that read to the same library.
#include "core/Error.h"
#include "core/SoundBuild.h"
#include "core/SoundLibrary.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_sound_library: %s\n", what);
    std::abort();
}

// The library file, kept in memory: written anew for every input.
struct MemoryFile {
    int fd = ::memfd_create("snd.sdl", MFD_CLOEXEC);
    std::string path = "/proc/self/fd/" + std::to_string(fd);

    void write(const std::uint8_t* bytes, std::size_t size) {
        if (::ftruncate(fd, 0) != 0 ||
            (size > 0 && ::pwrite(fd, bytes, size, 0) != static_cast<ssize_t>(size))) {
            fail("cannot write the memory file");
        }
    }
};

// The library's bytes as written back, or the error's text.
std::string outcome(const std::function<std::vector<core::LibrarySound>()>& read) {
    try {
        const std::vector<std::uint8_t> bytes = core::serializeSoundLibrary(read());
        return std::string(bytes.begin(), bytes.end());
    } catch (const core::Error& error) {
        return std::string("error: ") + error.what();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static MemoryFile file;
    const std::vector<std::uint8_t> input(bytes, bytes + size);

    file.write(bytes, size);
    const std::string fromFile = outcome([] { return core::readSoundLibraryFile(file.path); });
    const std::string fromMemory = outcome([&] { return core::parseSoundLibrary(input); });
    if (fromFile != fromMemory) {
        fail("the file and the memory readers differ");
    }
    // Left in the file (as the game leaves its music), the samples are where the reader says.
    const std::string leftInFile = outcome([] {
        std::vector<core::LibrarySound> read = core::SoundLibraryFile(file.path).read(0);
        for (core::LibrarySound& sound : read) {
            if (!sound.inFile()) {
                fail("a sound above the limit was read into memory");
            }
            sound.Data.resize(sound.FileBytes);
            if (sound.File->readAt(sound.FileOffset, sound.Data.data(), sound.Data.size()) != sound.Data.size()) {
                fail("the samples are not where the reader left them");
            }
            sound.File.reset();
        }
        return read;
    });
    if (leftInFile != fromMemory) {
        fail("the reader that leaves the samples in the file differs");
    }

    std::vector<core::LibrarySound> sounds;
    try {
        sounds = core::parseSoundLibrary(input);
    } catch (const core::Error&) {
        return 0;
    }
    const std::vector<std::uint8_t> written = core::serializeSoundLibrary(sounds);
    if (core::serializeSoundLibrary(core::parseSoundLibrary(written)) != written) {
        fail("write then read changed the library");
    }
    for (core::LibrarySound& sound : sounds) {
        try {
            core::checkSoundFormat(sound);
        } catch (const core::Error&) {
            continue;
        }
        const std::vector<std::uint8_t> stereo = core::stereoSamples(sound);
        if (stereo.size() != core::stereoBytes(sound)) {
            fail("stereo size");
        }
        if (sound.Format.nChannels == 2 && stereo.size() <= sound.Data.size()) {
            core::writeStereo(sound, sound.Data.data()); // in place, as the player may do
            if (!std::equal(stereo.begin(), stereo.end(), sound.Data.begin())) {
                fail("in-place conversion differs");
            }
        }
    }
    return 0;
}
