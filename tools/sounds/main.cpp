// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the game's sound libraries: snd.sdl (every cue) and tick.sdl (the built-in library).
//
//   teskra_sounds --out DIR [--wav DIR]
//   teskra_sounds --measure FILE
//
// With --wav, every sound of snd.sdl is also written as a WAV file (NN_name.wav) to listen to.
// The output is the same, byte for byte, on every run. --measure prints the loudness (EBU R 128)
// and true peak of every sound of a library as it is heard, and the peaks of the worst overlaps.

#include "Loudness.h"
#include "SoundSet.h"

#include "core/SoundCues.h"
#include "core/SoundLibrary.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Replaces the whole file. The one check after the write also catches a file that could not be
// opened, because a write to such a stream leaves it failed.
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Low byte first, as WAV files need: 0x1234 is written as 34 12. Bits above the lowest 16 are
// dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

// Low half first, so 44100 (0xAC44) becomes 44 AC 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// Puts a 44-byte header in front of the sound's data, which is copied unchanged: Pan and Volume
// are not applied here.
std::vector<std::uint8_t> wavFile(const core::LibrarySound& sound) {
    const core::WaveFormat& f = sound.Format;
    std::vector<std::uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // Counts the bytes after this field: 4 for WAVE, 8 + 16 for the fmt chunk, 8 for the data
    // chunk's header, then the samples.
    put32(out, static_cast<std::uint32_t>(36 + sound.Data.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, f.wFormatTag);
    put16(out, f.nChannels);
    put32(out, f.nSamplesPerSec);
    put32(out, f.nAvgBytesPerSec);
    put16(out, f.nBlockAlign);
    put16(out, f.wBitsPerSample);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, static_cast<std::uint32_t>(sound.Data.size()));
    out.insert(out.end(), sound.Data.begin(), sound.Data.end());
    return out;
}

// Duration, peak and RMS of each sound, for the person regenerating the files.
void report(const std::vector<core::LibrarySound>& library) {
    for (std::size_t i = 0; i < library.size(); ++i) {
        const core::LibrarySound& s = library[i];
        // Left and right samples are counted alike, so peak and RMS cover both channels together.
        // This takes the data as 16-bit.
        const std::size_t count = s.Data.size() / 2;
        double sum = 0.0;
        int top = 0;
        for (std::size_t k = 0; k < count; ++k) {
            // The two bytes join into 0 to 65535, and the cast brings the sign back: FF FF is
            // 65535, then -1.
            const int v = static_cast<std::int16_t>(s.Data[2 * k] | (s.Data[2 * k + 1] << 8));
            top = std::max(top, std::abs(v));
            // Summed as double, since two full-scale squares (2^30 each) would already pass the
            // range of a 32-bit int.
            sum += static_cast<double>(v) * v;
        }
        // Bytes to whole frames to seconds: 176400 bytes / 4 / 44100 Hz is 1 s.
        const double seconds =
            static_cast<double>(s.Data.size() / s.Format.nBlockAlign) / s.Format.nSamplesPerSec;
        const double rms = std::sqrt(sum / static_cast<double>(count));
        // Levels are relative to 32768: a peak of 16384 prints as -6.02 dBFS, and a silent sound
        // as -inf.
        std::printf("%2zu %-11s %6u Hz %8.3f s  peak %6.2f dBFS  rms %6.2f dBFS\n", i, s.name().c_str(),
                    s.Format.nSamplesPerSec, seconds, 20.0 * std::log10(top / 32768.0),
                    20.0 * std::log10(rms / 32768.0));
    }
}

// Loudness of each sound as it is heard (its pan and volume applied) and the overlaps' peaks.
int measure(const std::string& fileName) {
    // An exception from here on is caught in main, which prints it and exits with 1.
    const std::vector<core::LibrarySound> library = core::readSoundLibraryFile(fileName);
    std::printf("%2s %-11s %8s  %15s  %10s  %9s\n", "", "sound", "length", "loudest 400 ms", "integrated",
                "true peak");
    for (std::size_t i = 0; i < library.size(); ++i) {
        const core::LibrarySound& s = library[i];
        // Pan and volume are applied first, unlike in report, which reads the stored samples as
        // they are.
        const sounds::Loudness l = sounds::measureLoudness(sounds::heardAs(s));
        const double seconds =
            static_cast<double>(s.Data.size() / s.Format.nBlockAlign) / s.Format.nSamplesPerSec;
        // The dash stays for sounds too short to have an integrated loudness.
        char integrated[32] = "-";
        if (l.integrated) {
            std::snprintf(integrated, sizeof integrated, "%.1f LUFS", *l.integrated);
        }
        std::printf("%2zu %-11s %7.3fs  %10.1f LUFS  %10s  %6.1f dBTP\n", i, s.name().c_str(), seconds,
                    l.loudestMomentary, integrated, l.truePeakDb());
    }
    // Throws std::out_of_range when the library has no sound at that cue's index. The table above
    // is already printed by then.
    auto pcm = [&](int cue) { return sounds::heardAs(library.at(static_cast<std::size_t>(cue))); };
    // The upper limit of 1e9 Hz lies far above half the sample rate, so it leaves the range open
    // at the top.
    std::printf("\ntransition: %.1f %% of its energy above 4 kHz\n",
                100.0 * sounds::energyShare(pcm(core::CueTransition), 4000.0, 1e9));
    std::printf("card turned: %.1f %% below 200 Hz, %.1f %% from 400 Hz to 2 kHz\n",
                100.0 * sounds::energyShare(pcm(core::CueCardTurned), 0.0, 200.0),
                100.0 * sounds::energyShare(pcm(core::CueCardTurned), 400.0, 2000.0));
    std::printf("no set, 50 ms levels (dBFS):");
    for (double level : sounds::windowLevels(pcm(core::CueNoSet), 0.05)) {
        std::printf(" %.0f", level);
    }
    std::printf("\n");
    std::printf("\nworst overlaps, at any offset between cues that do not start together:\n");
    for (const sounds::Overlap& overlap : sounds::worstOverlaps()) {
        std::printf("  %-40s %6.1f dBTP\n", overlap.what, sounds::overlapPeakDb(library, overlap));
    }
    return 0;
}

} // namespace

// Exits with 0 on success, 1 when the work fails and 2 on wrong usage. --measure counts only with
// exactly one argument after it; otherwise it reaches the option loop and gets the usage text.
int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--measure") {
        try {
            return measure(argv[2]);
        } catch (const std::exception& e) {
            std::cerr << "teskra_sounds: " << e.what() << "\n";
            return 1;
        }
    }
    std::filesystem::path out;
    std::filesystem::path wav;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The value is taken by the extra ++i. An option standing last has no value and falls
        // through to the usage text; a repeated option keeps its last value.
        if ((arg == "--out" || arg == "--wav") && i + 1 < argc) {
            (arg == "--out" ? out : wav) = argv[++i];
        } else {
            std::cerr << "usage: teskra_sounds --out DIR [--wav DIR] | --measure FILE\n";
            return 2;
        }
    }
    if (out.empty()) {
        std::cerr << "usage: teskra_sounds --out DIR [--wav DIR] | --measure FILE\n";
        return 2;
    }
    try {
        // The full library is rendered before anything touches the disk, so a failure in it leaves
        // no folder or file behind.
        const std::vector<core::LibrarySound> library = sounds::buildSoundLibrary();
        // Creates missing parent folders as well, and a folder that already exists is no error.
        std::filesystem::create_directories(out);
        writeFile(out / "snd.sdl", core::serializeSoundLibrary(library));
        writeFile(out / "tick.sdl", core::serializeSoundLibrary(sounds::buildTickLibrary()));
        if (!wav.empty()) {
            std::filesystem::create_directories(wav);
            for (std::size_t i = 0; i < library.size(); ++i) {
                char name[32];
                // The two-digit index keeps the files in library order when sorted by name, as in
                // 02_setfound.wav.
                std::snprintf(name, sizeof name, "%02zu_%s.wav", i, library[i].name().c_str());
                writeFile(wav / name, wavFile(library[i]));
            }
        }
        // Runs last, so the table appears only once every file has been written.
        report(library);
    } catch (const std::exception& e) {
        std::cerr << "teskra_sounds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
