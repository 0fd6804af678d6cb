// SPDX-License-Identifier: GPL-3.0-or-later
// The high-score save seen from other processes: two copies of the game saving in one folder,
// and a save killed at any moment.
#include "FormFixture.h"
#include "SaveLists.h"

#include "core/Error.h"
#include "core/HighScores.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

pid_t spawnSaver(const std::string& folder, const char* which, int count) {
    const std::string countText = std::to_string(count);
    std::vector<char*> args = {const_cast<char*>(TESKRA_SAVE_LOOP), const_cast<char*>(folder.c_str()),
                               const_cast<char*>(which), const_cast<char*>(countText.c_str()), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, TESKRA_SAVE_LOOP, nullptr, nullptr, args.data(), environ) != 0) {
        return -1;
    }
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Which whole list the file holds: "old", "new", or what else it is.
std::string fileHolds(const std::string& folder) {
    try {
        const auto data = core::readHighScoreFile(folder + "/" + core::HighScoreFileName);
        if (!data) {
            return "missing";
        }
        const core::HighScoreList list = core::parseHighScoreFile(*data);
        if (list == testing_support::oldList() && *data + "\n" == core::formatHighScoreFile(list)) {
            return "old";
        }
        if (list == testing_support::newList() && *data + "\n" == core::formatHighScoreFile(list)) {
            return "new";
        }
        return "another list";
    } catch (const core::Error& error) {
        return std::string("unreadable: ") + error.what();
    }
}

} // namespace

TEST(SaveProcesses, TwoCopiesSavingInOneFolderNeverCollide) {
    testing_support::TempWorkingDir dir;
    const std::string folder = dir.path().string();
    // A stale temporary file from an earlier crash is there too.
    core::saveHighScoreFile(folder, testing_support::oldList());
    { std::ofstream(folder + "/" + core::HighScoreTempFileName) << "stale"; }

    const pid_t first = spawnSaver(folder, "old", 300);
    const pid_t second = spawnSaver(folder, "new", 300);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    const int firstStatus = waitFor(first);
    const int secondStatus = waitFor(second);
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0) << firstStatus;
    EXPECT_TRUE(WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 0) << secondStatus;
    const std::string holds = fileHolds(folder);
    EXPECT_TRUE(holds == "old" || holds == "new") << holds;
}

// A save killed with SIGKILL at a random moment leaves the whole old list or the whole new one,
// readable without a message. TESKRA_KILL_ROUNDS sets how many kills (200 by default).
TEST(SaveProcesses, SaveKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole) {
    testing_support::TempWorkingDir dir;
    const std::string folder = dir.path().string();
    const int rounds = qEnvironmentVariableIntValue("TESKRA_KILL_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("TESKRA_KILL_ROUNDS")
                           : 200;

    // How long a child takes to start and finish one save: the kills fall within twice that.
    auto started = Clock::now();
    for (int i = 0; i < 5; ++i) {
        const pid_t pid = spawnSaver(folder, "new", 1);
        ASSERT_GT(pid, 0);
        waitFor(pid);
    }
    const auto oneSave = (Clock::now() - started) / 5;
    const auto window = std::chrono::duration_cast<std::chrono::microseconds>(2 * oneSave);

    std::mt19937 random(20261221);
    std::uniform_int_distribution<long> delay(0, window.count());
    std::map<std::string, int> outcomes;
    for (int round = 0; round < rounds; ++round) {
        core::saveHighScoreFile(folder, testing_support::oldList());
        const pid_t pid = spawnSaver(folder, "new", 0);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        const int status = waitFor(pid);
        EXPECT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the saver ended before the kill";
        const std::string holds = fileHolds(folder);
        ++outcomes[holds];
        EXPECT_TRUE(holds == "old" || holds == "new") << "round " << round << ": " << holds;
    }
    std::string summary;
    for (const auto& [holds, count] : outcomes) {
        summary += " " + holds + " " + std::to_string(count);
    }
    std::printf(
        "kills: %d, one save %lld us;%s\n", rounds,
        static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(oneSave).count()),
        summary.c_str());
    EXPECT_GT(outcomes["old"], 0);
    EXPECT_GT(outcomes["new"], 0);
}
