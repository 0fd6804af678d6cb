// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HighScores.h"

#include "core/Error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

// Code points of the bytes 0x80..0x9F; 0 marks the five bytes the set leaves undefined.
constexpr std::array<char32_t, 32> upperControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr char CR = 13;
constexpr char LF = 10;
// Both readHighScoreData and readLines stop at this byte, so nothing after it reaches the list.
constexpr char EndOfData = 26;

// The size of the code point picks the sequence length: 0x20AC falls in the three-byte case and
// becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The text is cut while still Windows-1252, where one byte is one character, so the cut cannot
// split a UTF-8 sequence.
[[noreturn]] void notAnInteger(std::string_view text) {
    // A bad line may be megabytes long: the message quotes only its start.
    std::string quoted = windows1252ToUtf8(text.substr(0, BadLineQuoteLength));
    if (text.size() > BadLineQuoteLength) {
        quoted += "\xE2\x80\xA6"; // …
    }
    throw Error("'" + quoted + "' is not a valid integer value");
}

// Accepts hex digits whatever the base; toInteger refuses values at or above its base, so "1a"
// fails as a decimal.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

[[noreturn]] void fileError(const std::string& what, const std::string& name, int error) {
    throw Error(what + " " + name + ": " + std::strerror(error));
}

// Closes a descriptor on every way out.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    // A copy would close the same descriptor a second time.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        // fd_ is negative after a failed open, and also after close(), which stores -1 before
        // closing, so the destructor has nothing left to do then.
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now and reports the result (a failed close can mean lost data).
    int close() { return ::close(std::exchange(fd_, -1)); }

  private:
    int fd_;
};

// Removes a file of the folder that is being written when the writing fails on the way.
class RemoveOnFailure {
  public:
    RemoveOnFailure(int folder, const std::string& name) : folder_(folder), name_(name) {}
    RemoveOnFailure(const RemoveOnFailure&) = delete;
    RemoveOnFailure& operator=(const RemoveOnFailure&) = delete;
    ~RemoveOnFailure() {
        if (!keep) {
            ::unlinkat(folder_, name_.c_str(), 0);
        }
    }
    bool keep = false;

  private:
    int folder_;
    const std::string& name_;
};

// Repeats a system call that a signal interrupted; returns its result otherwise.
template <typename Call> auto retryOnInterrupt(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

// Writes all of `size` bytes; throws naming the file on an error.
void writeAll(int fd, const char* data, std::size_t size, const std::string& name) {
    for (std::size_t written = 0; written < size;) {
        const ssize_t n = retryOnInterrupt([&] { return ::write(fd, data + written, size - written); });
        if (n < 0) {
            fileError("Cannot write file", name, errno);
        }
        written += static_cast<std::size_t>(n);
    }
}

// Flushes a written file to the disk and closes it; throws naming the file when either fails.
void syncAndClose(Descriptor& fd, const std::string& name) {
    if (::fsync(fd.get()) != 0 || fd.close() != 0) {
        fileError("Cannot write file", name, errno);
    }
}

// Creates a new file of the folder for writing. O_EXCL refuses any existing name, a link
// included, so nothing is written through a link or into a file someone else holds. Returns
// the descriptor, or -1 with errno set (EEXIST: the name is taken).
int createNew(int folder, const std::string& name) {
    constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    return retryOnInterrupt([&] { return ::openat(folder, name.c_str(), flags, 0666); });
}

FileIdentity identityOf(const struct stat& info) {
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                        static_cast<std::int64_t>(info.st_size),
                        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

} // namespace

// ---- Windows-1252 ----------------------------------------------------------------------------
char32_t fromWindows1252(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        const char32_t mapped = upperControls[byte - 0x80];
        // An undefined byte such as 0x81 becomes the code point of the same number, which
        // toWindows1252 turns back into that byte.
        return mapped != 0 ? mapped : char32_t{byte};
    }
    return char32_t{byte};
}

std::optional<unsigned char> toWindows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<unsigned char>(c);
    }
    if (c >= 0x80 && c <= 0x9F) {
        // Only the undefined bytes stand for themselves; the other C1 code points have no byte.
        if (upperControls[c - 0x80] == 0) {
            return static_cast<unsigned char>(c);
        }
        return std::nullopt;
    }
    // The zero entries cannot match here, because c = 0 has already returned above.
    for (std::size_t i = 0; i < upperControls.size(); ++i) {
        if (upperControls[i] == c) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

std::u32string decodeWindows1252(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        out += fromWindows1252(static_cast<unsigned char>(b));
    }
    return out;
}

std::string windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        appendUtf8(out, fromWindows1252(static_cast<unsigned char>(b)));
    }
    return out;
}

// Control characters are refused even where toWindows1252 has a byte for them. A CR inside a name
// would split its line in the file and shift the texts after it, and a byte 26 would end the list
// early.
bool nameCharAllowed(char32_t c) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) {
        return false;
    }
    return toWindows1252(c).has_value();
}

// ---- The list ------------------------------------------------------------------------------
std::string layoutText(int rank) {
    const auto k = static_cast<std::size_t>(rank);
    // Rank 3 gives three dots, 24 spaces and three dots, 30 characters like the other ranks. A
    // rank above 15 would make 30 - 2 * k wrap to a huge count.
    return std::string(k, '.') + std::string(30 - 2 * k, ' ') + std::string(k, '.');
}

HighScoreList defaultHighScores() {
    HighScoreList list;
    for (int k = 1; k <= RankCount; ++k) {
        // Set sizes start at 2, so a played result ranks above this filler key whatever its
        // errors.
        list.keys[k] = ScoreKey{1, 99};
        list.texts[k] = layoutText(k);
    }
    return list;
}

// More cards win whatever the errors, which only decide between equal cards. Equal keys do not
// rank above each other, so a tie with rank 9 does not qualify.
bool ranksAbove(const ScoreKey& a, const ScoreKey& b) {
    return a.Cards > b.Cards || (a.Cards == b.Cards && a.Errors < b.Errors);
}

bool qualifies(const ScoreKey& rank9, int setSize, int errors) {
    return ranksAbove(ScoreKey{setSize, errors}, rank9);
}

// Pads the error count to three columns: 7 gets two spaces, 42 one and 100 none.
std::string fillSpaces(int errors) {
    if (errors <= 9) {
        return "  ";
    }
    if (errors <= 99) {
        return " ";
    }
    return "";
}

// The padding comes from errors but errorsText is what gets printed, so both must stand for the
// same number or the columns shift. Set size 2 with 7 errors starts "2 cards   7 errors  ".
std::string displayText(int setSize, std::string_view errorsText, int errors, std::string_view name) {
    std::string text = std::to_string(setSize);
    text += " cards ";
    text += fillSpaces(errors);
    text += errorsText;
    text += " errors  ";
    text += name;
    return text;
}

int fileEntry(HighScoreList& list, const ScoreKey& key, std::string text) {
    list.keys[RankCount] = key;
    list.texts[RankCount] = std::move(text);
    int at = RankCount;
    // One pass from the bottom is enough when ranks 1..8 are already in order. A new key that
    // beats ranks 8 and 7 but not 6 swaps at k = 9 and k = 8 and stays at 7, below any equal older
    // key.
    for (int k = RankCount; k >= 2; --k) {
        const int hi = k - 1;
        const int lo = k;
        if (ranksAbove(list.keys[lo], list.keys[hi])) {
            std::swap(list.keys[lo], list.keys[hi]);
            std::swap(list.texts[lo], list.texts[hi]);
            // at follows only the new entry. In a list that was out of order, older lines can swap
            // further up without moving it.
            if (at == k) {
                at = k - 1;
            }
        }
    }
    return at;
}

// ---- The file ------------------------------------------------------------------------------
std::vector<std::string> readLines(std::string_view data, int count) {
    // Without a byte 26, find returns npos, the largest size, and min falls back to the full
    // length.
    const std::size_t end = std::min(data.find(EndOfData), data.size());
    data = data.substr(0, end);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(std::max(count, 0)));
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        if (pos >= data.size()) {
            // Missing lines come back empty, so the caller can index all count lines.
            lines.emplace_back();
            continue;
        }
        const std::size_t cr = data.find(CR, pos);
        if (cr == std::string_view::npos) {
            lines.emplace_back(data.substr(pos));
            pos = data.size();
            continue;
        }
        lines.emplace_back(data.substr(pos, cr - pos));
        pos = cr + 1;
        // The LF after a CR is optional. A lone LF ends no line and stays in the text.
        if (pos < data.size() && data[pos] == LF) {
            ++pos;
        }
    }
    return lines;
}

// Takes leading spaces, then one sign, then "$" for hexadecimal: " -$1F" gives -31. Anything after
// the digits, even a space, throws, and so does a text without digits.
std::int32_t toInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    if (i >= text.size()) {
        notAnInteger(text);
    }
    // The magnitude may reach 2^31 for the most negative value.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0 || digit >= base) {
            notAnInteger(text);
        }
        value = value * base + digit;
        // Testing after each digit keeps value at or below 2^31 before the next multiplication, so
        // 64 bits cannot overflow however long the line is.
        if (value > limit) {
            notAnInteger(text);
        }
    }
    if (negative) {
        value = -value;
    }
    // 2147483648 passes the loop's limit and is refused here, while -2147483648 is accepted.
    if (value > std::numeric_limits<std::int32_t>::max()) {
        notAnInteger(text);
    }
    return static_cast<std::int32_t>(value);
}

HighScoreList parseHighScoreFile(std::string_view data) {
    const std::vector<std::string> lines = readLines(data, HighScoreLineCount);
    HighScoreList list;
    for (int k = 1; k <= RankCount; ++k) {
        // Rank 3 has its keys in lines[4] and lines[5] and its text in lines[20], so
        // HighScoreLineCount must cover at least 27 lines. A missing key line is empty and makes
        // toInteger throw; a missing text line just leaves an empty text.
        const auto line = static_cast<std::size_t>(2 * k - 2);
        list.keys[k].Cards = toInteger(lines[line]);
        list.keys[k].Errors = toInteger(lines[line + 1]);
    }
    for (int k = 1; k <= RankCount; ++k) {
        list.texts[k] = lines[static_cast<std::size_t>(2 * RankCount + k - 1)];
    }
    return list;
}

// Writes both keys of each rank first and the nine texts after them, the order parseHighScoreFile
// expects. A text containing CR or byte 26 would not read back as written.
std::string formatHighScoreFile(const HighScoreList& list) {
    std::string out;
    for (int k = 1; k <= RankCount; ++k) {
        const ScoreKey& key = list.keys[k];
        out += std::to_string(key.Cards) + "\r\n";
        out += std::to_string(key.Errors) + "\r\n";
    }
    for (int k = 1; k <= RankCount; ++k) {
        out += list.texts[k] + "\r\n";
    }
    return out;
}

std::string readHighScoreData(const ByteSource& source, std::size_t limit) {
    std::string data;
    std::array<char, 65536> buffer; // only what the source fills is read
    // Counted across chunks, since the lines may be spread over several reads.
    int lineEnds = 0;
    while (data.size() < limit) {
        const std::size_t want = std::min(buffer.size(), limit - data.size());
        // Capping got by want keeps the view inside buffer even if the source reports more than it
        // was asked for.
        const std::size_t got = std::min(source(buffer.data(), want), want);
        if (got == 0) {
            break;
        }
        const std::string_view chunk(buffer.data(), got);
        // Keep the bytes up to a byte 26 or the CR that ends the last line the list uses.
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            if (chunk[i] == EndOfData) {
                data.append(chunk.substr(0, i));
                return data;
            }
            // The final CR is kept but an LF after it is not, which readLines accepts.
            if (chunk[i] == CR && ++lineEnds == HighScoreLineCount) {
                data.append(chunk.substr(0, i + 1));
                return data;
            }
        }
        data.append(chunk);
    }
    return data;
}

std::optional<std::string> readHighScoreFile(const std::filesystem::path& file, FileIdentity* identity) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt; // a folder, FIFO or device of that name is a file that cannot be opened
    }
    if (identity != nullptr) {
        *identity = identityOf(info);
    }
    const std::string name = file.filename().string();
    return readHighScoreData([&](char* buffer, std::size_t size) -> std::size_t {
        const ssize_t got = retryOnInterrupt([&] { return ::read(fd.get(), buffer, size); });
        if (got < 0) {
            fileError("Cannot read file", name, errno);
        }
        return static_cast<std::size_t>(got);
    });
}

namespace {

// Creates the temporary file new in the folder (see createNew). Returns the descriptor and
// sets `name` to the name used.
int createTemporaryFile(int folder, std::string& name) {
    static unsigned counter = 0;
    name = HighScoreTempFileName;
    for (int attempt = 0;; ++attempt) {
        const int fd = createNew(folder, name);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EEXIST || attempt >= 100) {
            fileError("Cannot create file", name, errno);
        }
        // The name is taken (a leftover, a link, another copy of the game saving): use a unique
        // one beside it.
        name = std::string(HighScoreTempFileName) + "." + std::to_string(::getpid()) + "." +
               std::to_string(++counter);
    }
}

} // namespace

HighScoreSaveLock::HighScoreSaveLock(const std::filesystem::path& directory) {
    const std::filesystem::path file =
        (directory.empty() ? std::filesystem::path(".") : directory) / HighScoreLockFileName;
    const int fd =
        ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return;
    }
    // Another save takes milliseconds; one that holds the lock far longer is not waited for.
    constexpr int pauseMs = 10;
    for (int waited = 0;; waited += pauseMs) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            break;
        }
        if (waited >= SaveLockWaitMs) {
            break;
        }
        ::usleep(pauseMs * 1000);
    }
    ::close(fd);
}

HighScoreSaveLock::~HighScoreSaveLock() {
    if (fd_ >= 0) {
        ::close(fd_); // releases the lock
    }
}

bool isTemporaryFileName(std::string_view name) {
    const std::string_view base = HighScoreTempFileName;
    if (name.substr(0, base.size()) != base) {
        return false;
    }
    name.remove_prefix(base.size());
    if (name.empty()) {
        return true;
    }
    // ".<digits>.<digits>"
    auto digits = [&name] {
        if (name.empty() || name.front() != '.') {
            return false;
        }
        name.remove_prefix(1);
        const std::size_t n = name.find_first_not_of("0123456789");
        const std::size_t count = n == std::string_view::npos ? name.size() : n;
        name.remove_prefix(count);
        return count > 0;
    };
    return digits() && digits() && name.empty();
}

namespace {

// Removes the regular files of the save's temporary names; called with the save's lock held,
// when no save is writing one.
void removeStaleTemporaryFiles(const std::filesystem::path& folderPath, int folder) {
    std::error_code error;
    std::vector<std::string> stale;
    for (std::filesystem::directory_iterator it(folderPath, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (isTemporaryFileName(name)) {
            stale.push_back(name);
        }
    }
    for (const std::string& name : stale) {
        struct stat info {};
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
            ::unlinkat(folder, name.c_str(), 0);
        }
    }
}

std::string damagedName(int n) {
    return n == 0 ? std::string(DamagedHighScoreFileName)
                  : std::string(DamagedHighScoreFileName) + "." + std::to_string(n);
}

// Whether the folder's file `name` is a regular file with the same bytes as the open file `of`.
bool sameContent(int folder, const std::string& name, int of) {
    Descriptor fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {
    }, ofInfo{};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fstat(of, &ofInfo) != 0 || info.st_size != ofInfo.st_size) {
        return false;
    }
    std::array<char, 16384> mine, theirs;
    for (off_t at = 0;;) {
        const ssize_t got = retryOnInterrupt([&] { return ::pread(of, mine.data(), mine.size(), at); });
        if (got <= 0) {
            return got == 0;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t n = retryOnInterrupt([&] {
                return ::pread(fd.get(), theirs.data() + done, static_cast<std::size_t>(got - done),
                               at + done);
            });
            if (n <= 0) {
                return false;
            }
            done += n;
        }
        if (std::memcmp(mine.data(), theirs.data(), static_cast<std::size_t>(got)) != 0) {
            return false;
        }
        at += got;
    }
}

// Copies an open file into a new file of the folder, under the first free damaged name from
// damagedName(first) on. A damaged name that already holds the same bytes is a copy an earlier
// save made before it failed: that name is returned and no second copy is made.
std::string copyDamagedFile(int folder, int from, int first) {
    for (int n = first; n < 1000; ++n) {
        const std::string name = damagedName(n);
        Descriptor to(createNew(folder, name));
        if (to.get() < 0) {
            if (errno == EEXIST) {
                if (sameContent(folder, name, from)) {
                    return name;
                }
                continue;
            }
            fileError("Cannot create file", name, errno);
        }
        RemoveOnFailure cleanup{folder, name};
        std::array<char, 65536> buffer;
        for (off_t at = 0;;) {
            const ssize_t got =
                retryOnInterrupt([&] { return ::pread(from, buffer.data(), buffer.size(), at); });
            if (got < 0) {
                fileError("Cannot read file", HighScoreFileName, errno);
            }
            if (got == 0) {
                break;
            }
            writeAll(to.get(), buffer.data(), static_cast<std::size_t>(got), name);
            at += got;
        }
        syncAndClose(to, name);
        cleanup.keep = true;
        return name;
    }
    fileError("Cannot create file", DamagedHighScoreFileName, EEXIST);
}

// Keeps "teskra.qwe" under the first free damaged name when it is still the damaged file that
// was read: a second name for the same file where the file system allows it (so it is never
// copied and never half there), else a copy. Returns the name, or "" when there was nothing to keep.
std::string keepDamagedFile(int folder, const FileIdentity& damaged) {
    Descriptor fd(
        ::openat(folder, HighScoreFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        identityOf(info) != damaged) {
        return {}; // gone or replaced since it was read
    }
    for (int n = 0; n < 1000; ++n) {
        const std::string name = damagedName(n);
        if (retryOnInterrupt([&] { return ::linkat(folder, HighScoreFileName, folder, name.c_str(), 0); }) ==
            0) {
            return name;
        }
        if (errno != EEXIST) {
            // No second names here (or not for us): a copy, under the first free name from here.
            return copyDamagedFile(folder, fd.get(), n);
        }
        struct stat taken {};
        if (::fstatat(folder, name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0 &&
            taken.st_dev == info.st_dev && taken.st_ino == info.st_ino) {
            return name; // kept already, by a save that failed after it
        }
    }
    fileError("Cannot create file", DamagedHighScoreFileName, EEXIST);
}

} // namespace

std::string saveHighScoreFile(const std::filesystem::path& directory, const HighScoreList& list,
                              const std::optional<FileIdentity>& damaged) {
    const std::string bytes = formatHighScoreFile(list);
    const std::filesystem::path folderPath = directory.empty() ? std::filesystem::path(".") : directory;
    Descriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        fileError("Cannot create file", HighScoreTempFileName, errno);
    }
    const HighScoreSaveLock lock(folderPath);
    if (lock.held()) {
        removeStaleTemporaryFiles(folderPath, folder.get());
    }

    std::string tempName;
    std::string kept;
    {
        Descriptor fd(createTemporaryFile(folder.get(), tempName));
        // From here on a failure removes the half-written temporary file.
        RemoveOnFailure cleanup{folder.get(), tempName};

        writeAll(fd.get(), bytes.data(), bytes.size(), tempName);
        syncAndClose(fd, tempName);
        if (damaged) {
            kept = keepDamagedFile(folder.get(), *damaged);
        }
        // Replaces the name "teskra.qwe" itself: a link of that name is replaced, not followed.
        if (::renameat(folder.get(), tempName.c_str(), folder.get(), HighScoreFileName) != 0) {
            fileError("Cannot replace file", HighScoreFileName, errno);
        }
        cleanup.keep = true;
    }

    // Make the rename itself durable; the new file is complete either way.
    ::fsync(folder.get());
    return kept;
}

} // namespace core
