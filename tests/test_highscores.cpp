// SPDX-License-Identifier: GPL-3.0-or-later
// The high-score panel in the main window: loading at creation, the name entry, the save and
// its failures, the list buttons, and Timer3's rank highlight and result blink.
#include "Contrast.h"
#include "FormFixture.h"
#include "HighScoreExample.h"
#include "HostileFiles.h"

#include "core/HighScores.h"
#include "core/Random.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using testing_support::FormTest;
using testing_support::readBytes;
using testing_support::workedExample;
using testing_support::writeBytes;

namespace {

// Dismisses every message box as soon as it is open (the boxes are modal and would wait).
// Types text into a box key by key, as a keyboard with any layout would.
void typeInto(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

const QStringList layoutTexts = {
    ".                            .", "..                          ..", "...                        ...",
    "....                      ....", ".....                    .....", "......                  ......",
    ".......                .......", "........              ........", ".........            .........",
};

class ScoresTest : public FormTest {
  protected:
    // Each test builds the window itself, after putting a file into the working directory.
    void SetUp() override { workDir = std::make_unique<testing_support::TempWorkingDir>(); }

    void start() { buildForm(); }
    void startWith(const std::string& fileBytes) {
        writeBytes(core::HighScoreFileName, fileBytes);
        buildForm();
    }

    // The end of a one-player game with this result.
    void finishGame(int setSize, int errors) {
        form->GameState.SetSize = setSize;
        form->Scoreboard.errors = errors;
        form->showScoreboard();
        form->CheckHighScore();
    }

    void pressEnter(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form->Hightext, Qt::Key_Return, modifiers);
    }

    void expectEntryOpen(bool open) {
        EXPECT_TRUE(form->HighPanel->isVisibleTo(form.get()));
        EXPECT_EQ(form->Hightext->isEnabled(), open);
        EXPECT_EQ(form->PanelOK->isHidden(), open);
        if (open) {
            EXPECT_FALSE(form->New->enabled()); // no game is marked as running during the entry
        }
        EXPECT_EQ(form->ButtonHigh->enabled(), !open);
        EXPECT_EQ(form->Quit->enabled(), !open);
    }

    void expectDefaultList() {
        for (int k = 1; k <= core::RankCount; ++k) {
            EXPECT_EQ(form->GameState.HighScores.keys[k], (core::ScoreKey{1, 99})) << k;
        }
        EXPECT_EQ(form->HighList->items(), layoutTexts);
    }

    testing_support::BoxCloser closer;
};

TEST_F(ScoresTest, WithoutFileTheFirstGameEntersAndSavesTheWorkedExample) {
    start();
    expectDefaultList();
    EXPECT_TRUE(form->HighPanel->isHidden());

    finishGame(2, 5);
    expectEntryOpen(true);
    QTest::keyClicks(form->Hightext, QStringLiteral("abc"));
    EXPECT_FALSE(std::filesystem::exists(core::HighScoreFileName)); // typing files nothing
    pressEnter();

    EXPECT_EQ(readBytes(core::HighScoreFileName), workedExample);
    EXPECT_FALSE(std::filesystem::exists(core::HighScoreTempFileName));
    expectEntryOpen(false);
    EXPECT_TRUE(form->Hightext->text().isEmpty());
    EXPECT_TRUE(form->Buttonok->enabled());
    EXPECT_EQ(form->HighList->item(0), QStringLiteral("2 cards   5 errors  abc"));
    EXPECT_EQ(form->GameState.HighScores.keys[1], (core::ScoreKey{2, 5}));
}

TEST_F(ScoresTest, FileIsLoadedAtCreationAndASavedListReadsBack) {
    std::string file = workedExample;
    file.replace(file.find("abc"), 3, "Jos\xE9 \x80\x81"); // é, €, and an undefined byte
    startWith(file);
    EXPECT_EQ(form->GameState.HighScores.keys[1], (core::ScoreKey{2, 5}));
    EXPECT_EQ(form->GameState.HighScores.keys[2], (core::ScoreKey{1, 99}));
    EXPECT_EQ(form->HighList->item(0), QString::fromUtf8("2 cards   5 errors  Jos\u00E9 \u20AC\u0081"));

    finishGame(4, 12);
    typeInto(form->Hightext, QString::fromUtf8("Zo\u00EB\u20AC"));
    pressEnter();
    const auto keys = form->GameState.HighScores.keys;
    const QStringList texts = form->HighList->items();
    EXPECT_EQ(texts[0], QString::fromUtf8("4 cards  12 errors  Zo\u00EB\u20AC"));
    EXPECT_NE(readBytes(core::HighScoreFileName).find("12 errors  Zo\xEB\x80\r\n"), std::string::npos);
    EXPECT_NE(readBytes(core::HighScoreFileName).find("Jos\xE9 \x80\x81\r\n"), std::string::npos);

    form->GameState.HighScores = {};
    form->HighList->setItems(layoutTexts);
    form->LoadHighScores();
    EXPECT_EQ(form->GameState.HighScores.keys, keys);
    EXPECT_EQ(form->HighList->items(), texts);
}

TEST_F(ScoresTest, TheListShowsTheRecordAndAnEntryFilesFromItNotFromTheShownTexts) {
    start();
    form->HighList->setItems(QStringList(core::RankCount, QStringLiteral("shown only")));
    finishGame(2, 5);
    QTest::keyClicks(form->Hightext, QStringLiteral("abc"));
    pressEnter();
    EXPECT_EQ(readBytes(core::HighScoreFileName), workedExample);
    for (int k = 1; k <= core::RankCount; ++k) {
        EXPECT_EQ(form->HighList->item(k - 1).toStdString(), form->GameState.HighScores.texts[k]) << k;
    }
}

TEST_F(ScoresTest, DamagedFileShowsTheMessageThenUsesTheDefaultsAndCreationGoesOn) {
    const std::vector<std::pair<std::string, QString>> cases = {
        {"", QStringLiteral("'' is not a valid integer value.")},
        {"2\r\n5\r\nxyz\r\n1\r\n", QStringLiteral("'xyz' is not a valid integer value.")},
        {"2\r\n5 \r\n", QStringLiteral("'5 ' is not a valid integer value.")},
        {"2147483648\r\n", QStringLiteral("'2147483648' is not a valid integer value.")},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(message.toStdString());
        form.reset();
        workDir = std::make_unique<testing_support::TempWorkingDir>();
        const auto shownBefore = ui::shownErrors().size();
        startWith(file);
        ASSERT_EQ(ui::shownErrors().size(), shownBefore + 1);
        EXPECT_EQ(ui::shownErrors().back(), message);
        expectDefaultList();
        // The creation steps after the load ran: SlideTick set, generator seeded from the
        // clock (its draws differ from an unseeded generator's).
        EXPECT_EQ(form->GameState.SlideTick, 1);
        core::Random unseeded;
        std::vector<int> seededDraws;
        std::vector<int> unseededDraws;
        for (int i = 0; i < 4; ++i) {
            seededDraws.push_back(form->Random.below(1000000));
            unseededDraws.push_back(unseeded.below(1000000));
        }
        EXPECT_NE(seededDraws, unseededDraws);
    }
}

TEST_F(ScoresTest, FileThatCannotBeOpenedGivesTheDefaultsSilently) {
    std::filesystem::create_directory(core::HighScoreFileName);
    const auto shownBefore = ui::shownErrors().size();
    start();
    EXPECT_EQ(ui::shownErrors().size(), shownBefore);
    expectDefaultList();
}

TEST_F(ScoresTest, OnlyAResultAboveRankNineOpensTheEntry) {
    core::HighScoreList list = core::defaultHighScores();
    for (auto& key : list.keys) {
        key = core::ScoreKey{3, 20};
    }
    startWith(core::formatHighScoreFile(list));
    form->ButtonHigh->setEnabled(true); // as the open menu has them
    form->Quit->setEnabled(true);

    finishGame(3, 20); // equal to rank 9
    expectEntryOpen(false);
    form->ButtonokClick();
    finishGame(2, 0); // smaller sets
    expectEntryOpen(false);
    finishGame(3, 19); // one wrong move fewer
    expectEntryOpen(true);
    pressEnter();
    EXPECT_EQ(form->HighList->item(0), QStringLiteral("3 cards  19 errors  "));
}

TEST_F(ScoresTest, EnterActsWithAnyModifiersAndAnEmptyNameIsAccepted) {
    start();
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const std::vector<Case> cases = {
        {Qt::Key_Return, Qt::NoModifier},      {Qt::Key_Return, Qt::ShiftModifier},
        {Qt::Key_Return, Qt::ControlModifier}, {Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier},
        {Qt::Key_Enter, Qt::KeypadModifier},
    };
    int errors = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(errors);
        finishGame(2, errors);
        QTest::keyClicks(form->Hightext, QStringLiteral("p%1").arg(errors));
        QTest::keyClick(form->Hightext, static_cast<Qt::Key>(c.key), c.modifiers);
        expectEntryOpen(false);
        EXPECT_EQ(form->HighList->item(0), QStringLiteral("2 cards  %1 errors  p%1").arg(errors));
        --errors;
    }

    finishGame(2, 3);
    pressEnter();
    EXPECT_EQ(form->HighList->item(0), QStringLiteral("2 cards   3 errors  "));
    EXPECT_NE(readBytes(core::HighScoreFileName).find("\r\n2 cards   3 errors  \r\n"), std::string::npos);
}

TEST_F(ScoresTest, ATypedLongNameIsShownCutAndFiledWhole) {
    start();
    const QString name = QStringLiteral("Maximiliane Oberholzer-Wettstein");
    finishGame(2, 4);
    QTest::keyClicks(form->Hightext, name);
    pressEnter();
    const QString whole = QStringLiteral("2 cards   4 errors  ") + name;
    EXPECT_EQ(form->HighList->item(0), whole);
    const QString shown = form->HighList->shownText(0);
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(whole.startsWith(shown.chopped(1)));
    EXPECT_NE(readBytes(core::HighScoreFileName).find(whole.toStdString() + "\r\n"), std::string::npos);
}

// A pasted name is cut at the name limit; nine entries at the limit are saved and read back at
// the next start to the same keys and texts.
TEST_F(ScoresTest, ANameAtTheLimitIsSavedAndReadBackWhole) {
    start();
    for (int game = 0; game < core::RankCount; ++game) {
        SCOPED_TRACE(game);
        finishGame(7, 1000000 + game);
        form->Hightext->insert(QString(core::MaxNameLength + 500, QChar(0x00E9)));
        ASSERT_EQ(form->Hightext->text().size(), core::MaxNameLength);
        pressEnter();
        expectEntryOpen(false);
    }
    const core::HighScoreList saved = form->GameState.HighScores;
    for (int k = 1; k <= core::RankCount; ++k) {
        ASSERT_EQ(saved.texts[k], core::displayText(7, std::to_string(1000000 + k - 1), 1000000 + k - 1,
                                                    std::string(core::MaxNameLength, '\xE9')))
            << k;
    }
    form.reset();
    buildForm();
    EXPECT_EQ(form->GameState.HighScores, saved);
    EXPECT_EQ(form->HighList->item(8).size(), static_cast<qsizetype>(saved.texts[9].size()));
    EXPECT_TRUE(closer.boxes.empty()) << closer.texts().join(" | ").toStdString();
}

// A list an editor saved with a byte-order mark is damaged: its message and the default list;
// the first save keeps it as teskra.qwe.damaged and says so, later saves keep nothing more.
TEST_F(ScoresTest, ADamagedListIsKeptBesideTheNewOneByTheFirstSave) {
    const std::string damaged = "\xEF\xBB\xBF" + workedExample;
    startWith(damaged);
    EXPECT_EQ(closer.texts(), QStringList{QString::fromUtf8("'\xC3\xAF\xC2\xBB\xC2\xBF"
                                                            "2' is not a valid integer value.")});
    expectDefaultList();
    EXPECT_EQ(readBytes(core::HighScoreFileName), damaged) << "the damaged file is not touched at start";
    EXPECT_FALSE(std::filesystem::exists(core::DamagedHighScoreFileName));

    finishGame(3, 4);
    QTest::keyClicks(form->Hightext, QStringLiteral("first"));
    pressEnter();
    expectEntryOpen(false);
    EXPECT_EQ(readBytes(core::DamagedHighScoreFileName), damaged);
    EXPECT_EQ(form->SaveNote->caption(), QStringLiteral("The damaged list was kept as teskra.qwe.damaged."));
    EXPECT_NE(readBytes(core::HighScoreFileName).find("first"), std::string::npos);

    finishGame(3, 2);
    QTest::keyClicks(form->Hightext, QStringLiteral("second"));
    pressEnter();
    expectEntryOpen(false);
    EXPECT_EQ(form->SaveNote->caption(), QString());
    EXPECT_EQ(readBytes(core::DamagedHighScoreFileName), damaged);
    EXPECT_EQ(testing_support::filesIn(".", core::DamagedHighScoreFileName), 1);
    EXPECT_EQ(closer.texts().size(), 1);
}

TEST_F(ScoresTest, NameBoxTakesOnlyCharactersTheFileCanHold) {
    start();
    finishGame(2, 1);
    typeInto(form->Hightext, QString::fromUtf8("A\u00E9\u0416\u20ACB"));
    EXPECT_EQ(form->Hightext->text(), QString::fromUtf8("A\u00E9\u20ACB"));
    for (const QString& refused :
         {QString(QChar(0x81)), QStringLiteral("\t"), QStringLiteral("x\ny"), QStringLiteral("\x1A")}) {
        form->Hightext->insert(refused); // as a paste would
    }
    EXPECT_EQ(form->Hightext->text(), QString::fromUtf8("A\u00E9\u20ACB"));
}

TEST_F(ScoresTest, FailedSaveIsShownKeepsTheOldFileAndTheEntryAndARetrySavesOnce) {
    startWith(workedExample);

    finishGame(3, 7);
    QTest::keyClicks(form->Hightext, QStringLiteral("retry"));
    const auto shownBefore = ui::shownErrors().size();
    {
        // A file-size limit makes the save fail, also for root.
        testing_support::FileSizeLimit limit(100);
        pressEnter();
    }
    ASSERT_EQ(ui::shownErrors().size(), shownBefore + 1);
    EXPECT_EQ(ui::shownErrors().back(), QStringLiteral("Cannot write file teskra.$$$: File too large."));
    EXPECT_FALSE(form->SaveNote->caption().isEmpty()); // the panel says what Enter and MENU do
    EXPECT_EQ(readBytes(core::HighScoreFileName), workedExample);
    expectEntryOpen(true);
    EXPECT_EQ(form->Hightext->text(), QStringLiteral("retry"));
    EXPECT_EQ(form->HighList->item(0), QStringLiteral("3 cards   7 errors  retry")); // filed in memory

    // The player corrects the name, the obstacle goes, Enter again: saved, filed once.
    QTest::keyClicks(form->Hightext, QStringLiteral("X"));
    pressEnter();
    EXPECT_TRUE(form->SaveNote->caption().isEmpty());
    EXPECT_EQ(ui::shownErrors().size(), shownBefore + 1);
    expectEntryOpen(false);

    std::string expected = workedExample;
    expected.replace(0, 6, "3\r\n7\r\n2\r\n5\r\n");  // (3, 7) on top, (2, 5) second
    expected.erase(expected.find("1\r\n99\r\n"), 7); // the old rank 9 (1, 99) dropped
    expected.replace(expected.find("2 cards"), 0, "3 cards   7 errors  retryX\r\n");
    expected.erase(expected.find("........              ........\r\n"));
    EXPECT_EQ(readBytes(core::HighScoreFileName), expected);
    EXPECT_EQ(form->HighList->items().filter(QStringLiteral("retry")).size(), 1);
    EXPECT_EQ(form->HighList->item(1), QStringLiteral("2 cards   5 errors  abc"));
}

TEST_F(ScoresTest, AfterAFailedSaveMenuLeavesTheEntryWithoutFilingTheResult) {
    startWith(workedExample);
    openMenuQuietly();
    form->OKClick(); // a game under way: the board and its MENU picture show
    const auto keysBefore = form->GameState.HighScores;
    const QStringList textsBefore = form->HighList->items();

    finishGame(3, 7);
    QTest::keyClicks(form->Hightext, QStringLiteral("stuck"));
    // Every save fails (a disk that stays full): the entry stays open after each Enter.
    testing_support::FileSizeLimit limit(100);
    for (int attempt = 0; attempt < 2; ++attempt) {
        pressEnter();
        expectEntryOpen(true);
    }
    EXPECT_EQ(closer.boxes.size(), 2u);
    EXPECT_NE(form->HighList->item(0), textsBefore[0]); // filed in memory meanwhile

    testing_support::clickOn(form->Imagemenu);
    EXPECT_FALSE(form->nameEntryOpen());
    expectEntryOpen(false);
    EXPECT_TRUE(form->PanelVal->isVisible()); // the menu is open
    EXPECT_EQ(form->GameState.HighScores, keysBefore);
    EXPECT_EQ(form->HighList->items(), textsBefore);
    EXPECT_EQ(readBytes(core::HighScoreFileName), workedExample);
    EXPECT_EQ(form->SaveNote->caption(), QStringLiteral("The result was not saved."));
    EXPECT_TRUE(form->SaveNote->isVisible());

    // The next list opened from the menu no longer carries the note.
    form->ButtonHighClick();
    EXPECT_TRUE(form->SaveNote->caption().isEmpty());
}

TEST_F(ScoresTest, LongTextsAreShownCutToTheirRow) {
    start();
    const QString name(4 << 20, QLatin1Char('n'));
    form->HighList->setItem(0, QStringLiteral("2 cards   5 errors  ") + name);
    const QString shown = form->HighList->shownText(0);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("2 cards   5 errors  n"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(QFontMetrics(form->HighList->font()).horizontalAdvance(shown), form->HighList->width());
    EXPECT_EQ(form->HighList->shownText(1), layoutTexts[1]); // a text that fits is shown whole
    form->HighList->grab();                                  // and painting takes only the cut text
}

TEST_F(ScoresTest, MenuPictureDoesNothingWhileANameIsEntered) {
    start();
    form->GameState.SetSize = 2;
    finishGame(2, 5);
    form->Imagemenu->show();
    cues.clear();
    form->Imagemenu->click();
    EXPECT_TRUE(cues.calls.empty());
    expectEntryOpen(true);
    EXPECT_TRUE(form->nameEntryOpen());

    pressEnter();
    EXPECT_FALSE(form->nameEntryOpen());
    EXPECT_EQ(form->GameState.HighScores.keys[1], (core::ScoreKey{2, 5}));
}

TEST_F(ScoresTest, ResultStaysReadableAboveTheNameBoxWhileTheNameIsTyped) {
    start();
    // A one-player game ends: its result on the board, then the list over it.
    form->Bakgrund2->hide();
    form->SpelPanel->setCaption(QStringLiteral("You Had 5 Errors"));
    finishGame(2, 5);
    expectEntryOpen(true);
    ui::Label* result = form->ResultLabel;
    ASSERT_TRUE(result->isVisible());
    EXPECT_EQ(result->caption(), QStringLiteral("You Had 5 Errors"));
    // On top: every point of it reaches the label itself, nothing of the panel covers it.
    const QRect inWindow(result->mapTo(form.get(), QPoint(0, 0)), result->size());
    for (int y = inWindow.top(); y <= inWindow.bottom(); y += 3) {
        for (int x = inWindow.left(); x <= inWindow.right(); x += 3) {
            ASSERT_EQ(testing_support::widgetAt(form.get(), QPoint(x, y)), result) << x << "," << y;
        }
    }
    EXPECT_TRUE(QRect(QPoint(0, 0), form->HighPanel->size()).contains(result->geometry()));
    for (QWidget* other :
         std::initializer_list<QWidget*>{form->Hightext, form->Label12, form->Panelr, form->PanelOK}) {
        EXPECT_FALSE(result->geometry().intersects(other->geometry())) << other->objectName().toStdString();
    }
    EXPECT_GE(testing_support::textContrastInWindow(form.get(), result), 4.5);

    // The label goes with the entry; a result that does not qualify never shows it.
    QTest::keyClicks(form->Hightext, QStringLiteral("abc"));
    pressEnter();
    expectEntryOpen(false);
    EXPECT_TRUE(result->isHidden());
    form->SpelPanel->setCaption(QStringLiteral("You Had 99 Errors"));
    finishGame(1, 99);
    expectEntryOpen(false);
    EXPECT_TRUE(result->isHidden());
}

TEST_F(ScoresTest, ListButtonsShowAndHideThePanelWithAClick) {
    start();
    form->PanelOK->hide();
    cues.clear();
    form->ButtonHighClick();
    EXPECT_TRUE(form->HighPanel->isVisible());
    EXPECT_TRUE(form->PanelOK->isVisible());
    EXPECT_EQ(cues.calls, (std::vector<std::string>{"Play 9"}));

    cues.clear();
    form->ButtonokClick();
    EXPECT_TRUE(form->HighPanel->isHidden());
    EXPECT_EQ(cues.calls, (std::vector<std::string>{"Play 9"}));
}

TEST_F(ScoresTest, Timer3MovesTheWhiteRankNumberRoundAndBlinksTheResult) {
    start();
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor grey(0x80, 0x80, 0x80);
    auto whiteRanks = [&] {
        std::vector<int> ranks;
        for (int k = 1; k <= core::RankCount; ++k) {
            if (form->RankLabel[k]->fontColor() == white) {
                ranks.push_back(k);
            }
        }
        return ranks;
    };
    EXPECT_EQ(whiteRanks(), std::vector<int>{9});
    for (int tick = 1; tick <= 18; ++tick) {
        form->Timer3->fire();
        EXPECT_EQ(whiteRanks(), std::vector<int>{(tick - 1) % 9 + 1}) << "tick " << tick;
    }
    for (int k = 1; k <= core::RankCount; ++k) {
        form->RankLabel[k]->setFontColor(grey);
    }
    form->Timer3->fire();
    EXPECT_TRUE(whiteRanks().empty());

    // The result blinks only while the board's background is hidden.
    EXPECT_EQ(form->SpelPanel->fontColor(), white);
    form->Timer3->fire();
    EXPECT_EQ(form->SpelPanel->fontColor(), white);
    form->Bakgrund2->hide();
    form->Timer3->fire();
    EXPECT_EQ(form->SpelPanel->fontColor(), QColor(Qt::black));
    form->Timer3->fire();
    EXPECT_EQ(form->SpelPanel->fontColor(), white);
    form->SpelPanel->setFontColor(QColor(0x12, 0x34, 0x56));
    form->Timer3->fire();
    EXPECT_EQ(form->SpelPanel->fontColor(), white);
}

TEST_F(ScoresTest, ShownMessagesAreKeptOnlyWhileTestsRecordThem) {
    start();
    ui::setErrorRecording(false); // as in the game
    ui::showError(QStringLiteral("'%1' is not a valid integer value").arg(QString(1000, QLatin1Char('1'))));
    EXPECT_EQ(closer.boxes.size(), 1u);
    EXPECT_TRUE(ui::shownErrors().isEmpty());
    ui::setErrorRecording(true);
    ui::showError(QStringLiteral("kept"));
    EXPECT_EQ(ui::shownErrors(), QStringList{QStringLiteral("kept.")});
}

// The name entry takes the keyboard: keys typed at the window go into the name box, and Enter
// files the entry, saves it and opens the menu with the new list in view.
TEST_F(ScoresTest, NameTypedAtTheWindowIsFiledAndTheMenuOpensWithTheList) {
    start();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Timer2->setEnabled(false);
    form->Timer3->setEnabled(false);
    finishGame(3, 4);
    EXPECT_EQ(QApplication::focusWidget(), form->Hightext);
    for (const Qt::Key key : {Qt::Key_E, Qt::Key_V, Qt::Key_A}) {
        QTest::keyClick(form->windowHandle(), key);
    }
    cues.clear();
    QTest::keyClick(form->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(form->HighList->item(0), QStringLiteral("3 cards   4 errors  eva"));
    EXPECT_NE(readBytes(core::HighScoreFileName).find("3 cards   4 errors  eva\r\n"), std::string::npos);

    // The menu is open, the list stays over it with its OK picture.
    EXPECT_EQ(cues.calls, (std::vector<std::string>{"Play 9", "Replay 7", "Stop 4", "Replay 10"}));
    EXPECT_TRUE(form->NewPanel->isVisible());
    EXPECT_TRUE(form->PanelVal->isVisible());
    EXPECT_TRUE(form->Imagestart->isVisible());
    EXPECT_TRUE(form->TimerOm->enabled());
    EXPECT_TRUE(form->OK->enabled());
    EXPECT_FALSE(form->New->enabled());
    EXPECT_TRUE(form->HighPanel->isVisible());
    EXPECT_TRUE(form->Imageok->isVisible());
    form->TimerOm->setEnabled(false);
}

// A pasted name far longer than the name limit (and than an edit box's usual 32767 characters)
// is cut at the limit; the list and the file keep those characters whole.
TEST_F(ScoresTest, LongPastedNameIsCutAtTheLimitAndKeptWholeUpToItInTheListAndTheFile) {
    start();
    QString name;
    for (int i = 0; name.size() < 40000; ++i) {
        name += QStringLiteral("Name%1 ").arg(i);
    }
    QApplication::clipboard()->setText(name);
    ASSERT_EQ(QApplication::clipboard()->text(), name);
    finishGame(2, 6);
    QTest::keyClick(form->Hightext, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(form->Hightext->text(), name.left(core::MaxNameLength));
    pressEnter();
    const QString text = QStringLiteral("2 cards   6 errors  ") + name.left(core::MaxNameLength);
    EXPECT_EQ(form->HighList->item(0), text);
    const std::string file = readBytes(core::HighScoreFileName);
    EXPECT_NE(file.find("\r\n" + text.toStdString() + "\r\n"), std::string::npos);
}

// The HIGH-SCORE and OK pictures of the open menu take real clicks.
TEST_F(ScoresTest, HighScoreAndOkPicturesShowAndHideTheListWhenClicked) {
    start();
    openMenuQuietly();
    testing_support::clickOn(form->Imagehigh);
    EXPECT_TRUE(form->HighPanel->isVisible());
    EXPECT_TRUE(form->Imageok->isVisible());
    EXPECT_EQ(cues.calls, (std::vector<std::string>{"Play 9"}));
    cues.clear();
    testing_support::clickOn(form->Imageok);
    EXPECT_TRUE(form->HighPanel->isHidden());
    EXPECT_EQ(cues.calls, (std::vector<std::string>{"Play 9"}));
}

// Columns of a grabbed component that hold ink (the grey or white text on black) between two rows.
std::vector<bool> inkColumns(const QImage& grabbed, int top, int bottom) {
    const QImage img = grabbed.convertToFormat(QImage::Format_RGB32);
    std::vector<bool> ink(static_cast<std::size_t>(img.width()), false);
    for (int y = std::max(0, top); y < std::min(bottom, img.height()); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            ink[static_cast<std::size_t>(x)] =
                ink[static_cast<std::size_t>(x)] || std::max({qRed(p), qGreen(p), qBlue(p)}) > 40;
        }
    }
    return ink;
}

// A rank number stands farther from its entry than the entry's words stand from each other,
// so that "1" and "7 cards" never read as "17 cards"; the layout's texts still fit their rows.
TEST_F(ScoresTest, RankNumbersStandApartFromTheirEntries) {
    start();
    const QStringList entries = {
        QStringLiteral("7 cards  17 errors  Anna"),    QStringLiteral("7 cards  26 errors  Bertil"),
        QStringLiteral("6 cards  12 errors  Cecilia"), QStringLiteral("5 cards   3 errors  David"),
        QStringLiteral("4 cards   8 errors  Eva"),     QStringLiteral("3 cards   0 errors  Fredrik"),
        QStringLiteral("3 cards  45 errors  Greta"),   QStringLiteral("2 cards   5 errors  Hugo"),
        QStringLiteral("2 cards 120 errors  Ingrid"),
    };
    form->HighList->setItems(entries);
    form->ButtonHighClick();
    const QImage area = form->Panelr->grab().toImage();
    const int listLeft = form->HighList->x();
    for (int k = 1; k <= core::RankCount; ++k) {
        SCOPED_TRACE("rank " + std::to_string(k));
        const int top = form->HighList->y() + 16 * (k - 1);
        const std::vector<bool> row = inkColumns(area, top, top + 16);
        const auto listStart = row.begin() + listLeft;
        const auto lastDigitInk = std::find(std::make_reverse_iterator(listStart), row.rend(), true);
        ASSERT_NE(lastDigitInk, row.rend()) << "no rank number";
        const int digitRight = static_cast<int>(row.rend() - lastDigitInk) - 1;
        const auto first = std::find(listStart, row.end(), true);
        ASSERT_NE(first, row.end()) << "no entry";
        const int entryLeft = static_cast<int>(first - row.begin());
        // The entry's first word gap: the first run of empty columns after its first ink.
        const auto gapStart = std::find(first, row.end(), false);
        const auto gapEnd = std::find(gapStart, row.end(), true);
        const int wordGap = static_cast<int>(gapEnd - gapStart);
        const int rankGap = entryLeft - digitRight - 1;
        EXPECT_GE(wordGap, 6) << "the entry's word gap was not found";
        EXPECT_GE(rankGap, wordGap + 3) << "rank gap " << rankGap << ", word gap " << wordGap;
    }
    for (int k = 0; k < core::RankCount; ++k) {
        EXPECT_EQ(form->HighList->shownText(k), entries[k]);
    }
    form->HighList->setItems(layoutTexts);
    for (int k = 0; k < core::RankCount; ++k) {
        EXPECT_EQ(form->HighList->shownText(k), layoutTexts[k]) << "the layout text of rank " << k + 1;
    }
}

// Outside its rounded rim the high-score panel paints nothing: over the menu its corners and
// its edge show the menu's own pixels, not a black square or seam.
TEST_F(ScoresTest, ThePanelShowsTheWindowAroundItsRoundedRim) {
    start();
    openMenuQuietly();
    form->ButtonHighClick();
    ASSERT_TRUE(form->HighPanel->isVisible());
    const QImage shown = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    form->HighPanel->hide();
    const QImage behind = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = form->HighPanel->pos();
    const int w = form->HighPanel->width(), h = form->HighPanel->height();
    struct Spot {
        QPoint p;
        bool clear;
    };
    const Spot spots[] = {
        {{0, 0}, true},           {{w - 1, 0}, true},     {{0, h - 1}, true},   {{w - 1, h - 1}, true},
        {{3, 3}, true},           {{w - 4, h - 4}, true}, {{w / 2, 0}, true},   {{w - 1, h / 2}, true},
        {{w / 2, h - 1}, true},   {{0, h / 2}, true},     {{w / 2, 12}, false}, {{20, h / 2}, false},
        {{w - 20, h / 2}, false}, {{12, 12}, false},
    };
    for (const Spot& s : spots) {
        const QPoint p = at + s.p;
        SCOPED_TRACE(std::to_string(s.p.x()) + "," + std::to_string(s.p.y()));
        if (s.clear) {
            EXPECT_EQ(shown.pixel(p), behind.pixel(p)) << "the panel paints outside its rim";
        } else {
            EXPECT_NE(shown.pixel(p), behind.pixel(p)) << "the panel's picture is missing";
        }
    }
}

} // namespace
