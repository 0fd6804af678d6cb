// Time of the two sound steps of every activation: reading snd.sdl and building its playable
// sounds, on OpenAL's loopback device (the mixing work of a real device is not counted).
//
//   bench_sound [library.sdl]
//
// Without an argument it reads assets/snd.sdl from the working directory when that holds at
// least 16 MB, and otherwise generates 16 MB libraries in a temporary folder: one with pan and
// volume at 0 (samples copied as they are) and one with pan and volume set on every sound
// (samples scaled while building). Prints the median and the slowest of 20 runs in ms.
#include "core/SoundLibrary.h"
#include "sound/DGCSound.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t TargetBytes = 16u * 1024u * 1024u;
constexpr int Runs = 20;

// 11 stereo 16-bit sounds of about 16 MB together: a long tune at cue 4, short effects elsewhere.
void writeLibrary(const std::string& fileName, bool panAndVolume) {
    std::vector<core::LibrarySound> sounds(11);
    const std::size_t effectBytes = 4 * 11025; // a quarter second each
    const std::size_t musicBytes = TargetBytes - 8 - 11 * core::SoundHeaderSize - 10 * effectBytes;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        core::LibrarySound& s = sounds[i];
        s.Format = {1, 2, 44100, 176400, 4, 16, 0, 0};
        s.Name[0] = 1;
        s.Name[1] = static_cast<std::uint8_t>('a' + i);
        s.Data.resize(i == 4 ? musicBytes : effectBytes);
        for (std::size_t b = 0; b < s.Data.size(); ++b) {
            s.Data[b] = static_cast<std::uint8_t>((b * 37 + i) & 0xff);
        }
        if (panAndVolume) {
            s.Pan = static_cast<std::int32_t>(i * 300) - 1500;
            s.Volume = -static_cast<std::int32_t>(i * 100);
        }
    }
    const std::vector<std::uint8_t> bytes = core::serializeSoundLibrary(sounds);
    std::ofstream(fileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void measure(const std::string& label, const std::string& fileName) {
    sound::DGCSoundLib library;
    sound::DGCAudio audio(library, sound::SoundDevice::loopback());
    if (audio.silent()) {
        std::printf("no loopback device: the build step is not measured\n");
    }
    std::vector<double> readMs;
    std::vector<double> totalMs;
    for (int run = 0; run < Runs; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        library.LoadFromFile(fileName);
        const auto t1 = std::chrono::steady_clock::now();
        audio.setSoundLibrary(library);
        const auto t2 = std::chrono::steady_clock::now();
        readMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        totalMs.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
    }
    std::sort(readMs.begin(), readMs.end());
    std::sort(totalMs.begin(), totalMs.end());
    std::printf("%-34s %6.1f MB  read %6.2f ms  read+build median %6.2f ms  slowest %6.2f ms  (%d sounds)\n",
                label.c_str(), static_cast<double>(std::filesystem::file_size(fileName)) / (1024.0 * 1024.0),
                readMs[Runs / 2], totalMs[Runs / 2], totalMs.back(), audio.builtCount());
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        measure(argv[1], argv[1]);
        return 0;
    }
    const std::string shipped = "assets/snd.sdl";
    std::error_code error;
    if (std::filesystem::file_size(shipped, error) >= TargetBytes && !error) {
        measure(shipped, shipped);
        return 0;
    }
    if (std::filesystem::exists(shipped)) {
        measure(shipped, shipped);
    }
    QTemporaryDir dir;
    const std::string plain = QDir(dir.path()).filePath("plain.sdl").toStdString();
    const std::string scaled = QDir(dir.path()).filePath("scaled.sdl").toStdString();
    writeLibrary(plain, false);
    writeLibrary(scaled, true);
    measure("generated, pan and volume 0", plain);
    measure("generated, pan and volume set", scaled);
    return 0;
}
