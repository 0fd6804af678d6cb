#include "core/SoundLibrary.h"

#include "core/Error.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace core {

namespace {

class Reader {
  public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    std::size_t left() const { return bytes_.size() - pos_; }

    void need(std::size_t count) const {
        if (count > left()) {
            throw Error("Stream read error");
        }
    }

    std::uint16_t u16() {
        need(2);
        const std::uint16_t v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }

    std::uint32_t u32() {
        need(4);
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            v = (v << 8) | bytes_[pos_ + static_cast<std::size_t>(i)];
        }
        pos_ += 4;
        return v;
    }

    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }

    void copy(std::uint8_t* out, std::size_t count) {
        need(count);
        std::memcpy(out, bytes_.data() + pos_, count);
        pos_ += count;
    }

  private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t pos_ = 0;
};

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

std::string LibrarySound::name() const {
    const std::size_t length = std::min<std::size_t>(Name[0], 11);
    return std::string(reinterpret_cast<const char*>(Name.data() + 1), length);
}

std::vector<LibrarySound> parseSoundLibrary(const std::vector<std::uint8_t>& bytes) {
    Reader in(bytes);
    std::uint8_t signature[4];
    in.need(LibraryHeaderSize);
    in.copy(signature, 4);
    const std::int32_t count = in.i32();
    if (!signatureMatches(signature)) {
        throw Error("Not a valid Sound Library File");
    }
    if (count == 0) {
        throw Error("TDGCSounds: GemMem Failed for FSounds");
    }
    // Every sound needs at least its header: a count that cannot fit is a damaged file.
    if (count < 0 || static_cast<std::size_t>(count) > in.left() / SoundHeaderSize) {
        throw Error("Stream read error");
    }
    std::vector<LibrarySound> sounds;
    sounds.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        LibrarySound sound;
        in.need(SoundHeaderSize);
        sound.Format.wFormatTag = in.u16();
        sound.Format.nChannels = in.u16();
        sound.Format.nSamplesPerSec = in.u32();
        sound.Format.nAvgBytesPerSec = in.u32();
        sound.Format.nBlockAlign = in.u16();
        sound.Format.wBitsPerSample = in.u16();
        sound.Format.cbSize = in.u16();
        sound.Format.reserved = in.u16();
        in.copy(sound.Name.data(), sound.Name.size());
        sound.Pan = in.i32();
        sound.Volume = in.i32();
        const std::int32_t size = in.i32();
        if (size == 0) {
            throw Error("TDGCSounds: GemMem Failed for Sound.Data");
        }
        if (size < 0 || static_cast<std::size_t>(size) > in.left()) {
            throw Error("Stream read error");
        }
        sound.Data.resize(static_cast<std::size_t>(size));
        in.copy(sound.Data.data(), sound.Data.size());
        sounds.push_back(std::move(sound));
    }
    return sounds;
}

std::vector<std::uint8_t> readSoundLibraryBytes(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        throw Error("Cannot open file " + fileName);
    }
    // One read of the whole file: a library of several megabytes is read at every activation.
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    file.seekg(0, std::ios::beg);
    if (!file || length < 0) {
        throw Error("Stream read error");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    file.read(reinterpret_cast<char*>(bytes.data()), length);
    if (file.gcount() != length) {
        throw Error("Stream read error");
    }
    return bytes;
}

std::vector<LibrarySound> readSoundLibraryFile(const std::string& fileName) {
    return parseSoundLibrary(readSoundLibraryBytes(fileName));
}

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
        put32(out, static_cast<std::uint32_t>(s.Pan));
        put32(out, static_cast<std::uint32_t>(s.Volume));
        put32(out, static_cast<std::uint32_t>(s.Data.size()));
        out.insert(out.end(), s.Data.begin(), s.Data.end());
    }
    return out;
}

} // namespace core
