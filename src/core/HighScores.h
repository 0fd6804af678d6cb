// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The top-nine high-score list: its ordering, the entry of a new result, the display text of
// an entry, and the file "teskra.qwe" that holds it (18 key lines, then 9 text lines, each
// ending in CR LF, texts in the Windows-1252 character set).

#include "core/GameState.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr const char* HighScoreFileName = "teskra.qwe";
inline constexpr const char* HighScoreTempFileName = "teskra.$$$";
inline constexpr int HighScoreLineCount = 2 * RankCount + RankCount; // 27
// Every save holds a lock on this file beside the list while it writes (never removed).
inline constexpr const char* HighScoreLockFileName = "teskra.lock";
// A damaged list is kept under this name (then ".damaged.1", ".damaged.2", ...) when the first
// save replaces it.
inline constexpr const char* DamagedHighScoreFileName = "teskra.qwe.damaged";

// ---- Windows-1252, the file's 8-bit character set ------------------------------------------
// Every byte decodes to one code point; the five bytes the set leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) decode to the code point of the same number, so any text read from a file
// encodes back to the same bytes.
char32_t fromWindows1252(unsigned char byte);
// The byte for a code point, or nothing when the set cannot hold it.
std::optional<unsigned char> toWindows1252(char32_t c);
std::u32string decodeWindows1252(std::string_view bytes);
std::string windows1252ToUtf8(std::string_view bytes);
// Whether a name may contain the character: a printable character of the set (no control
// characters, none of the five undefined bytes).
bool nameCharAllowed(char32_t c);

// ---- The list ------------------------------------------------------------------------------
// HighScoreList, the keys and texts of the nine ranks, is part of the game state (GameState.h).

// The layout text of a rank: k dots, 30 - 2k spaces, k dots.
std::string layoutText(int rank);
// Every rank Cards 1, Errors 99, with the layout texts.
HighScoreList defaultHighScores();

// Whether a ranks above b: more cards per set, or as many with fewer wrong moves.
bool ranksAbove(const ScoreKey& a, const ScoreKey& b);
// Whether a result enters the list: it must rank above the ninth entry (equal is not enough).
bool qualifies(const ScoreKey& rank9, int setSize, int errors);

// Spaces before the wrong-move count so that counts below 1000 stand in three columns.
std::string fillSpaces(int errors);
// "<set size> cards <fill><errors text> errors  <name>".
std::string displayText(int setSize, std::string_view errorsText, int errors, std::string_view name);

// The longest name the name entry takes, in characters (one byte each in the file): far above
// any real name, and short enough that every file the game writes from its own entries reads
// back whole (MaxHighScoreFileSize below).
inline constexpr int MaxNameLength = 1000;
// The longest display text of an entry: a set size and a wrong-move count of up to 11
// characters each (a sign and ten digits), the words, the fill and the longest name.
inline constexpr std::size_t MaxDisplayTextLength = 11 + std::char_traits<char>::length(" cards ") + 2 + 11 +
                                                    std::char_traits<char>::length(" errors  ") +
                                                    MaxNameLength;

// Files a result: it replaces rank 9, then one bubble pass upward moves it past every entry it
// ranks above (never past an equal one). Returns the rank where the new entry came to rest.
int fileEntry(HighScoreList& list, const ScoreKey& key, std::string text);

// ---- The file ------------------------------------------------------------------------------
// The first `count` lines of the data: a line ends at CR, and an LF right after that CR
// belongs to the line end (any other LF is part of the line); a byte 26 or the end of the
// data ends the data, and lines beyond it are empty.
std::vector<std::string> readLines(std::string_view data, int count);

// A key line as a 32-bit signed integer: leading spaces, an optional sign, decimal digits or
// "$" and hexadecimal digits. Anything else throws Error("'<line>' is not a valid integer
// value"), quoting at most the line's first BadLineQuoteLength bytes and then "…".
std::int32_t toInteger(std::string_view text);
inline constexpr std::size_t BadLineQuoteLength = 40;

// The list held by file data; throws the conversion error of the first bad key line.
HighScoreList parseHighScoreFile(std::string_view data);
// The file's bytes for a list.
std::string formatHighScoreFile(const HighScoreList& list);

// The most the reader takes from a file: a real file is under 2 KiB even with long names, so
// this only stops a hostile or broken one (a single endless line) from filling the memory.
// What lies beyond it reads as the end of the data.
inline constexpr std::size_t HighScoreReadLimit = std::size_t{4} << 20; // 4 MiB
// The largest file the game writes from entries made in the game: 18 key lines of up to 11
// characters and 9 display texts, each with its CR LF. It must read back whole.
inline constexpr std::size_t MaxHighScoreFileSize =
    2 * RankCount * (11 + 2) + RankCount * (MaxDisplayTextLength + 2);
static_assert(MaxHighScoreFileSize <= HighScoreReadLimit, "a saved list must read back whole");

// Fills the buffer with up to `size` bytes and returns how many, 0 at the end; throws on error.
using ByteSource = std::function<std::size_t(char* buffer, std::size_t size)>;

// Reads what the list needs from a source: it stops at a byte 26, at the end of the 27th line,
// at the end of the source, or after `limit` bytes, whichever comes first.
std::string readHighScoreData(const ByteSource& source, std::size_t limit = HighScoreReadLimit);

// Which file a name stood for when it was read, so that a later save can tell whether that
// file is still the one there.
struct FileIdentity {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The content of the file as readHighScoreData takes it, or nothing when it cannot be opened
// or is not a regular file (a folder, a FIFO, a device: never waited on, never read). A read
// error of an opened file throws Error. `identity`, when given, receives the file's identity
// whenever content is returned.
std::optional<std::string> readHighScoreFile(const std::filesystem::path& file,
                                             FileIdentity* identity = nullptr);

// The save's lock: an exclusive flock on "teskra.lock" in the folder, held while the object
// lives. It waits up to SaveLockWaitMs for another save to finish; `held()` is false when it was
// not had by then (or the lock file cannot be made), and the save then goes on without it.
class HighScoreSaveLock {
  public:
    static constexpr int SaveLockWaitMs = 2000;
    explicit HighScoreSaveLock(const std::filesystem::path& directory);
    HighScoreSaveLock(const HighScoreSaveLock&) = delete;
    HighScoreSaveLock& operator=(const HighScoreSaveLock&) = delete;
    ~HighScoreSaveLock();
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// Whether a name is one the save gives its temporary file: "teskra.$$$" or
// "teskra.$$$.<digits>.<digits>".
bool isTemporaryFileName(std::string_view name);

// Saves the list into `directory`: writes a new temporary file beside "teskra.qwe" in full,
// flushes it to disk, then renames it over "teskra.qwe" in one step, so a complete file stands
// there at every moment. The temporary file is always created new, never through a link:
// "teskra.$$$", or a unique "teskra.$$$.<pid>.<n>" when that name is taken (a link, another
// copy of the game saving). The save holds HighScoreSaveLock throughout; with it held, every
// temporary file of the save's names found in the folder is left from a save that was killed,
// and it is removed first (regular files only). Any failure throws Error and leaves
// "teskra.qwe" as it was.
//
// `damaged`: the identity of a damaged "teskra.qwe" that was read. When the file is still
// that one, it is kept under a new name (DamagedHighScoreFileName, then ".1", ".2", ...; an
// earlier one is never overwritten) before the rename replaces it, and that name is returned;
// otherwise the result is empty. A save that failed after keeping it leaves it kept, and a
// retry finds it instead of keeping it again: the same file under a damaged name, or, where
// the file system has no second names for a file, a damaged name that holds the same bytes.
std::string saveHighScoreFile(const std::filesystem::path& directory, const HighScoreList& list,
                              const std::optional<FileIdentity>& damaged = std::nullopt);

} // namespace core
