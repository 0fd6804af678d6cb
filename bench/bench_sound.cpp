// SPDX-License-Identifier: GPL-3.0-or-later
// Time of the two sound steps of every activation: reading snd.sdl and building its playable
// sounds, on OpenAL's loopback device (the mixing work of a real device is not counted).
//
//   bench_sound [library.sdl]
//
// Without an argument it reads assets/snd.sdl from the working directory when that holds at
// least 16 MB, and otherwise generates 16 MB libraries in a temporary folder: one with pan and
// volume at 0 (samples copied as they are) and one with pan and volume set on every sound
// (samples scaled while building). Prints the median and the slowest of 20 runs in ms.
//
//   bench_sound --idle [SECONDS]
//
// The mixer's CPU while nothing plays, on the default sound device: the built-in tick is played
// once, then the process's CPU time is measured over SECONDS (default 10) of an idle event loop,
// once with the device kept running and once with it resting. Without a sound server, OpenAL's
// wave back end stands in for one: ALSOFT_CONF=FILE with "[general] drivers=wave" and
// "[wave] file=/dev/null".
//
//   bench_sound --music [SECONDS] [CUE] [library.sdl]
//
// The mixer's CPU and the resident memory while a piece of music plays, on the default sound
// device (ALSOFT_DRIVERS=null gives OpenAL's null device, which mixes as a sound card would):
// assets/snd.sdl is read, cue CUE (default 10, the menu music) played for SECONDS (default 20)
// of an event loop, and the process's CPU time over them printed with its resident memory
// before the library was read and while the music plays, and the time a Replay of it takes.
// --music-in-memory does the same with
// every sound read into memory, as the player built them before it played long ones from the file.
//
//   bench_sound --activation library.sdl
//
// The sound steps of one activation as the game runs them (only the cues' sounds kept) on the
// loopback device: their time, the sounds read, and the resident memory at its peak and after.
// bench/hostile-sound.sh runs it on the shipped library and on two hostile ones.
#include "ResidentMemory.h"
#include "core/Error.h"
#include "core/SoundCues.h"
#include "core/SoundLibrary.h"
#include "sound/DGCSound.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    std::ofstream file(fileName, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "bench_sound: cannot write %s\n", fileName.c_str());
        std::exit(1);
    }
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void measure(const std::string& label, const std::string& fileName) {
    sound::DGCSoundLib library;
    sound::DGCAudio audio(library, sound::SoundDevice::loopback());
    if (audio.silent()) {
        std::printf("no loopback device: the build step is not measured\n");
    }
    std::vector<double> readMs;
    std::vector<double> totalMs;
    std::vector<double> cpuMs;
    for (int run = 0; run < Runs; ++run) {
        const double c0 = threadCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        library.LoadFromFile(fileName);
        const auto t1 = std::chrono::steady_clock::now();
        audio.setSoundLibrary(library);
        const auto t2 = std::chrono::steady_clock::now();
        cpuMs.push_back(threadCpuMs() - c0);
        readMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        totalMs.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
    }
    std::sort(readMs.begin(), readMs.end());
    std::sort(totalMs.begin(), totalMs.end());
    std::sort(cpuMs.begin(), cpuMs.end());
    // On a busy machine the CPU time of the thread is the steadier figure of the two.
    std::printf("%-30s %5.1f MB  read %5.2f ms  read+build median %5.2f ms (CPU %5.2f ms)  slowest %6.2f ms"
                "  (%d sounds)\n",
                label.c_str(), static_cast<double>(std::filesystem::file_size(fileName)) / (1024.0 * 1024.0),
                readMs[Runs / 2], totalMs[Runs / 2], cpuMs[Runs / 2], totalMs.back(), audio.builtCount());
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void runEvents(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

int measureIdle(int argc, char** argv, int seconds) {
    QCoreApplication app(argc, argv);
    sound::DGCSoundLib library;
    sound::DGCAudio audio(library);
    if (audio.silent()) {
        std::printf("no sound device: nothing to measure\n");
        return 1;
    }
    for (bool resting : {false, true}) {
        audio.setRestingAllowed(resting);
        audio.Replay(0);
        runEvents(1000); // the tick plays out, and a resting device goes to rest
        const double before = cpuSeconds();
        runEvents(seconds * 1000);
        const double used = cpuSeconds() - before;
        std::printf("idle %-22s %5.2f %% of a core over %d s%s\n",
                    resting ? "with the device resting" : "with the device running", 100.0 * used / seconds,
                    seconds, resting && !audio.deviceResting() ? " (the device cannot pause)" : "");
    }
    return 0;
}

int measureMusic(int argc, char** argv, bool inMemory) {
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const int cue = argc > 3 ? std::atoi(argv[3]) : 10;
    const std::string fileName = argc > 4 ? argv[4] : "assets/snd.sdl";
    QCoreApplication app(argc, argv);
    const long before = bench::residentKiB();
    sound::DGCSoundLib library;
    sound::DGCAudio audio(library);
    if (audio.silent()) {
        std::printf("no sound device: nothing to measure\n");
        return 1;
    }
    if (inMemory) {
        library.setStreamAbove(SIZE_MAX);
    }
    library.LoadFromFile(fileName);
    audio.setSoundLibrary(library);
    // What a cue costs the game's thread: Replay reads and scales the first two seconds of a
    // sound played from the file.
    std::vector<double> replayMs;
    for (int i = 0; i < 21; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        audio.Replay(cue);
        replayMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(replayMs.begin(), replayMs.end());
    runEvents(1000);
    const double start = cpuSeconds();
    runEvents(seconds * 1000);
    const double used = cpuSeconds() - start;
    std::printf("music cue %d (%s) %5.2f %% of a core over %d s; resident %.1f MiB, %.1f MiB more than "
                "before the library was read; Replay median %.3f ms%s\n",
                cue, audio.streamedCount() > 0 ? "played from the file" : "in memory", 100.0 * used / seconds,
                seconds, bench::residentKiB() / 1024.0, (bench::residentKiB() - before) / 1024.0,
                replayMs[replayMs.size() / 2],
                audio.isPlaying(cue) ? "" : " (it was not playing at the end)");
    return 0;
}

// The sound steps of one activation as the game runs them (only the cues' sounds kept), in this
// fresh process: their time, and the resident memory at its peak and afterwards.
int measureActivation(int argc, char** argv) {
    const std::string fileName = argv[2];
    QCoreApplication app(argc, argv);
    sound::DGCSoundLib library;
    sound::DGCAudio audio(library, sound::SoundDevice::loopback());
    library.setPlayedSounds({std::begin(core::PlayedCues), std::end(core::PlayedCues)});
    const long before = bench::residentKiB();
    const auto t0 = std::chrono::steady_clock::now();
    std::string error;
    try {
        library.LoadFromFile(fileName);
        audio.setSoundLibrary(library);
    } catch (const core::Error& e) {
        error = e.what();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%s: activation %.1f ms, %zu sounds; resident %.1f MiB (peak %.1f MiB), %.1f MiB more than "
                "before it%s%s\n",
                fileName.c_str(), ms, library.count(), bench::residentKiB() / 1024.0,
                bench::peakResidentKiB() / 1024.0, (bench::residentKiB() - before) / 1024.0,
                error.empty() ? "" : "; error: ", error.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--activation") {
        return measureActivation(argc, argv);
    }
    if (argc > 1 && (std::string(argv[1]) == "--music" || std::string(argv[1]) == "--music-in-memory")) {
        return measureMusic(argc, argv, std::string(argv[1]) == "--music-in-memory");
    }
    if (argc > 1 && std::string(argv[1]) == "--idle") {
        return measureIdle(argc, argv, argc > 2 ? std::max(1, std::atoi(argv[2])) : 10);
    }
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
