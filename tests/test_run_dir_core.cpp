// SPDX-License-Identifier: GPL-3.0-or-later
// How `bash run.sh` puts snd.sdl into the game's folder (scripts/setup.sh): a copy beside it,
// renamed over it, so that a game playing music from the old file keeps hearing that file, and a
// copy that fails half-way leaves the old one whole.
#include "CoreFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using testing_support::filesIn;
using testing_support::readBytes;
using testing_support::writeBytes;

// Runs teskra_replace_file SOURCE TARGET from the set-up script, after the shell commands
// `before` (a limit, say); its exit status.
int replaceFile(const std::string& before, const std::string& source, const std::string& target) {
    const std::string command = "bash -c '" + before +
                                "; source \"" TESKRA_SOURCE_DIR
                                "/scripts/setup.sh\" && teskra_replace_file \"$0\" \"$1\"' " +
                                source + " " + target + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RunDirCopy, ReplacesByRenameAndAFailedCopyKeepsTheOldFile) {
    testing_support::TempWorkingDir dir;
    std::filesystem::create_directory("run");
    const std::string oldBytes(300 * 1024, 'o');
    const std::string newBytes(200 * 1024, 'n');
    writeBytes("run/snd.sdl", oldBytes);
    writeBytes("new.sdl", newBytes);

    // A game holds the old file open while it is replaced: it goes on reading the old bytes.
    const int game = ::open("run/snd.sdl", O_RDONLY);
    ASSERT_GE(game, 0);
    struct stat before {};
    ASSERT_EQ(::fstat(game, &before), 0);
    ASSERT_EQ(replaceFile("true", "new.sdl", "run/snd.sdl"), 0);
    struct stat after {};
    ASSERT_EQ(::stat("run/snd.sdl", &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "copied over the file in place";
    EXPECT_EQ(after.st_mode & 0777, 0644u);
    EXPECT_EQ(readBytes("run/snd.sdl"), newBytes);
    std::string seen(oldBytes.size(), '\0');
    EXPECT_EQ(::pread(game, seen.data(), seen.size(), 0), static_cast<ssize_t>(seen.size()));
    EXPECT_EQ(seen, oldBytes);
    ::close(game);
    EXPECT_EQ(filesIn("run"), 1) << "a copy was left beside it";

    // A copy cut short by a file-size limit (64 KiB) fails, and the file in place stays whole.
    writeBytes("new.sdl", oldBytes);
    EXPECT_EQ(replaceFile("ulimit -f 64", "new.sdl", "run/snd.sdl"), 1);
    EXPECT_EQ(readBytes("run/snd.sdl"), newBytes);
    EXPECT_EQ(filesIn("run"), 1) << "the cut copy was left beside it";
}

} // namespace
