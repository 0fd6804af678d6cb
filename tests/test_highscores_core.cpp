// SPDX-License-Identifier: GPL-3.0-or-later
// The high-score list's rules and its file format, without a window.
#include "CoreFixture.h"
#include "HighScoreExample.h"
#include "HostileFiles.h"
#include "SaveLists.h"

#include "core/Error.h"
#include "core/HighScores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>

#include <cerrno>
#include <cstdio>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace core;
using testing_support::filesIn;
using testing_support::readBytes;
using testing_support::workedExample;
using testing_support::writeBytes;

namespace {

// Faults for the save's file calls, planted by the functions below while set.
bool failLinks = false;   // a second name for a file fails, as on a file system without them
bool failRenames = false; // the rename fails

template <typename F> F realCall(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) noexcept {
    static const auto real = realCall<int (*)(int, const char*, int, const char*, int)>("linkat");
    if (failLinks) {
        errno = EPERM;
        return -1;
    }
    return real(fromDir, from, toDir, to, flags);
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept {
    static const auto real = realCall<int (*)(int, const char*, int, const char*)>("renameat");
    if (failRenames) {
        errno = EBUSY;
        return -1;
    }
    return real(fromDir, from, toDir, to);
}

namespace {

std::string conversionMessage(const std::string& text) {
    try {
        toInteger(text);
    } catch (const Error& error) {
        return error.what();
    }
    return "no error";
}

HighScoreList listOf(std::initializer_list<ScoreKey> keys) {
    HighScoreList list = defaultHighScores();
    int k = 1;
    for (const ScoreKey& key : keys) {
        list.keys[k] = key;
        list.texts[k] = "rank " + std::to_string(k);
        ++k;
    }
    return list;
}

} // namespace

TEST(HighScoreFile, FirstEntryGivesTheWorkedExampleByteForByte) {
    HighScoreList list = defaultHighScores();
    const int rank = fileEntry(list, ScoreKey{2, 5}, displayText(2, "5", 5, "abc"));
    EXPECT_EQ(rank, 1);
    EXPECT_EQ(formatHighScoreFile(list), workedExample);

    testing_support::TempWorkingDir dir;
    saveHighScoreFile({}, list);
    EXPECT_EQ(readBytes(HighScoreFileName), workedExample);
    EXPECT_FALSE(std::filesystem::exists(HighScoreTempFileName));
}

TEST(HighScoreFile, SavedFileReadsBackToTheSameKeysAndTexts) {
    HighScoreList list = listOf({{7, -3},
                                 {7, 0},
                                 {5, 2147483647},
                                 {4, 1000},
                                 {3, 12},
                                 {3, 99},
                                 {2, 0},
                                 {2, 5},
                                 {-2147483647 - 1, 99}});
    list.texts[1] = "Zo\xEB \x80 \x81\x8D\x8F\x90\x9D \xFF"; // high bytes, undefined ones included
    list.texts[2] = "line\nwith an LF";
    list.texts[3] = "";
    list.texts[4] = std::string(5000, 'x');

    testing_support::TempWorkingDir dir;
    saveHighScoreFile({}, list);
    const auto data = readHighScoreFile(HighScoreFileName);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(parseHighScoreFile(*data), list);
}

// The largest list the game can make from its own entries: every rank with the longest name
// the name box takes, of the highest byte, and the widest keys and counts.
TEST(HighScoreFile, AListAtTheNameLimitReadsBackWhole) {
    const std::string name(MaxNameLength, '\xFF');
    HighScoreList list = defaultHighScores();
    for (int k = 1; k <= RankCount; ++k) {
        const int errors = k % 2 == 0 ? std::numeric_limits<std::int32_t>::max() : -2147483647 - 1;
        list.keys[k] = ScoreKey{-2147483647 - 1, errors};
        list.texts[k] = displayText(-2147483647 - 1, std::to_string(errors), errors, name);
        ASSERT_LE(list.texts[k].size(), MaxDisplayTextLength);
    }
    const std::string bytes = formatHighScoreFile(list);
    EXPECT_LE(bytes.size(), MaxHighScoreFileSize);
    EXPECT_GE(bytes.size() + 40, MaxHighScoreFileSize) << "the bound is far above what is written";

    testing_support::TempWorkingDir dir;
    saveHighScoreFile({}, list);
    const auto data = readHighScoreFile(HighScoreFileName);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(parseHighScoreFile(*data), list);
    // Also by a reader that takes no more than the largest file the game writes.
    std::size_t at = 0;
    const std::string within = readHighScoreData(
        [&](char* buffer, std::size_t size) {
            const std::size_t n = std::min(size, bytes.size() - at);
            std::copy_n(bytes.data() + at, n, buffer);
            at += n;
            return n;
        },
        MaxHighScoreFileSize);
    EXPECT_EQ(parseHighScoreFile(within), list);
}

TEST(HighScoreFile, ReadingRules) {
    const std::string longLine(100000, 'y');
    struct Case {
        std::string data;
        std::vector<std::string> firstLines;
    };
    const std::vector<Case> cases = {
        {"a\r\nb\r\n", {"a", "b", ""}},
        {"a\rb\r", {"a", "b", ""}},         // CR alone ends a line
        {"a\nb\r\nc", {"a\nb", "c", ""}},   // LF elsewhere is a character
        {"a\r\r\nb", {"a", "", "b"}},       // only the LF right after the CR is eaten
        {"a\r\n\nb\r\n", {"a", "\nb", ""}}, // a second LF starts the next line
        {"last", {"last", ""}},             // the end of the file ends the last line
        {"a\r\nb\x1A"
         "c\r\nd\r\n",
         {"a", "b", "", ""}}, // byte 26 ends the data
        {"\x1A"
         "1\r\n",
         {"", ""}},
        {"", {"", "", ""}},
        {longLine + "\r\nz", {longLine, "z"}}, // lines are read whole
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = readLines(c.data, HighScoreLineCount);
        ASSERT_EQ(lines.size(), 27u);
        for (std::size_t i = 0; i < c.firstLines.size(); ++i) {
            EXPECT_EQ(lines[i], c.firstLines[i])
                << "data " << testing::PrintToString(c.data.substr(0, 40)) << ", line " << i + 1;
        }
    }
}

TEST(HighScoreFile, LinesAfterThe27thAreIgnoredAndMissingTextsAreEmpty) {
    std::string data = workedExample + "not a number\r\nmore\r\n";
    EXPECT_EQ(parseHighScoreFile(data), parseHighScoreFile(workedExample));

    // All 18 key lines, three texts, no final line end: the rest reads as empty texts.
    data = workedExample.substr(0, workedExample.find("..  ")) + "xyz";
    const HighScoreList list = parseHighScoreFile(data);
    EXPECT_EQ(list.texts[1], "2 cards   5 errors  abc");
    EXPECT_EQ(list.texts[2], ".                            .");
    EXPECT_EQ(list.texts[3], "xyz");
    EXPECT_EQ(list.texts[4], "");
    EXPECT_EQ(list.texts[9], "");
}

TEST(HighScoreFile, ReaderStopsAtByte26AndReadsBigFilesOnlyAsFarAsNeeded) {
    testing_support::TempWorkingDir dir;
    writeBytes(HighScoreFileName, workedExample + std::string(300000, '\r'));
    auto data = readHighScoreFile(HighScoreFileName);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(parseHighScoreFile(*data), parseHighScoreFile(workedExample));
    EXPECT_LT(data->size(), 300000u);

    writeBytes(HighScoreFileName, "3\x1A"
                                  "garbage");
    data = readHighScoreFile(HighScoreFileName);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(readLines(*data, 2), (std::vector<std::string>{"3", ""}));
}

TEST(HighScoreFile, FileThatCannotBeOpenedGivesNothing) {
    testing_support::TempWorkingDir dir;
    EXPECT_FALSE(readHighScoreFile(HighScoreFileName).has_value());
    std::filesystem::create_directory(HighScoreFileName);
    EXPECT_FALSE(readHighScoreFile(HighScoreFileName).has_value());
}

TEST(HighScoreFile, OnlyARegularFileIsRead) {
    // Anything else of that name is never waited on nor read: a FIFO without a writer would
    // block the opening, a device would give bytes without end.
    testing_support::TempWorkingDir dir;
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"FIFO", [] { ASSERT_EQ(::mkfifo(HighScoreFileName, 0644), 0); }},
        {"link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", HighScoreFileName); }},
        {"link to a folder", [] { std::filesystem::create_directory_symlink("/", HighScoreFileName); }},
    };
    for (const auto& [what, plant] : cases) {
        SCOPED_TRACE(what);
        std::filesystem::remove(HighScoreFileName);
        plant();
        EXPECT_FALSE(readHighScoreFile(HighScoreFileName).has_value());
    }
    // A link to a regular file is read as that file.
    std::filesystem::remove(HighScoreFileName);
    writeBytes("elsewhere.txt", workedExample);
    std::filesystem::create_symlink("elsewhere.txt", HighScoreFileName);
    EXPECT_EQ(parseHighScoreFile(readHighScoreFile(HighScoreFileName).value()),
              parseHighScoreFile(workedExample));
}

namespace {

// A byte source that yields a prefix, then one byte over and over without end, and counts
// what it gave.
struct EndlessSource {
    std::string prefix;
    char filler;
    std::size_t given = 0;
    std::size_t operator()(char* buffer, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            buffer[i] = given < prefix.size() ? prefix[given] : filler;
            ++given;
        }
        return size;
    }
};

} // namespace

TEST(HighScoreFile, ReaderTakesOnlyWhatTheListUsesAndABoundedAmountInAll) {
    std::string keys;
    for (int i = 0; i < 2 * RankCount; ++i) {
        keys += "7\r\n";
    }
    struct Case {
        const char* what;
        std::string prefix;
        char filler;
        std::size_t dataSize; // what the reader keeps
    };
    const std::vector<Case> cases = {
        // All 27 lines, then a line without end: the reader stops at the 27th CR.
        {"27 lines, then no CR", workedExample, '1', workedExample.size() - 1},
        {"27 lines, then LFs", workedExample, '\n', workedExample.size() - 1},
        // One endless line, or nine key pairs and an endless text: the bound stops it.
        {"one endless line", "", '1', HighScoreReadLimit},
        {"keys, then an endless text", keys, 'x', HighScoreReadLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EndlessSource source{c.prefix, c.filler};
        const std::string data = readHighScoreData(std::ref(source));
        EXPECT_EQ(data.size(), c.dataSize);
        EXPECT_LE(source.given, c.dataSize + 65536); // at most one buffer beyond what it keeps
    }

    // What the bound cut off reads as the end of the data.
    EndlessSource ones{"", '1'};
    try {
        parseHighScoreFile(readHighScoreData(std::ref(ones)));
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "'" + std::string(BadLineQuoteLength, '1') + "\xE2\x80\xA6' is not a valid integer value");
    }
    EndlessSource text{keys, 'x'};
    const HighScoreList list = parseHighScoreFile(readHighScoreData(std::ref(text)));
    EXPECT_EQ(list.texts[1].size(), HighScoreReadLimit - keys.size());
    EXPECT_EQ(list.texts[2], "");
}

TEST(HighScoreFile, FileReaderStopsAfterTheLastLineItUses) {
    // A 27-line file followed by megabytes without a CR: the rest is never read.
    testing_support::TempWorkingDir dir;
    writeBytes(HighScoreFileName, workedExample + std::string(std::size_t{8} << 20, '9'));
    const auto data = readHighScoreFile(HighScoreFileName);
    ASSERT_TRUE(data.has_value());
    EXPECT_LE(data->size(), workedExample.size());
    EXPECT_EQ(parseHighScoreFile(*data), parseHighScoreFile(workedExample));
}

TEST(HighScoreFile, SaveNeverFollowsALinkNorWritesIntoAnExistingFile) {
    // Planted in the working folder before the save; in every case "victim" outside it (or
    // linked to from it) keeps its bytes, and teskra.qwe becomes a new regular file.
    testing_support::TempWorkingDir dir;
    const std::string victimText = "the victim's own notes\n";
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const std::vector<Case> cases = {
        {"temporary name a link out of the folder",
         [] { std::filesystem::create_symlink("../victim/notes.txt", "wd/teskra.$$$"); }},
        {"temporary name a dangling link",
         [] { std::filesystem::create_symlink("nowhere", "wd/teskra.$$$"); }},
        {"temporary name a hard link",
         [] { std::filesystem::create_hard_link("victim/notes.txt", "wd/teskra.$$$"); }},
        {"temporary name a stale file", [] { writeBytes("wd/teskra.$$$", "half a save"); }},
        {"temporary name a folder", [] { std::filesystem::create_directory("wd/teskra.$$$"); }},
        {"teskra.qwe a link out of the folder",
         [] { std::filesystem::create_symlink("../victim/notes.txt", "wd/teskra.qwe"); }},
        {"teskra.qwe a hard link",
         [] { std::filesystem::create_hard_link("victim/notes.txt", "wd/teskra.qwe"); }},
    };
    const HighScoreList list = testing_support::newList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("wd");
        std::filesystem::remove_all("victim");
        std::filesystem::create_directories("wd");
        std::filesystem::create_directories("victim");
        writeBytes("victim/notes.txt", victimText);
        c.plant();

        saveHighScoreFile("wd", list);
        EXPECT_EQ(readBytes("victim/notes.txt"), victimText);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("wd/teskra.qwe")));
        EXPECT_EQ(std::filesystem::hard_link_count("wd/teskra.qwe"), 1u);
        EXPECT_EQ(readBytes("wd/teskra.qwe"), formatHighScoreFile(list));
        // Nothing but what was planted is left beside it (and the save's lock file).
        int entries = 0;
        for (const auto& entry : std::filesystem::directory_iterator("wd")) {
            entries += entry.path().filename() != HighScoreLockFileName ? 1 : 0;
        }
        EXPECT_LE(entries, 2);
    }
}

namespace {

// Empties the working folder, plants the earlier files and a damaged list, and reads it as the
// game does, taking its identity.
std::optional<std::string> damagedListIn(const std::string& damaged,
                                         const std::vector<std::pair<std::string, std::string>>& earlier,
                                         FileIdentity& identity) {
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        std::filesystem::remove_all(entry.path());
    }
    for (const auto& [name, bytes] : earlier) {
        writeBytes(name, bytes);
    }
    writeBytes(HighScoreFileName, damaged);
    return readHighScoreFile(HighScoreFileName, &identity);
}

} // namespace

// A damaged list that was read is kept under the first free damaged name when the save
// replaces it, if it is still the file that was read; an earlier damaged file is never touched.
TEST(HighScoreFile, SaveKeepsTheDamagedFileThatWasReadBesideTheNewList) {
    testing_support::TempWorkingDir dir;
    const std::string damaged = "\xEF\xBB\xBF" + workedExample;
    struct Case {
        const char* what;
        std::function<void()> afterRead; // what happens between the read and the save
        const char* keptAs;              // nullptr: nothing is kept
        std::vector<std::pair<std::string, std::string>> earlier; // names planted before, kept as they are
    };
    const std::vector<Case> cases = {
        {"still the file read", [] {}, "teskra.qwe.damaged", {}},
        {"earlier damaged files beside it",
         [] {},
         "teskra.qwe.damaged.2",
         {{"teskra.qwe.damaged", "first"}, {"teskra.qwe.damaged.1", "second"}}},
        {"a link of the damaged name",
         [] { std::filesystem::create_symlink("elsewhere", "teskra.qwe.damaged"); },
         "teskra.qwe.damaged.1",
         {}},
        {"rewritten since it was read",
         [] { saveHighScoreFile({}, testing_support::oldList()); },
         nullptr,
         {}},
        {"gone since it was read", [] { std::filesystem::remove(HighScoreFileName); }, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileIdentity identity;
        const auto data = damagedListIn(damaged, c.earlier, identity);
        ASSERT_TRUE(data.has_value());
        EXPECT_THROW(parseHighScoreFile(*data), Error);
        c.afterRead();

        const std::string kept = saveHighScoreFile({}, testing_support::newList(), identity);
        EXPECT_EQ(readBytes(HighScoreFileName), formatHighScoreFile(testing_support::newList()));
        for (const auto& [name, bytes] : c.earlier) {
            EXPECT_EQ(readBytes(name), bytes) << name;
        }
        const int damagedFiles = filesIn(".", DamagedHighScoreFileName);
        const int planted =
            static_cast<int>(c.earlier.size()) +
            (std::filesystem::is_symlink(std::filesystem::symlink_status(DamagedHighScoreFileName)) ? 1 : 0);
        if (c.keptAs == nullptr) {
            EXPECT_EQ(kept, "");
            EXPECT_EQ(damagedFiles, planted);
            continue;
        }
        EXPECT_EQ(kept, c.keptAs);
        EXPECT_EQ(readBytes(c.keptAs), damaged);
        EXPECT_EQ(damagedFiles, planted + 1);
        // A save without a damaged file keeps nothing more.
        EXPECT_EQ(saveHighScoreFile({}, testing_support::oldList()), "");
    }
}

// Where a file cannot have a second name, the damaged file is copied. A save that fails after
// the copy, then a retry, keep it once: the retry finds its copy and names it. An earlier
// damaged file of the same size but other bytes is not taken for it and stays as it is.
TEST(HighScoreFile, ARetryAfterASaveThatFailedAfterCopyingTheDamagedFileKeepsItOnce) {
    testing_support::TempWorkingDir dir;
    const std::string damaged = "\xEF\xBB\xBF" + workedExample;
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> earlier;
        const char* keptAs;
    };
    const std::vector<Case> cases = {
        {"no earlier damaged file", {}, "teskra.qwe.damaged"},
        {"an earlier one of the same size",
         {{"teskra.qwe.damaged", std::string(damaged.size(), 'x')}},
         "teskra.qwe.damaged.1"},
    };
    struct Faults {
        Faults() { failLinks = true; }
        ~Faults() { failLinks = failRenames = false; }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileIdentity identity;
        ASSERT_TRUE(damagedListIn(damaged, c.earlier, identity).has_value());
        const Faults faults;

        failRenames = true;
        try {
            saveHighScoreFile({}, testing_support::newList(), identity);
            FAIL() << "no error";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), "Cannot replace file teskra.qwe: Device or resource busy");
        }
        EXPECT_EQ(readBytes(HighScoreFileName), damaged);
        EXPECT_EQ(std::filesystem::hard_link_count(HighScoreFileName), 1u) << "linked, not copied";
        EXPECT_EQ(readBytes(c.keptAs), damaged) << "the copy stays";

        failRenames = false;
        EXPECT_EQ(saveHighScoreFile({}, testing_support::newList(), identity), c.keptAs);
        EXPECT_EQ(readBytes(HighScoreFileName), formatHighScoreFile(testing_support::newList()));
        EXPECT_EQ(readBytes(c.keptAs), damaged);
        for (const auto& [name, bytes] : c.earlier) {
            EXPECT_EQ(readBytes(name), bytes) << name;
        }
        EXPECT_EQ(filesIn(".", DamagedHighScoreFileName), static_cast<int>(c.earlier.size()) + 1)
            << "kept more than once";
    }
}

// With the save's lock held, the save removes the temporary files that killed saves left, and
// only those: regular files of its own names, never a link, a folder or another name.
TEST(HighScoreFile, SaveRemovesTheTemporaryFilesOfKilledSavesAndNothingElse) {
    testing_support::TempWorkingDir dir;
    writeBytes("victim", "not the game's");
    const std::vector<std::string> stale = {"teskra.$$$", "teskra.$$$.123.4", "teskra.$$$.99999.17"};
    const std::vector<std::string> others = {"teskra.$$$.notes", "teskra.$$$x",    "teskra.$$$.1",
                                             "teskra.$$$.1.2.3", "teskra.$$$.a.b", "teskra.$$$.4.",
                                             "Teskra.$$$",       "victim"};
    for (const std::string& name : stale) {
        writeBytes(name, "half a save");
    }
    for (const std::string& name : others) {
        if (name != "victim") {
            writeBytes(name, "kept");
        }
    }
    std::filesystem::create_symlink("victim", "teskra.$$$.5.6");
    std::filesystem::create_directory("teskra.$$$.7.8");

    saveHighScoreFile({}, testing_support::newList());
    EXPECT_EQ(readBytes(HighScoreFileName), formatHighScoreFile(testing_support::newList()));
    for (const std::string& name : stale) {
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(name))) << name << " is left";
    }
    for (const std::string& name : others) {
        EXPECT_EQ(readBytes(name), name == "victim" ? "not the game's" : "kept") << name;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status("teskra.$$$.5.6")));
    EXPECT_TRUE(std::filesystem::is_directory("teskra.$$$.7.8"));
}

TEST(HighScoreFile, IntegerConversion) {
    const std::vector<std::pair<std::string, std::int32_t>> valid = {
        {"0", 0},
        {"42", 42},
        {"-7", -7},
        {"+5", 5},
        {"  +5", 5},
        {"007", 7},
        {"$1F", 31},
        {"$ff", 255},
        {"-$10", -16},
        {" $7FFFFFFF", INT_MAX},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-$80000000", INT_MIN},
    };
    for (const auto& [text, value] : valid) {
        EXPECT_EQ(toInteger(text), value) << "'" << text << "'";
    }
    const std::vector<std::string> invalid = {
        "",    " ",    "5 ",  "+",   "-",   "$",   "2147483648", "-2147483649", "$80000000",
        "1e3", "0x10", "\t5", "5\n", "- 5", "$-5", "++5",        "12a",         "99999999999999999999",
    };
    for (const std::string& text : invalid) {
        EXPECT_EQ(conversionMessage(text), "'" + text + "' is not a valid integer value");
    }
    // The line's text is shown as the file's character set has it.
    EXPECT_EQ(conversionMessage("\xE9"), "'\xC3\xA9' is not a valid integer value");
}

TEST(HighScoreFile, BadKeyLineStopsTheParseWithItsText) {
    std::string data = workedExample;
    data.replace(data.find("1\r\n99"), 1, "one");
    try {
        parseHighScoreFile(data);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "'one' is not a valid integer value");
    }
}

TEST(HighScoreFile, SaveFailuresAreReportedAndLeaveTheOldFile) {
    testing_support::TempWorkingDir dir;
    HighScoreList list = defaultHighScores();
    fileEntry(list, ScoreKey{2, 5}, "new");

    // The folder does not exist: nothing can be created.
    EXPECT_THROW(saveHighScoreFile("missing-folder", list), Error);

    // The temporary file cannot be written in full (a file-size limit holds for root too):
    // the old file stays as it was and no temporary file is left.
    writeBytes(HighScoreFileName, "old content");
    {
        testing_support::FileSizeLimit limit(100);
        try {
            saveHighScoreFile({}, list);
            FAIL() << "no error";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), "Cannot write file teskra.$$$: File too large");
        }
    }
    EXPECT_EQ(readBytes(HighScoreFileName), "old content");
    EXPECT_FALSE(std::filesystem::exists(HighScoreTempFileName));

    // The replace fails (a non-empty folder stands where the file goes): reported, and the
    // temporary file is not left behind.
    std::filesystem::remove(HighScoreTempFileName);
    std::filesystem::remove(HighScoreFileName);
    std::filesystem::create_directories(std::filesystem::path(HighScoreFileName) / "x");
    try {
        saveHighScoreFile({}, list);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Cannot replace file teskra.qwe", 0), 0u) << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(HighScoreTempFileName));
}

TEST(HighScoreList, Qualification) {
    struct Case {
        ScoreKey rank9;
        int setSize;
        int errors;
        bool qualifies;
    };
    const std::vector<Case> cases = {
        {{2, 5}, 2, 5, false},   // equal to rank 9
        {{2, 5}, 2, 4, true},    // one wrong move fewer
        {{2, 5}, 2, 6, false},   // one more
        {{2, 5}, 3, 5000, true}, // larger sets always
        {{3, 0}, 2, 0, false},   // smaller sets never
        {{1, 99}, 2, 100000, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qualifies(c.rank9, c.setSize, c.errors), c.qualifies)
            << "rank 9 (" << c.rank9.Cards << ", " << c.rank9.Errors << "), result (" << c.setSize << ", "
            << c.errors << ")";
    }
}

TEST(HighScoreList, DisplayTextAndFillSpaces) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "2 cards   0 errors  abc"},  {9, "2 cards   9 errors  abc"},   {10, "2 cards  10 errors  abc"},
        {99, "2 cards  99 errors  abc"}, {100, "2 cards 100 errors  abc"}, {1000, "2 cards 1000 errors  abc"},
    };
    for (const auto& [errors, text] : cases) {
        EXPECT_EQ(displayText(2, std::to_string(errors), errors, "abc"), text);
    }
    EXPECT_EQ(displayText(7, "3", 3, ""), "7 cards   3 errors  ");
}

TEST(HighScoreList, NewEntryComesToRestBelowAnEqualOne) {
    HighScoreList list =
        listOf({{3, 10}, {2, 5}, {2, 5}, {2, 8}, {2, 9}, {1, 99}, {1, 99}, {1, 99}, {1, 99}});
    const int rank = fileEntry(list, ScoreKey{2, 5}, "new");
    EXPECT_EQ(rank, 4);
    EXPECT_EQ(list.texts[3], "rank 3");
    EXPECT_EQ(list.texts[4], "new");
    EXPECT_EQ(list.keys[5], (ScoreKey{2, 8}));
    EXPECT_EQ(list.texts[9], "rank 8"); // the old rank 9 is dropped, the rest move down one
}

TEST(HighScoreList, OutOfOrderListGetsExactlyOnePass) {
    // Hand-edited file, worst first: a single pass moves the new entry to the top and each
    // other entry at most one rank down.
    HighScoreList list = listOf({{2, 9}, {2, 8}, {2, 7}, {2, 6}, {2, 5}, {2, 4}, {2, 3}, {2, 2}, {2, 1}});
    EXPECT_EQ(fileEntry(list, ScoreKey{3, 0}, "new"), 1);
    EXPECT_EQ(list.texts[1], "new");
    for (int k = 2; k <= 9; ++k) {
        EXPECT_EQ(list.texts[k], "rank " + std::to_string(k - 1));
    }
}

// The one pass always runs up to rank 2, also past the point where the new entry has come to
// rest: an out-of-order pair above it is still swapped once.
TEST(HighScoreList, ThePassGoesOnAfterTheNewEntryHasSettled) {
    const struct {
        const char* what;
        HighScoreList list;
        ScoreKey entry;
        int rank;
        std::vector<std::string> texts;
    } cases[] = {
        {"the entry stays at rank 9",
         listOf({{5, 0}, {3, 5}, {4, 1}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {1, 99}}),
         {1, 0},
         9,
         {"rank 1", "rank 3", "rank 2", "rank 4", "rank 5", "rank 6", "rank 7", "rank 8", "new"}},
        {"the entry settles at rank 5",
         listOf({{2, 1}, {2, 3}, {2, 2}, {2, 4}, {2, 6}, {2, 7}, {2, 8}, {2, 9}, {1, 99}}),
         {2, 5},
         5,
         {"rank 1", "rank 3", "rank 2", "rank 4", "new", "rank 5", "rank 6", "rank 7", "rank 8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HighScoreList list = c.list;
        EXPECT_EQ(fileEntry(list, c.entry, "new"), c.rank);
        for (int k = 1; k <= 9; ++k) {
            EXPECT_EQ(list.texts[static_cast<std::size_t>(k)], c.texts[static_cast<std::size_t>(k - 1)]) << k;
        }
    }
}

TEST(Windows1252, EveryByteRoundTripsAndNamesHoldOnlyPrintableCharacters) {
    for (int b = 0; b < 256; ++b) {
        const char32_t c = fromWindows1252(static_cast<unsigned char>(b));
        EXPECT_EQ(toWindows1252(c), static_cast<unsigned char>(b)) << b;
    }
    EXPECT_EQ(fromWindows1252(0x80), U'\u20AC');
    EXPECT_EQ(fromWindows1252(0x9F), U'\u0178');
    EXPECT_EQ(fromWindows1252(0x81), U'\u0081');
    EXPECT_EQ(fromWindows1252(0xE9), U'\u00E9');
    EXPECT_FALSE(toWindows1252(U'\u0080').has_value()); // the byte 0x80 is the euro sign
    EXPECT_FALSE(toWindows1252(U'\u0416').has_value());

    for (const char32_t ok : {U'a', U' ', U'~', U'\u00E9', U'\u20AC', U'\u0178', U'\u00A0', U'\u00FF'}) {
        EXPECT_TRUE(nameCharAllowed(ok)) << static_cast<unsigned>(ok);
    }
    for (const char32_t refused : {U'\r', U'\n', U'\t', U'\x1A', U'\x7F', U'\u0080', U'\u0081', U'\u008D',
                                   U'\u008F', U'\u0090', U'\u009D', U'\u0416', U'\U0001F600'}) {
        EXPECT_FALSE(nameCharAllowed(refused)) << static_cast<unsigned>(refused);
    }
}
