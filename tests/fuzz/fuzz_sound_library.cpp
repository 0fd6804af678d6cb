// The sound-library reader on any bytes, as the game takes a library: read from a file, each
// sound's format checked, and its samples converted to stereo for the output (on OpenAL's
// loopback device, so no sound server is needed). A parsed library must also write back to
// bytes that read to the same library.
#include "core/Error.h"
#include "core/SoundLibrary.h"
#include "sound/DGCSound.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The library file, kept in memory: written anew for every input.
struct MemoryFile {
    int fd = ::memfd_create("snd.sdl", MFD_CLOEXEC);
    std::string path = "/proc/self/fd/" + std::to_string(fd);

    void write(const std::uint8_t* bytes, std::size_t size) {
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, bytes, size, 0) != static_cast<ssize_t>(size)) {
            std::abort();
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static MemoryFile file;
    static sound::DGCAudio audio(sound::SoundDevice::loopback());

    const std::vector<std::uint8_t> input(bytes, bytes + size);
    try {
        const std::vector<core::LibrarySound> sounds = core::parseSoundLibrary(input);
        const std::vector<std::uint8_t> written = core::serializeSoundLibrary(sounds);
        if (core::serializeSoundLibrary(core::parseSoundLibrary(written)) != written) {
            std::fprintf(stderr, "fuzz_sound_library: write then read changed the library\n");
            std::abort();
        }
    } catch (const core::Error&) {
    }

    file.write(bytes, size);
    sound::DGCSoundLib library;
    try {
        library.LoadFromFile(file.path);
        audio.setSoundLibrary(library);
        for (int cue = 0; cue < audio.builtCount() && cue < 4; ++cue) {
            audio.Play(cue);
        }
        audio.render(64);
    } catch (const core::Error&) {
    }
    return 0;
}
