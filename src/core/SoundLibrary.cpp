// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SoundLibrary.h"

#include "core/Error.h"
#include "core/SoundBuild.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

// Where the reading steps take their bytes from: memory or an open file. `left` bounds what may
// be reserved; every read must deliver all it asks for.
class Source {
  public:
    virtual ~Source() = default;
    virtual std::uint64_t left() const = 0;
    virtual void read(std::uint8_t* out, std::size_t count) = 0;
    // Leaves the next `count` bytes where they are as the samples of `sound` and goes past
    // them; false when this source cannot (the bytes must then be read).
    virtual bool leaveInFile(std::size_t /*count*/, LibrarySound& /*sound*/) { return false; }
    // Goes past the next `count` bytes, which left() has shown to be there.
    virtual void skip(std::size_t count) = 0;
};

[[noreturn]] void readError() {
    throw Error("Stream read error");
}

class MemorySource : public Source {
  public:
    explicit MemorySource(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    std::uint64_t left() const override { return bytes_.size() - pos_; }
    void read(std::uint8_t* out, std::size_t count) override {
        if (count > left()) {
            readError();
        }
        if (count > 0) {
            std::memcpy(out, bytes_.data() + pos_, count);
        }
        pos_ += count;
    }
    void skip(std::size_t count) override { pos_ += count; }

  private:
    // Held by reference, so the vector must outlive this source and keep its size while it is
    // read.
    const std::vector<std::uint8_t>& bytes_;
    std::size_t pos_ = 0;
};

class FileSource : public Source {
  public:
    FileSource(int fd, const struct stat& status)
        : fd_(fd), size_(status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0),
          status_(status) {}
    bool leaveInFile(std::size_t count, LibrarySound& sound) override {
        if (shared_ == nullptr) {
            // A handle of its own on the same open file: the sounds keep it after this closes.
            const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
            if (fd < 0) {
                return false;
            }
            shared_ = std::make_shared<const SampleFile>(fd, status_);
        }
        sound.File = shared_;
        sound.FileOffset = pos_;
        sound.FileBytes = count;
        skip(count);
        return true;
    }
    std::uint64_t left() const override { return pos_ < size_ ? size_ - pos_ : 0; }
    void read(std::uint8_t* out, std::size_t count) override {
        // Small reads (the headers) come from a buffer: a library of many small sounds costs a
        // few system calls per buffer, not two per sound.
        while (count > 0) {
            if (pos_ >= bufferAt_ && pos_ < bufferAt_ + bufferLength_) {
                const auto from = static_cast<std::size_t>(pos_ - bufferAt_);
                const std::size_t n = std::min(count, bufferLength_ - from);
                std::memcpy(out, buffer_.data() + from, n);
                out += n;
                count -= n;
                pos_ += n;
            } else if (count >= buffer_.size()) {
                readInto(out, count);
                pos_ += count;
                return;
            } else {
                // Straight on from the buffer, the whole buffer; after samples gone past (the
                // next header may lie far on), a page.
                const bool straightOn = pos_ == bufferAt_ + bufferLength_;
                bufferAt_ = pos_;
                bufferLength_ = 0;
                bufferLength_ =
                    readSome(buffer_.data(),
                             straightOn ? buffer_.size() : std::min<std::size_t>(4096, buffer_.size()));
                if (bufferLength_ == 0) {
                    readError();
                }
            }
        }
    }
    void skip(std::size_t count) override { pos_ += count; }

  private:
    // Reads at pos_ until `count` bytes came or the file ends; how many came.
    std::size_t readSome(std::uint8_t* out, std::size_t count) {
        std::size_t done = 0;
        while (done < count) {
            const ssize_t got = ::pread(fd_, out + done, std::min<std::size_t>(count - done, 1u << 30),
                                        static_cast<off_t>(pos_ + done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        return done;
    }
    // The file may have changed since it was measured: a short read is still an error.
    void readInto(std::uint8_t* out, std::size_t count) {
        if (readSome(out, count) != count) {
            readError();
        }
    }

    int fd_;
    std::uint64_t size_;
    const struct stat& status_;
    std::uint64_t pos_ = 0;
    std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(64 * 1024);
    std::uint64_t bufferAt_ = 0;
    std::size_t bufferLength_ = 0;
    std::shared_ptr<const SampleFile> shared_;
};

std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t le32(const std::uint8_t* p) {
    // Each byte is widened before its shift, as a top byte of 0x80 or more would not fit a signed
    // int. The bytes 2C 01 00 00 give 300.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Letters match in either case, so "sl10" passes like "SL10"; the digits must match exactly.
bool signatureMatches(const std::uint8_t* sig) {
    static const char expected[4] = {'S', 'L', '1', '0'};
    for (int i = 0; i < 4; ++i) {
        std::uint8_t c = sig[i];
        if (c == 0) {
            return false;
        }
        if (c >= 'a' && c <= 'z') {
            c = static_cast<std::uint8_t>(c - 'a' + 'A');
        }
        if (c != static_cast<std::uint8_t>(expected[i])) {
            return false;
        }
    }
    return true;
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
    }
}

} // namespace

LibrarySound LibrarySound::recordOnly() const {
    LibrarySound record;
    record.Format = Format;
    record.Name = Name;
    record.Pan = Pan;
    record.Volume = Volume;
    record.File = File;
    record.FileOffset = FileOffset;
    record.FileBytes = FileBytes;
    record.PassedOver = PassedOver;
    return record;
}

std::string LibrarySound::name() const {
    // A length byte above 11 is cut to 11, the characters the array has room for, so a stored 200
    // cannot read past Name.
    const std::size_t length = std::min<std::size_t>(Name[0], 11);
    return std::string(reinterpret_cast<const char*>(Name.data() + 1), length);
}

namespace {

LibraryContent readLibrary(Source& in, const LibraryReading& how = {}) {
    std::uint8_t header[LibraryHeaderSize];
    in.read(header, sizeof header);
    if (!signatureMatches(header)) {
        throw Error("Not a valid Sound Library File");
    }
    const auto count = static_cast<std::int32_t>(le32(header + 4));
    if (count == 0) {
        throw Error("TDGCSounds: GemMem Failed for FSounds");
    }
    if (count < 0) {
        readError();
    }
    // Records are kept up to the last sound whose samples are kept; past it, only counted.
    const std::size_t listed =
        how.kept.empty() ? SIZE_MAX
                         : static_cast<std::size_t>(*std::max_element(how.kept.begin(), how.kept.end())) + 1;
    const auto keeps = [&](std::size_t index) {
        return how.kept.empty() ||
               std::find(how.kept.begin(), how.kept.end(), static_cast<int>(index)) != how.kept.end();
    };
    LibraryContent content;
    // Room for the sounds whose headers the bytes left can hold; a larger Count meets the end of
    // the file in the loop, after the sounds before it have been checked.
    content.sounds.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>({static_cast<std::uint64_t>(count), in.left() / SoundHeaderSize, listed})));
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint8_t h[SoundHeaderSize];
        in.read(h, sizeof h);
        LibrarySound sound;
        sound.Format.wFormatTag = le16(h);
        sound.Format.nChannels = le16(h + 2);
        sound.Format.nSamplesPerSec = le32(h + 4);
        sound.Format.nAvgBytesPerSec = le32(h + 8);
        sound.Format.nBlockAlign = le16(h + 12);
        sound.Format.wBitsPerSample = le16(h + 14);
        sound.Format.cbSize = le16(h + 16);
        sound.Format.reserved = le16(h + 18);
        std::memcpy(sound.Name.data(), h + 20, sound.Name.size());
        sound.Pan = static_cast<std::int32_t>(le32(h + 32));
        sound.Volume = static_cast<std::int32_t>(le32(h + 36));
        const auto size = static_cast<std::int32_t>(le32(h + 40));
        if (size == 0) {
            throw Error("TDGCSounds: GemMem Failed for Sound.Data");
        }
        // The guard: reserve only what the file can fill; reading more would fail anyway.
        if (size < 0 || static_cast<std::uint64_t>(size) > in.left()) {
            readError();
        }
        const auto bytes = static_cast<std::size_t>(size);
        const auto index = static_cast<std::size_t>(i);
        if (!keeps(index)) {
            // Checked like the others, and its samples gone past unread.
            sound.PassedOver = true;
            sound.FileBytes = bytes;
            in.skip(bytes);
            if (index >= listed) {
                if (!content.unlistedError) {
                    try {
                        checkSoundFormat(sound);
                    } catch (const Error& e) {
                        content.unlistedError = e;
                    }
                }
                ++content.unlisted;
                continue;
            }
        } else if (bytes <= how.leaveInFileAbove || !in.leaveInFile(bytes, sound)) {
            sound.Data.resize(bytes);
            in.read(sound.Data.data(), sound.Data.size());
        }
        content.sounds.push_back(std::move(sound));
    }
    return content;
}

} // namespace

std::vector<LibrarySound> parseSoundLibrary(const std::vector<std::uint8_t>& bytes) {
    MemorySource in(bytes);
    return readLibrary(in).sounds;
}

SoundLibraryFile::SoundLibraryFile(const std::string& fileName) {
    // Non-blocking, so a FIFO without a writer cannot hold the open; then only regular files.
    fd_ = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat& info = status_;
    if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        throw Error("Cannot open file " + fileName);
    }
    size_ = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

SoundLibraryFile::~SoundLibraryFile() {
    ::close(fd_);
}

std::vector<LibrarySound> SoundLibraryFile::read() {
    return read(LibraryReading{}).sounds;
}

std::vector<LibrarySound> SoundLibraryFile::read(std::size_t leaveInFileAbove) {
    LibraryReading how;
    how.leaveInFileAbove = leaveInFileAbove;
    return read(how).sounds;
}

LibraryContent SoundLibraryFile::read(const LibraryReading& how) {
    FileSource in(fd_, status_);
    return readLibrary(in, how);
}

SampleFile::SampleFile(int fd, const struct stat& readAs)
    : fd_(fd), size_(readAs.st_size), modified_{readAs.st_mtim.tv_sec, readAs.st_mtim.tv_nsec} {}

bool SampleFile::unchanged() const noexcept {
    // Not the change time: a library put in this one's place by rename sets it too (the old file
    // loses its name), and that file plays on as it was.
    struct stat now {};
    return ::fstat(fd_, &now) == 0 && now.st_size == size_ && now.st_mtim.tv_sec == modified_[0] &&
           now.st_mtim.tv_nsec == modified_[1];
}

// Sounds hold this through a shared_ptr, so the descriptor closes when the last holder lets go.
SampleFile::~SampleFile() {
    ::close(fd_);
}

std::size_t SampleFile::readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const noexcept {
    std::size_t done = 0;
    while (done < count && offset + done <= static_cast<std::uint64_t>(INT64_MAX)) {
        const ssize_t got = ::pread(fd_, out + done, std::min<std::size_t>(count - done, 1u << 30),
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    // Checked after the read: bytes written in place before it have changed the times by then.
    return unchanged() ? done : 0;
}

std::vector<std::uint8_t> SoundLibraryFile::bytes() {
    if (size_ > SIZE_MAX) {
        readError();
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size_));
    FileSource in(fd_, status_);
    in.read(out.data(), out.size());
    return out;
}

std::vector<LibrarySound> readSoundLibraryFile(const std::string& fileName) {
    return SoundLibraryFile(fileName).read();
}

std::vector<std::uint8_t> readSoundLibraryBytes(const std::string& fileName) {
    SoundLibraryFile file(fileName);
    return file.bytes();
}

// Fields go out in the order readLibrary takes them in. One sound with 100 bytes in Data gives 8 +
// 44 + 100 = 152 bytes.
std::vector<std::uint8_t> serializeSoundLibrary(const std::vector<LibrarySound>& sounds) {
    std::vector<std::uint8_t> out = {'S', 'L', '1', '0'};
    put32(out, static_cast<std::uint32_t>(sounds.size()));
    for (const LibrarySound& s : sounds) {
        put16(out, s.Format.wFormatTag);
        put16(out, s.Format.nChannels);
        put32(out, s.Format.nSamplesPerSec);
        put32(out, s.Format.nAvgBytesPerSec);
        put16(out, s.Format.nBlockAlign);
        put16(out, s.Format.wBitsPerSample);
        put16(out, s.Format.cbSize);
        put16(out, s.Format.reserved);
        out.insert(out.end(), s.Name.begin(), s.Name.end());
        // The cast keeps the bit pattern, so a negative pan survives the round trip: -1000 is
        // written as 18 FC FF FF and read back as -1000.
        put32(out, static_cast<std::uint32_t>(s.Pan));
        put32(out, static_cast<std::uint32_t>(s.Volume));
        put32(out, static_cast<std::uint32_t>(s.Data.size()));
        out.insert(out.end(), s.Data.begin(), s.Data.end());
    }
    return out;
}

} // namespace core
