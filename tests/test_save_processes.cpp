// SPDX-License-Identifier: GPL-3.0-or-later
// The high-score save seen from other processes: two copies of the game saving in one folder,
// and a save killed at any moment.
#include "FormFixture.h"
#include "SaveLists.h"

#include "HighScoreExample.h"

#include "app/TeskraEarthUnit2.h"
#include "core/Error.h"
#include "core/HighScores.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Starts a save_loop; `envp` and `actions` as posix_spawn takes them (this process's
// environment and no file actions by default).
pid_t spawnSaver(const std::string& folder, const char* which, int count, char* const* envp = environ,
                 const posix_spawn_file_actions_t* actions = nullptr) {
    const std::string countText = std::to_string(count);
    std::vector<char*> args = {const_cast<char*>(TESKRA_SAVE_LOOP), const_cast<char*>(folder.c_str()),
                               const_cast<char*>(which), const_cast<char*>(countText.c_str()), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, TESKRA_SAVE_LOOP, actions, nullptr, args.data(), envp) != 0) {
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

// A temporary file is removed only when no save holds the lock: while this process holds it,
// as a save in progress does, another copy of the game saves without touching that save's
// temporary file; once it is let go, the file is stale and the next save removes it.
TEST(SaveProcesses, ASaveInProgressInAnotherProcessKeepsItsTemporaryFile) {
    testing_support::TempWorkingDir dir;
    const std::string folder = dir.path().string();
    const std::string inProgress = folder + "/" + core::HighScoreTempFileName;
    {
        const core::HighScoreSaveLock lock(folder);
        ASSERT_TRUE(lock.held());
        testing_support::writeBytes(inProgress, "a save being written");

        const pid_t saver = spawnSaver(folder, "new", 1);
        ASSERT_GT(saver, 0);
        const int status = waitFor(saver);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(fileHolds(folder), "new");
        ASSERT_TRUE(std::filesystem::exists(inProgress)) << "the other save's file was removed";
        EXPECT_EQ(testing_support::readBytes(inProgress), "a save being written");
    }
    const pid_t saver = spawnSaver(folder, "old", 1);
    ASSERT_GT(saver, 0);
    const int status = waitFor(saver);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(fileHolds(folder), "old");
    EXPECT_FALSE(std::filesystem::exists(inProgress)) << "a stale temporary file is left";
}

// A save_loop run in another process with the preloaded call log; returns its exit status and
// fills the calls it made, one line each, and what it printed.
int runLoggedSaver(const std::string& folder, const char* which, const std::vector<std::string>& extraEnv,
                   std::vector<std::string>& calls, std::string& printed) {
    const std::string log = folder + "/../calls.log";
    const std::string out = folder + "/../printed.txt";
    std::filesystem::remove(log);
    // The child's LD_PRELOAD and ASAN_OPTIONS are made here from the ones already set (the
    // sanitized build sets ASAN_OPTIONS): the loader and the sanitizer read only the first
    // entry of a name, so an old entry left before them would win.
    const auto valueOf = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0' ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> preload = valueOf("LD_PRELOAD");
    const std::optional<std::string> asan = valueOf("ASAN_OPTIONS");
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        if (!entry.starts_with("LD_PRELOAD=") && !entry.starts_with("ASAN_OPTIONS=")) {
            env.emplace_back(entry);
        }
    }
    env.push_back(std::string("LD_PRELOAD=") + TESKRA_CALL_LOG_SHIM + (preload ? " " + *preload : ""));
    env.push_back("TESKRA_CALL_LOG=" + log);
    env.push_back("ASAN_OPTIONS=" + (asan ? *asan + ":" : "") + "verify_asan_link_order=0");
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t pid = spawnSaver(folder, which, 1, envp.data(), &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (pid < 0) {
        return -1;
    }
    const int status = waitFor(pid);
    calls.clear();
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        calls.push_back(line);
    }
    printed = testing_support::readBytes(out);
    return status;
}

// The order of a save's calls, as a preloaded library logs them from another process: the
// temporary file reaches the disk before it is renamed over the list, and the folder after, so
// a crash at any moment leaves the old list or the new one whole on the disk. A damaged list
// read before is kept under its second name (or, where the file system has none, as a copy that
// is on the disk) before the rename replaces it.
TEST(SaveProcesses, TheTemporaryFileIsOnTheDiskBeforeItReplacesTheList) {
    testing_support::TempWorkingDir dir;
    const std::string folder = std::filesystem::canonical(dir.path()).string() + "/wd";
    const std::string temp = core::HighScoreTempFileName;
    const std::string list = core::HighScoreFileName;
    const std::string damaged = core::DamagedHighScoreFileName;
    const std::string damagedBytes = "\xEF\xBB\xBF" + testing_support::workedExample;
    struct Case {
        const char* what;
        const char* which;
        std::vector<std::string> env;
        std::vector<std::string> calls;
        int keptAs; // 0: nothing kept, 1: a second name of the damaged file, 2: a copy
    };
    const std::vector<Case> cases = {
        {"a save",
         "new",
         {},
         {"fsync " + folder + "/" + temp, "renameat " + temp + " " + list, "fsync " + folder},
         0},
        {"a save over a damaged list",
         "new-over-damaged",
         {},
         {"fsync " + folder + "/" + temp, "linkat " + list + " " + damaged, "renameat " + temp + " " + list,
          "fsync " + folder},
         1},
        {"a save over a damaged list, no second names",
         "new-over-damaged",
         {"TESKRA_FAIL_LINKAT=1"},
         {"fsync " + folder + "/" + temp, "linkat " + list + " " + damaged, "fsync " + folder + "/" + damaged,
          "renameat " + temp + " " + list, "fsync " + folder},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        testing_support::writeBytes(folder + "/" + list, damagedBytes);
        struct stat before {};
        ASSERT_EQ(::stat((folder + "/" + list).c_str(), &before), 0);

        std::vector<std::string> calls;
        std::string printed;
        const int status = runLoggedSaver(folder, c.which, c.env, calls, printed);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << " " << printed;
        EXPECT_EQ(fileHolds(folder), "new");
        std::string all;
        for (const std::string& call : calls) {
            all += "\n  " + call;
        }
        EXPECT_EQ(calls, c.calls) << "the calls were:" << all;
        if (c.keptAs == 0) {
            EXPECT_FALSE(std::filesystem::exists(folder + "/" + damaged));
            continue;
        }
        EXPECT_EQ(printed, "kept as " + damaged + "\n");
        EXPECT_EQ(testing_support::readBytes(folder + "/" + damaged), damagedBytes);
        struct stat kept {};
        ASSERT_EQ(::stat((folder + "/" + damaged).c_str(), &kept), 0);
        EXPECT_EQ(kept.st_ino == before.st_ino, c.keptAs == 1) << "kept as a second name, not a copy";
    }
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

// The program as its entry starts it, in a child with the file-size limit signal at its default
// action (which ends a process) and a file-size limit of 0: a one-player result is entered and
// Enter pressed. The save must fail with the write error and leave the entry open.
TEST(SaveProcesses, DISABLED_SaveUnderAFileSizeLimitChild) {
    ASSERT_TRUE(qEnvironmentVariableIsSet("TESKRA_FSIZE_CHILD"));
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    testing_support::BoxCloser closer([](const testing_support::BoxCloser::Box& box) {
        std::printf("BOX: %s\n", box.text.toUtf8().constData());
        std::fflush(stdout);
    });
    auto form2 = StartProgram();
    form2->Timer1->setEnabled(false);
    form2->Timer1Timer(); // the main window, built, shown and activated
    TForm1* form = form2->Form1();
    ASSERT_NE(form, nullptr);
    form->Timer2->setEnabled(false);
    form->GameState.SetSize = 3;
    form->Scoreboard.errors = 7;
    form->showScoreboard();
    form->CheckHighScore();
    QTest::keyClicks(form->Hightext, QStringLiteral("Ann"));
    QTest::keyClick(form->Hightext, Qt::Key_Return);
    std::printf("NOTE: %s\n", form->SaveNote->caption().toUtf8().constData());
    std::printf("ENTRY %s\n", form->Hightext->isEnabled() ? "open" : "closed");
    std::printf("CHILD DONE\n");
    std::fflush(stdout);
    form->hide();
    form2->hide();
}

TEST(SaveProcesses, TheGameUnderAFileSizeLimitReportsTheWriteErrorAndKeepsTheEntry) {
    testing_support::TempWorkingDir dir;
    const std::string folder = dir.path().string();
    testing_support::writeBytes(core::HighScoreFileName, testing_support::workedExample);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESKRA_FSIZE_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(QString::fromStdString(folder));
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=SaveProcesses.DISABLED_SaveUnderAFileSizeLimitChild")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    const std::string out = output.toStdString();
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << "the child was ended by a signal\n" << out;
    EXPECT_EQ(child.exitCode(), 0) << out;
    EXPECT_TRUE(output.contains(QStringLiteral("BOX: Cannot write file teskra.$$$: File too large.\n")))
        << out;
    EXPECT_TRUE(
        output.contains(QStringLiteral("NOTE: Not saved. ENTER: try again. MENU: leave without saving.\n")))
        << out;
    EXPECT_TRUE(output.contains(QStringLiteral("ENTRY open\nCHILD DONE"))) << out;
    EXPECT_EQ(testing_support::readBytes(core::HighScoreFileName), testing_support::workedExample);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename().string().rfind(core::HighScoreTempFileName, 0), std::string::npos)
            << entry.path().filename().string() << " was left behind";
    }
}
