// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "SL10" sound-library layout: an 8-byte header (signature, count) followed by the sounds,
// each a 44-byte header (wave format, name, pan, volume, size) and its sample bytes.
// All integers are little-endian.

#include "core/Error.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace core {

// The first 18 bytes are WAVEFORMATEX; the last two complete the 20-byte field.
struct WaveFormat {
    std::uint16_t wFormatTag = 0;
    std::uint16_t nChannels = 0;
    std::uint32_t nSamplesPerSec = 0;
    std::uint32_t nAvgBytesPerSec = 0;
    std::uint16_t nBlockAlign = 0;
    std::uint16_t wBitsPerSample = 0;
    std::uint16_t cbSize = 0;
    std::uint16_t reserved = 0;
};

// An open library file that long sounds are played from. It is read by position, so the sounds
// that share it never disturb each other, and it stays the file that was opened: a library put
// in its place later (by rename) is not what these sounds play. A file changed in place since it
// was read (rewritten, cut short or grown) gives no more samples: what it holds now is not what
// was read, so the sounds end where they stand instead of playing other bytes.
class SampleFile {
  public:
    // Takes the descriptor over; `readAs` is the file's status when the library was read.
    SampleFile(int fd, const struct stat& readAs);
    ~SampleFile();
    SampleFile(const SampleFile&) = delete;
    SampleFile& operator=(const SampleFile&) = delete;

    // Reads up to `count` bytes at `offset` and says how many it read: fewer at the end of the
    // file or when reading fails, and none once the file has changed since it was read.
    std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const noexcept;
    // Whether the file is still as it was read: the same size and modification time (which
    // every write and truncation sets).
    bool unchanged() const noexcept;

  private:
    int fd_;
    std::int64_t size_;
    std::int64_t modified_[2];
};

struct LibrarySound {
    WaveFormat Format;
    std::array<std::uint8_t, 12> Name{}; // length byte, then 11 character bytes
    std::int32_t Pan = 0;                // -10000 full left .. 10000 full right
    std::int32_t Volume = 0;             // hundredths of a decibel, 0 full, -10000 silent
    std::vector<std::uint8_t> Data;
    // A sound left in its file (SoundLibraryFile::read with a limit): its samples are the
    // FileBytes bytes at FileOffset of File, and Data stays empty.
    std::shared_ptr<const SampleFile> File;
    std::uint64_t FileOffset = 0;
    std::size_t FileBytes = 0;
    // A sound the reading passed over (LibraryReading::kept): checked as every sound is, its
    // FileBytes bytes of samples not read. Nothing plays it.
    bool PassedOver = false;

    std::string name() const;
    bool inFile() const { return File != nullptr; }
    // A copy of everything but the samples in memory (Data stays empty; File is shared).
    LibrarySound recordOnly() const;
    // The bytes of its samples, in memory, in its file or passed over.
    std::size_t sampleBytes() const { return File != nullptr || PassedOver ? FileBytes : Data.size(); }
};

// How a library is read.
struct LibraryReading {
    // The samples of a sound holding more than this many bytes stay in the file (see
    // SoundLibraryFile::read).
    std::size_t leaveInFileAbove = SIZE_MAX;
    // The indices of the sounds whose samples are read; empty: every sound's. The others are
    // checked as every sound is (header, size, and that the file holds the samples) and their
    // samples gone past: a record without samples (PassedOver) is kept of those up to the last
    // index here, and past it only the count and the first error of their formats.
    std::vector<int> kept;
};

// What a reading gives: the records, then how many sounds the file holds past them and the first
// error that building one of those would raise (checkSoundFormat, core/SoundBuild.h).
struct LibraryContent {
    std::vector<LibrarySound> sounds;
    std::size_t unlisted = 0;
    std::optional<Error> unlistedError;
};

constexpr std::size_t LibraryHeaderSize = 8;
constexpr std::size_t SoundHeaderSize = 44;

// Reads a whole library from memory. Throws core::Error with the player-facing text:
// "Stream read error", "Not a valid Sound Library File",
// "TDGCSounds: GemMem Failed for FSounds", "TDGCSounds: GemMem Failed for Sound.Data".
// The checks come in the order of the reading steps; nothing is reserved beyond what the bytes
// left can fill (a Count or Size that would read past the end is a read error when the reading
// gets there). A negative Count or Size is a read error too.
std::vector<LibrarySound> parseSoundLibrary(const std::vector<std::uint8_t>& bytes);

// A library file opened for reading. Opening never blocks and takes regular files only: a file
// that is missing, unreadable, a directory, a FIFO or a device throws "Cannot open file
// <fileName>". The samples are read straight into their sounds, with no copy of the whole file.
class SoundLibraryFile {
  public:
    explicit SoundLibraryFile(const std::string& fileName);
    ~SoundLibraryFile();
    SoundLibraryFile(const SoundLibraryFile&) = delete;
    SoundLibraryFile& operator=(const SoundLibraryFile&) = delete;

    // Reads the library from the start of the file, with the errors of parseSoundLibrary.
    std::vector<LibrarySound> read();
    // The same, except that the samples of a sound holding more than `leaveInFileAbove` bytes
    // are not read: the sound records where they lie and shares a handle on this file, which
    // stays open for as long as such a sound lives. The checks and errors are those of read().
    std::vector<LibrarySound> read(std::size_t leaveInFileAbove);
    // The same, read as `how` says.
    LibraryContent read(const LibraryReading& how);
    // The whole file, as long as it was when opened.
    std::vector<std::uint8_t> bytes();

  private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    struct stat status_ {}; // as opened
};

// Opens and reads a file: SoundLibraryFile(fileName).read().
std::vector<LibrarySound> readSoundLibraryFile(const std::string& fileName);

// The whole content of a file, opened as SoundLibraryFile opens it; a failing read is
// "Stream read error".
std::vector<std::uint8_t> readSoundLibraryBytes(const std::string& fileName);

// Writes the layout (used by the generator and by tests to build fixtures).
std::vector<std::uint8_t> serializeSoundLibrary(const std::vector<LibrarySound>& sounds);

} // namespace core
