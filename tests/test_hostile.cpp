// SPDX-License-Identifier: GPL-3.0-or-later
// The game in hostile surroundings: damaged, endless or planted files, a folder that cannot be
// written, a full disk. In every case the message (if any) is shown, nothing is lost, and the
// game goes on: the menu opens, a game starts, a card turns.
#include "FormFixture.h"
#include "HighScoreExample.h"
#include "HostileFiles.h"

#include "core/HighScores.h"

#include <QDir>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::FormTest;
using testing_support::Mount;
using testing_support::workedExample;

namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

std::string keyLines() {
    std::string keys;
    for (int i = 0; i < 2 * core::RankCount; ++i) {
        keys += i % 2 == 0 ? "3\r\n" : "40\r\n";
    }
    return keys;
}

// What a case sets up and what it expects.
struct Surroundings {
    // Set up before the window is built, in the game's working folder (the current folder).
    // Returns false when this machine cannot give these surroundings (the case is skipped).
    std::function<bool(std::optional<Mount>& mount)> plant;
    // How often Enter is pressed on a qualifying one-player result (0: no game is finished).
    int enters = 0;
    // Whether every save fails for a file-size limit (a disk that stays full).
    bool sizeLimit = false;
    // The texts of the boxes shown, in order.
    QStringList messages;
    // Checks that nothing was lost, once the game has gone on.
    std::function<void()> nothingLost = [] {};
};

class HostileTest : public FormTest {
  protected:
    void SetUp() override { workDir = std::make_unique<testing_support::TempWorkingDir>(); }

    // A one-player game ends with a result that qualifies; a name is typed and Enter pressed.
    void enterAResult() {
        openMenuQuietly();
        testing_support::clickOn(form->Imagestart);
        form->GameState.SetSize = 7;
        form->Errors->setCaption(QStringLiteral("1"));
        form->CheckHighScore();
        ASSERT_TRUE(form->nameEntryOpen());
        QTest::keyClicks(form->Hightext, QStringLiteral("hostile"));
        QTest::keyClick(form->Hightext, Qt::Key_Return);
    }

    // The game goes on: MENU leaves whatever was open, the menu shows, START deals, and a
    // click on a card turns it.
    void expectTheGameGoesOn() {
        if (form->Imagemenu->isVisible()) {
            testing_support::clickOn(form->Imagemenu);
        } else {
            form->NewClick();
        }
        EXPECT_FALSE(form->nameEntryOpen());
        EXPECT_TRUE(form->PanelVal->isVisible()) << "the menu did not open";
        form->TimerOm->setEnabled(false);
        form->ButtonokClick();
        testing_support::clickOn(form->Imagestart);
        ASSERT_TRUE(form->Imagemenu->isVisible()) << "no game started";
        int spot = 1;
        while (spot <= core::SpotCount && form->GameState.OnBoard[static_cast<std::size_t>(spot)] == 0) {
            ++spot;
        }
        ASSERT_LE(spot, core::SpotCount);
        testing_support::clickOn(form->Image[static_cast<std::size_t>(spot)]);
        EXPECT_EQ(form->GameState.TurnSpots[1], spot) << "the card did not turn";
    }
};

} // namespace

TEST_F(HostileTest, EachCaseShowsItsMessageLosesNothingAndTheGameGoesOn) {
    const std::string victimText = "notes that are not the game's\n";
    const std::string quotedOnes = std::string(core::BadLineQuoteLength, '1') + "\xE2\x80\xA6";
    const std::vector<std::pair<const char*, Surroundings>> cases = {
        {"an endless first line",
         {[](auto&) {
              writeBytes(core::HighScoreFileName, std::string(std::size_t{16} << 20, '1'));
              return true;
          },
          0,
          false,
          {QString::fromUtf8("'" + quotedOnes + "' is not a valid integer value.")},
          [this] {
              EXPECT_EQ(form->GameState.HighScores.keys[1], (core::ScoreKey{1, 99}));
          }}},
        {"nine key pairs, then an endless text",
         {[](auto&) {
              writeBytes(core::HighScoreFileName, keyLines() + std::string(std::size_t{16} << 20, 'x'));
              return true;
          },
          0,
          false,
          {},
          [this] {
              EXPECT_EQ(form->GameState.HighScores.keys[9], (core::ScoreKey{3, 40}));
              EXPECT_LT(form->HighList->shownText(0).size(), 100);
          }}},
        {"a list saved with a byte-order mark, earlier damaged lists beside it",
         {[](auto&) {
              writeBytes(core::DamagedHighScoreFileName, "an earlier one");
              writeBytes(std::string(core::DamagedHighScoreFileName) + ".1", "and another");
              writeBytes(core::HighScoreFileName, "\xEF\xBB\xBF" + workedExample);
              return true;
          },
          1,
          false,
          {QString::fromUtf8("'\xC3\xAF\xC2\xBB\xC2\xBF"
                             "2' is not a valid integer value.")},
          [] {
              const std::string damaged = core::DamagedHighScoreFileName;
              EXPECT_EQ(readBytes(damaged), "an earlier one");
              EXPECT_EQ(readBytes(damaged + ".1"), "and another");
              EXPECT_EQ(readBytes(damaged + ".2"), "\xEF\xBB\xBF" + workedExample);
              EXPECT_FALSE(fs::exists(damaged + ".3"));
              EXPECT_NE(readBytes(core::HighScoreFileName).find("hostile"), std::string::npos);
          }}},
        {"a FIFO for the list",
         {[](auto&) { return ::mkfifo(core::HighScoreFileName, 0644) == 0; },
          0,
          false,
          {},
          [this] {
              EXPECT_EQ(form->GameState.HighScores.keys[1], (core::ScoreKey{1, 99}));
          }}},
        {"the temporary name a link out of the folder",
         {[victimText](auto&) {
              writeBytes("../victim.txt", victimText);
              fs::create_symlink("../victim.txt", core::HighScoreTempFileName);
              writeBytes(core::HighScoreFileName, workedExample);
              return true;
          },
          1,
          false,
          {},
          [victimText] {
              EXPECT_EQ(readBytes("../victim.txt"), victimText);
              EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(core::HighScoreFileName)));
              EXPECT_NE(readBytes(core::HighScoreFileName).find("hostile"), std::string::npos);
              EXPECT_NE(readBytes(core::HighScoreFileName).find("abc"), std::string::npos);
          }}},
        {"a save that keeps failing",
         {[](auto&) {
              writeBytes(core::HighScoreFileName, workedExample);
              return true;
          },
          2,
          true,
          {QStringLiteral("Cannot write file teskra.$$$: File too large."),
           QStringLiteral("Cannot write file teskra.$$$: File too large.")},
          [] { EXPECT_EQ(readBytes(core::HighScoreFileName), workedExample); }}},
        {"a read-only folder",
         {[](std::optional<Mount>& mount) {
              writeBytes(core::HighScoreFileName, workedExample);
              mount.emplace(Mount::readOnly(fs::current_path().string()));
              return mount->mounted();
          },
          1,
          false,
          {QStringLiteral("Cannot create file teskra.$$$: Read-only file system.")},
          [] { EXPECT_EQ(readBytes(core::HighScoreFileName), workedExample); }}},
        {"a full disk",
         {[](std::optional<Mount>& mount) {
              mount.emplace(Mount::tmpfs(fs::current_path().string(), 64));
              if (!mount->mounted()) {
                  return false;
              }
              writeBytes(core::HighScoreFileName, workedExample);
              // Fill it up to the last byte.
              const int filler = ::open("filler", O_WRONLY | O_CREAT | O_TRUNC, 0644);
              const std::string block(4096, 'f');
              for (std::size_t size = block.size(), written = 0; size > 0 && written < (1u << 20);) {
                  written += size; // never more than the tmpfs could hold, whatever happens
                  if (::write(filler, block.data(), size) < 0) {
                      size /= 2;
                  }
              }
              ::close(filler);
              return true;
          },
          1,
          false,
          {QStringLiteral("Cannot write file teskra.$$$: No space left on device.")},
          [] { EXPECT_EQ(readBytes(core::HighScoreFileName), workedExample); }}},
    };

    int tried = 0;
    for (const auto& [what, c] : cases) {
        SCOPED_TRACE(what);
        form.reset();
        workDir = std::make_unique<testing_support::TempWorkingDir>();
        // Mounts go on a folder inside the temporary one, entered after they are made.
        const fs::path folder = workDir->file("wd");
        ASSERT_TRUE(fs::create_directory(folder));
        fs::current_path(folder);
        std::optional<Mount> mount;
        const bool planted = c.plant(mount);
        if (!planted) {
            std::printf("skipped: %s (these surroundings cannot be made here)\n", what);
            fs::current_path(workDir->path());
            continue;
        }
        ++tried;
        testing_support::BoxCloser closer;
        buildForm();
        if (c.enters > 0) {
            std::optional<testing_support::FileSizeLimit> limit;
            if (c.sizeLimit) {
                limit.emplace(100);
            }
            enterAResult();
            for (int again = 1; again < c.enters; ++again) {
                QTest::keyClick(form->Hightext, Qt::Key_Return);
            }
        }
        EXPECT_EQ(closer.texts(), c.messages);
        expectTheGameGoesOn();
        EXPECT_EQ(closer.texts(), c.messages) << "a message while the game went on";
        c.nothingLost();
        form.reset();
        fs::current_path(workDir->path());
    }
    std::printf("hostile surroundings tried: %d of %zu\n", tried, cases.size());
}
