// SPDX-License-Identifier: GPL-3.0-or-later
// Games on the real window: Start, reveals by real clicks through the board's hit-testing,
// turn resolutions and computer turns driven by firing their timers' handlers.
#include "Contrast.h"
#include "FormFixture.h"

#include "core/Turn.h"
#include "ui/Handler.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::clickOn;
using testing_support::FormTest;

class EngineTest : public FormTest {
  protected:
    // Picks the choices the menu would hold and performs Start.
    void start(int gameIndex, int cardsIndex, int levelIndex = 0, int musicIndex = 0) {
        // Game index 0 is one player, 1 against the computer, 2 two players. The cards index is
        // the set size less two, so 3 means sets of five, but a game against the computer is
        // played with sets of two whatever the index. Music index 0 is on, 1 off.
        form->RaGrGame->setItemIndex(gameIndex);
        form->RaGrCards->setItemIndex(cardsIndex);
        form->RaGrLevel->setItemIndex(levelIndex);
        form->RaGrMusic->setItemIndex(musicIndex);
        form->OKClick();
    }

    core::GameState& state() { return form->GameState; }
    std::string player() const { return form->Player->caption().toStdString(); }

    // A real left click on the spot's card, where it shows.
    void clickSpot(int spot) {
        const std::optional<QPoint> at = visiblePoint(spot);
        ASSERT_TRUE(at.has_value()) << "spot " << spot << " is covered everywhere";
        clickOn(form->Image[spot], *at);
    }

    // Reveals the spots by clicking; only the last reveal starts Timer1 and locks the board.
    void reveal(const std::vector<int>& spots) {
        for (std::size_t i = 0; i < spots.size(); ++i) {
            ASSERT_TRUE(form->SpelPanel->isEnabled());
            ASSERT_NO_FATAL_FAILURE(clickSpot(spots[i]));
            // TurnSpots counts from 1, so the click at i = 0 must land in slot 1. The list needs
            // exactly SetSize spots: with fewer, the next check fails at the last click because
            // Timer1 has not started.
            ASSERT_EQ(state().TurnSpots[static_cast<int>(i) + 1], spots[i]);
            ASSERT_EQ(form->Timer1->enabled(), i + 1 == spots.size());
        }
        ASSERT_FALSE(form->SpelPanel->isEnabled());
    }

    void playTurn(const std::vector<int>& spots) {
        ASSERT_NO_FATAL_FAILURE(reveal(spots));
        // Runs the resolution at once instead of waiting for Timer1's interval. Timer1 must be off
        // afterwards, or the same turn could be resolved twice.
        form->Timer1->fire();
        ASSERT_FALSE(form->Timer1->enabled());
        expectScoreboardShown();
    }

    // The board's captions say what the scoreboard record holds.
    void expectScoreboardShown() {
        const core::Scoreboard& board = form->Scoreboard;
        EXPECT_EQ(player(), core::holderCaption(board.holder));
        EXPECT_EQ(form->ScOne->caption(), QString::number(board.scOne));
        EXPECT_EQ(form->ScTwo->caption(), QString::number(board.scTwo));
        EXPECT_EQ(form->Errors->caption(), QString::number(board.errors));
    }

    // Whether the image's own enabled flag is set (its board may still be disabled).
    bool imageEnabled(int spot) { return form->Image[spot]->isEnabledTo(form->Panel[spot]); }

    bool faceDown(int spot) {
        // Copies of a QPixmap share one cache key until one is changed, so equal keys mean that
        // the card holds the very picture of Back, without comparing pixels. The bevel must be
        // flat as well, since a revealed card is lowered.
        return form->Image[spot]->pixmap().cacheKey() == form->Back->pixmap().cacheKey() &&
               form->Panel[spot]->bevelInner() == ui::Bevel::None;
    }

    bool showsItsFace(int spot) {
        // The face number dealt to a spot is not the picture number: FaceSlots maps one to the
        // other, so the picture has to be looked up through the state of the current deal.
        const int pictureNo = state().FaceSlots[state().CardFace[spot]].PictureNo;
        return form->Image[spot]->pixmap().cacheKey() == form->Rb[pictureNo]->pixmap().cacheKey();
    }

    bool gameEnded() { return core::gameOver(state()); }
};

// A null QPixmap has cache key 0, so with missing pictures faceDown and showsItsFace would find
// equal keys and pass for nothing. This test rules that out for the picture comparisons below.
TEST_F(EngineTest, PicturesOfTheFacesAndTheBackExist) {
    EXPECT_FALSE(form->Back->pixmap().isNull());
    for (int k = 1; k <= core::PictureCount; ++k) {
        EXPECT_FALSE(form->Rb[k]->pixmap().isNull()) << "Rb" << k;
    }
}

TEST_F(EngineTest, StartSetsUpTheBoardForEveryGameAndSetSize) {
    struct Case {
        int game, cards, level;
        const char* title;
        int setSize;
        bool errorBox;
        const char* second;
    };
    // The last three rows ask for cards index 5, 3 and 0 and all expect sets of two: Start
    // overrides the choice, and the loop checks that RaGrCards moves to index 0 with it.
    const std::vector<Case> cases = {
        {0, 0, 0, "One Player - 2 Cards", 2, true, nullptr},
        {0, 1, 0, "One Player - 3 Cards", 3, true, nullptr},
        {0, 2, 0, "One Player - 4 Cards", 4, true, nullptr},
        {2, 3, 0, "Two Players - 5 Cards", 5, false, "Player Two"},
        {2, 4, 0, "Two Players - 6 Cards", 6, false, "Player Two"},
        {2, 5, 0, "Two Players - 7 Cards", 7, false, "Player Two"},
        {1, 5, 0, "Player Against Computer Game (beginner) - 2 Cards", 2, false, "Computer"},
        {1, 3, 2, "Player Against Computer Game (average) - 2 Cards", 2, false, "Computer"},
        {1, 0, 4, "Player Against Computer Game (professional) - 2 Cards", 2, false, "Computer"},
    };
    // What a finished game leaves behind.
    form->SpelPanel->setCaption(QStringLiteral("You Had 3 Errors"));
    form->Bakgrund2->hide();
    form->Scoreboard.scOne = 5;
    form->Scoreboard.errors = 3;
    form->showScoreboard();
    form->Panel[4]->hide();
    form->Panel[4]->setBevelInner(ui::Bevel::Lowered);
    // These are values that a fresh game does not hold, so a field that Start left alone would
    // show up as 3, 9, 4 or 2 in the zero checks. They meet the first case; each later one starts
    // from what the case before it left.
    state().SeenFace.fill(3);
    state().SetsFound = 9;
    state().CompPicks.fill(4);
    state().CompFlips = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // start() calls the handler directly, so the menu is put into its open state by hand: OK
        // on, New off, TimerOm running. Left as the last round set them, these would pass the
        // checks below without Start doing anything.
        form->NewPanel->show();
        form->PanelVal->show();
        form->OK->setEnabled(true);
        form->New->setEnabled(false);
        form->TimerOm->setEnabled(true);
        start(c.game, c.cards, c.level);

        EXPECT_EQ(form->Paneltext->caption().toStdString(), c.title);
        EXPECT_EQ(state().SetSize, c.setSize);
        EXPECT_EQ(form->RaGrCards->itemIndex(), c.setSize - 2);
        EXPECT_EQ(state().GameType, c.game == 0   ? core::GameType::OnePlayer
                                    : c.game == 2 ? core::GameType::TwoPlayers
                                                  : core::GameType::AgainstComputer);
        EXPECT_TRUE(form->NewPanel->isHidden());
        EXPECT_TRUE(form->PanelVal->isHidden());
        EXPECT_FALSE(form->Paneltext->isHidden());
        EXPECT_FALSE(form->Imagemenu->isHidden());
        EXPECT_FALSE(form->Bakgrund2->isHidden());
        EXPECT_FALSE(form->TimerOm->enabled());
        EXPECT_FALSE(form->OK->enabled());
        EXPECT_TRUE(form->New->enabled());
        EXPECT_FALSE(form->RaGrCards->enabled());
        EXPECT_FALSE(form->RaGrGame->enabled());
        EXPECT_FALSE(form->RaGrLevel->enabled());
        EXPECT_TRUE(form->SpelPanel->caption().isEmpty());
        EXPECT_EQ(form->Errors->caption(), QStringLiteral("0"));
        EXPECT_EQ(form->ScOne->caption(), QStringLiteral("0"));
        EXPECT_EQ(form->ScTwo->caption(), QStringLiteral("0"));
        EXPECT_EQ(state().SetsFound, 0);
        EXPECT_EQ(state().CompFlips, 0);
        for (int k = 1; k <= core::MaxSetSize; ++k) {
            EXPECT_EQ(state().CompPicks[k], 0);
        }
        EXPECT_EQ(form->PanelError->isHidden(), !c.errorBox);
        EXPECT_EQ(form->PanelPlayer->isHidden(), c.errorBox);
        EXPECT_EQ(form->Player->isHidden(), c.errorBox);
        if (c.second != nullptr) {
            EXPECT_EQ(player(), "Player One");
            EXPECT_EQ(form->Label4->caption().toStdString(), c.second);
        }
        EXPECT_FALSE(form->Timer1->enabled());
        EXPECT_FALSE(form->TimerComp->enabled());

        // Spots above range get no card. They keep OnBoard 1 like the dealt ones and are told
        // apart by face 0 and a hidden panel.
        const int range = core::boardSize(c.setSize).SpotRange;
        for (int n = 1; n <= core::SpotCount; ++n) {
            SCOPED_TRACE("spot " + std::to_string(n));
            EXPECT_EQ(form->Panel[n]->size(), QSize(135, 120));
            EXPECT_EQ(form->Panel[n]->color(), QColor(Qt::black));
            EXPECT_EQ(form->Panel[n]->isHidden(), n > range);
            EXPECT_EQ(state().OnBoard[n], 1);
            EXPECT_EQ(state().SeenFace[n], 0);
            EXPECT_EQ(state().CardFace[n] == 0, n > range);
            EXPECT_TRUE(faceDown(n));
        }
    }
}

TEST_F(EngineTest, TurnLabelReadsOverTheBrightestPartOfTheMap) {
    start(2, 0);
    ASSERT_TRUE(form->Player->isVisible());
    ASSERT_TRUE(form->Bakgrund2->isVisible());
    // The place on the map where a box of the label's size is brightest on average.
    const QImage map = form->Bakgrund2->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    const QSize box = form->Player->size();
    QPoint brightest;
    double best = -1;
    // Places are tried every 4 pixels and sampled every 2 in both directions, about 1/16 * 1/4 =
    // 1/64 of the full work. The box has the same size everywhere, so comparing sums is as good as
    // comparing averages.
    for (int y = 0; y + box.height() <= map.height(); y += 4) {
        for (int x = 0; x + box.width() <= map.width(); x += 4) {
            double sum = 0;
            for (int j = 0; j < box.height(); j += 2) {
                for (int i = 0; i < box.width(); i += 2) {
                    sum += testing_support::relativeLuminance(map.pixel(x + i, y + j));
                }
            }
            if (sum > best) {
                best = sum;
                brightest = QPoint(x, y);
            }
        }
    }
    // Nothing but the map behind the label wherever it is put: no cards, no score box.
    for (int n = 1; n <= core::SpotCount; ++n) {
        form->Panel[n]->hide();
    }
    form->PanelPlayer->hide();
    form->PanelStrack->hide();
    const QPoint home = form->Player->pos();
    struct Case {
        const char* caption;
        QPoint at;
    };
    for (const Case& c : {Case{"Player One", home}, Case{"Player Two", home}, Case{"Computer", home},
                          Case{"Player One", brightest}, Case{"Computer", brightest}}) {
        SCOPED_TRACE(std::string(c.caption) + " at " + std::to_string(c.at.x()) + "," +
                     std::to_string(c.at.y()));
        form->Player->setCaption(QString::fromLatin1(c.caption));
        form->Player->move(c.at);
        EXPECT_GE(testing_support::textContrastInWindow(form.get(), form->Player), 4.5);
    }
    form->Player->move(home);
}

TEST_F(EngineTest, StartCuesFollowTheMusicChoice) {
    cues.clear();
    start(0, 0, 0, 0);
    // The whole list is compared, so order and surplus cues count too. The two choices differ in
    // one entry: cue 4 gets Replay with music on and Stop with it off.
    EXPECT_EQ(cues.calls, (std::vector<std::string>{"Play 9", "Replay 4", "Stop 10", "Replay 7"}));
    cues.clear();
    start(0, 0, 0, 1);
    EXPECT_EQ(cues.calls, (std::vector<std::string>{"Play 9", "Stop 4", "Stop 10", "Replay 7"}));
}

TEST_F(EngineTest, OnePlayerGameStartsAfterATwoPlayerGameWithTheHiddenCaptionAsLeft) {
    start(2, 0);
    form->Scoreboard.holder = core::Holder::PlayerTwo;
    form->showScoreboard();
    start(0, 0);
    EXPECT_EQ(player(), "Player Two");
    EXPECT_TRUE(form->Player->isHidden());
}

TEST_F(EngineTest, ARevealShowsTheFaceLowersRaisesAndDisablesTheCard) {
    start(0, 0);
    const std::vector<int> pair = matchSpots();
    cues.clear();
    ASSERT_NO_FATAL_FAILURE(clickSpot(pair[0]));
    EXPECT_EQ(cues.calls, (std::vector<std::string>{"Replay 3"}));
    EXPECT_EQ(state().TurnSpots[1], pair[0]);
    EXPECT_EQ(state().SeenFace[pair[0]], state().CardFace[pair[0]]);
    EXPECT_TRUE(showsItsFace(pair[0]));
    EXPECT_EQ(form->Panel[pair[0]]->bevelInner(), ui::Bevel::Lowered);
    // Raising a widget moves it to the end of its parent's child list, so the last child is the
    // one on top.
    EXPECT_EQ(form->SpelPanel->children().last(), form->Panel[pair[0]]) << "not brought to the front";
    EXPECT_FALSE(imageEnabled(pair[0]));
    EXPECT_FALSE(form->Timer1->enabled());
    EXPECT_TRUE(form->SpelPanel->isEnabled());

    // Clicking the face-up card again does nothing.
    cues.clear();
    ASSERT_NO_FATAL_FAILURE(clickSpot(pair[0]));
    EXPECT_TRUE(cues.calls.empty());
    EXPECT_EQ(state().TurnSpots[2], 0);

    ASSERT_NO_FATAL_FAILURE(clickSpot(pair[1]));
    EXPECT_TRUE(showsItsFace(pair[1]));
    EXPECT_EQ(form->Image[pair[0]]->pixmap().cacheKey(), form->Image[pair[1]]->pixmap().cacheKey());
    EXPECT_TRUE(form->Timer1->enabled());
    EXPECT_FALSE(form->SpelPanel->isEnabled());

    // While the turn waits the board takes no click.
    const int other = spotsOf(faceInPlay(faceInPlay()))[0]; // a card of another face
    ASSERT_NO_FATAL_FAILURE(clickSpot(other));
    // Slot 3 would be the next to fill if the locked board took a click, as the set of two has
    // used slots 1 and 2.
    EXPECT_EQ(state().TurnSpots[3], 0);
    EXPECT_TRUE(faceDown(other));
}

TEST_F(EngineTest, ResolutionCues) {
    start(0, 0);
    cues.clear();
    ASSERT_NO_FATAL_FAILURE(playTurn(matchSpots()));
    // One Replay 3 for each card turned up, then Play 4 for the music, then the verdict: Replay 2
    // for a found set, Replay 6 for a miss.
    EXPECT_EQ(cues.calls, (std::vector<std::string>{"Replay 3", "Replay 3", "Play 4", "Replay 2"}));
    cues.clear();
    ASSERT_NO_FATAL_FAILURE(playTurn(missSpots()));
    EXPECT_EQ(cues.calls, (std::vector<std::string>{"Replay 3", "Replay 3", "Play 4", "Replay 6"}));

    // The menu opened while the turn waited: New is disabled and the music stays off.
    ASSERT_NO_FATAL_FAILURE(reveal(matchSpots()));
    // Setting New by hand is enough to stand for an open menu, and the cue list then lacks Play 4.
    // It is set back below so that the later turns count as played with the menu closed.
    form->New->setEnabled(false);
    cues.clear();
    form->Timer1->fire();
    EXPECT_EQ(cues.calls, (std::vector<std::string>{"Replay 2"}));
    form->New->setEnabled(true);

    // Music off: no resolution starts it. The last set adds the transition cue.
    form->RaGrMusic->setItemIndex(1);
    // Two sets are found by now, so the loop plays 11 more and leaves one of the 14. The turn
    // after it is then the last one and brings Replay 7.
    while (state().SetsFound < 13) {
        ASSERT_NO_FATAL_FAILURE(playTurn(matchSpots()));
    }
    cues.clear();
    ASSERT_NO_FATAL_FAILURE(playTurn(matchSpots()));
    EXPECT_EQ(cues.calls, (std::vector<std::string>{"Replay 3", "Replay 3", "Replay 2", "Replay 7"}));
}

TEST_F(EngineTest, OnePlayerGamesPlayedToTheEndForEverySetSize) {
    for (int cards = 0; cards <= 5; ++cards) {
        const int setSize = cards + 2;
        const int misses = cards % 2 == 0 ? 1 : 0; // set sizes 2, 4, 6 with a wrong move
        SCOPED_TRACE("set size " + std::to_string(setSize));
        start(0, cards);
        for (int m = 0; m < misses; ++m) {
            const std::vector<int> miss = missSpots();
            ASSERT_NO_FATAL_FAILURE(reveal(miss));
            form->Timer1->fire();
            EXPECT_EQ(form->Errors->caption(), QString::number(m + 1));
            EXPECT_EQ(player(), "");
            for (int n = 1; n <= core::SpotCount; ++n) {
                EXPECT_TRUE(faceDown(n)) << "spot " << n;
                EXPECT_TRUE(imageEnabled(n)) << "spot " << n;
                EXPECT_EQ(state().OnBoard[n], 1);
            }
            // The slots must be empty again, as reveal() expects the next turn's first card in
            // slot 1.
            for (int k = 1; k <= setSize; ++k) {
                EXPECT_EQ(state().TurnSpots[k], 0);
            }
            EXPECT_TRUE(form->SpelPanel->isEnabled());
        }
        while (!gameEnded()) {
            const std::vector<int> set = matchSpots();
            ASSERT_EQ(set.size(), static_cast<std::size_t>(setSize));
            ASSERT_NO_FATAL_FAILURE(playTurn(set));
            for (const int spot : set) {
                EXPECT_TRUE(form->Panel[spot]->isHidden());
                EXPECT_EQ(state().OnBoard[spot], 0);
                EXPECT_TRUE(imageEnabled(spot));
            }
            EXPECT_TRUE(form->SpelPanel->isEnabled());
            EXPECT_EQ(form->Errors->caption(), QString::number(misses));
        }
        EXPECT_EQ(state().SetsFound, core::boardSize(setSize).FaceCount);
        EXPECT_EQ(form->SpelPanel->caption(), QStringLiteral("You Had %1 Errors").arg(misses));
        // Points still go by the hidden caption: to ScTwo once a miss has blanked it.
        EXPECT_EQ(form->ScOne->caption().toInt() + form->ScTwo->caption().toInt(), state().SetsFound);
        // Without a miss just the sum is fixed, as the side that gets the points then depends on
        // the holder the record still has.
        if (misses > 0) {
            EXPECT_EQ(form->ScTwo->caption().toInt(), state().SetsFound);
        }
        EXPECT_EQ(player(), "");
        EXPECT_TRUE(form->Bakgrund2->isHidden());
        EXPECT_TRUE(form->SpelPanel->isEnabled());
        for (int n = 1; n <= core::SpotCount; ++n) {
            EXPECT_TRUE(form->Panel[n]->isHidden()) << "spot " << n;
        }
        // The end shows the high-score list; a result that qualifies is entered by name.
        EXPECT_FALSE(form->HighPanel->isHidden());
        if (form->Hightext->isEnabled()) {
            QTest::keyClicks(form->Hightext, "Tester");
            QTest::keyClick(form->Hightext, Qt::Key_Return);
        }
        form->ButtonokClick();
    }
    // The next Start shows the background, the spots and an empty caption again.
    start(0, 0);
    EXPECT_FALSE(form->Bakgrund2->isHidden());
    EXPECT_TRUE(form->SpelPanel->caption().isEmpty());
    for (int n = 1; n <= core::SpotCount; ++n) {
        EXPECT_FALSE(form->Panel[n]->isHidden());
    }
}

TEST_F(EngineTest, TwoPlayerGamesPassTheTurnAndNameTheWinner) {
    struct Case {
        int cards;
        std::string script; // M a found set, x a miss, turn by turn
        const char* result;
        int one, two;
    };
    // The last script traced: one misses, two misses, one finds two sets and misses, two finds
    // three, so 2 to 3. The Ms must add up to the faces on the board, 4, 7, 14 and 5 here, and an
    // x needs two faces still in play, as missSpots draws on both.
    const std::vector<Case> cases = {
        {5, "xMMMM", "Winner: Player Two!", 0, 4},
        {2, "MMMMMMM", "Winner: Player One!", 7, 0},
        {0, "MMMMMMMxMMMMMMM", "No Winner!", 7, 7},
        {3, "xxMMxMMM", "Winner: Player Two!", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        start(2, c.cards);
        std::string holder = "Player One";
        int one = 0;
        int two = 0;
        for (const char step : c.script) {
            ASSERT_EQ(player(), holder);
            if (step == 'M') {
                ASSERT_NO_FATAL_FAILURE(playTurn(matchSpots()));
                (holder == "Player One" ? one : two) += 1;
            } else {
                ASSERT_NO_FATAL_FAILURE(playTurn(missSpots()));
                holder = holder == "Player One" ? "Player Two" : "Player One";
            }
            // The end of the game blanks the caption, so after the last set there is no holder to
            // compare.
            if (!gameEnded()) {
                EXPECT_EQ(player(), holder);
            }
            EXPECT_EQ(form->ScOne->caption(), QString::number(one));
            EXPECT_EQ(form->ScTwo->caption(), QString::number(two));
            EXPECT_EQ(form->Errors->caption(), QStringLiteral("0"));
            EXPECT_TRUE(form->SpelPanel->isEnabled());
            EXPECT_FALSE(form->TimerComp->enabled());
        }
        ASSERT_TRUE(gameEnded());
        EXPECT_EQ(form->SpelPanel->caption().toStdString(), c.result);
        EXPECT_EQ(one, c.one);
        EXPECT_EQ(two, c.two);
        EXPECT_EQ(player(), "");
    }
}

TEST_F(EngineTest, TheScoreCaptionsAreWrittenFromTheRecordAndNeverReadBack) {
    start(2, 0);
    // Captions changed behind the game's back: none of them may steer it.
    form->Player->setCaption(QStringLiteral("Computer"));
    form->ScOne->setCaption(QStringLiteral("40"));
    form->ScTwo->setCaption(QStringLiteral("x"));
    form->Errors->setCaption(QStringLiteral("7"));

    // Player one holds the turn, so the second reveal waits for resolution as usual.
    ASSERT_NO_FATAL_FAILURE(playTurn(matchSpots()));
    EXPECT_EQ(player(), "Player One");
    EXPECT_EQ(form->ScOne->caption(), QStringLiteral("1"));
    EXPECT_EQ(form->ScTwo->caption(), QStringLiteral("0"));
    EXPECT_EQ(form->Errors->caption(), QStringLiteral("0"));
    EXPECT_TRUE(form->SpelPanel->isEnabled());

    // Had the caption been the source, player two's set would give 13 here instead of 1.
    form->ScTwo->setCaption(QStringLiteral("12"));
    ASSERT_NO_FATAL_FAILURE(playTurn(missSpots()));
    ASSERT_NO_FATAL_FAILURE(playTurn(matchSpots()));
    // Player one finds a set and keeps the turn, then misses; player two finds one and keeps it:
    // holder PlayerTwo, 1 to 1, no errors.
    EXPECT_EQ(form->Scoreboard, (core::Scoreboard{core::Holder::PlayerTwo, 1, 1, 0}));
    EXPECT_EQ(form->ScTwo->caption(), QStringLiteral("1"));
}

class ComputerGameTest : public EngineTest {
  protected:
    // One computer turn of three ticks, checked tick by tick, then its resolution.
    void computerTurn() {
        // Has to be entered with the computer holding the turn and no card turned up yet, as after
        // a human miss or after the computer's own set.
        ASSERT_EQ(player(), "Computer");
        ASSERT_TRUE(form->TimerComp->enabled());
        ASSERT_FALSE(form->Timer1->enabled());
        ASSERT_FALSE(form->SpelPanel->isEnabled());
        EXPECT_EQ(state().CompFlips, 0);
        EXPECT_EQ(state().CompPicks[1], 0);

        // The human cannot reveal a card meanwhile.
        const int human = faceInPlay() != 0 ? spotsOf(faceInPlay())[0] : 0;
        ASSERT_NO_FATAL_FAILURE(clickSpot(human));
        ASSERT_EQ(state().TurnSpots[1], 0);

        // A turn takes three ticks: one for each card, and a third that stops TimerComp and starts
        // Timer1. The second reveal must not start Timer1 itself, as a human's does, or both
        // timers would run at once.
        for (int card = 1; card <= 2; ++card) {
            form->TimerComp->fire();
            const int spot = state().TurnSpots[card];
            ASSERT_NE(spot, 0) << "card " << card;
            ASSERT_EQ(spot, state().CompPicks[card]);
            EXPECT_EQ(state().OnBoard[spot], 1);
            EXPECT_TRUE(showsItsFace(spot));
            EXPECT_FALSE(imageEnabled(spot));
            EXPECT_FALSE(form->Timer1->enabled()) << "a computer reveal started Timer1";
            EXPECT_TRUE(form->TimerComp->enabled());
            EXPECT_FALSE(form->SpelPanel->isEnabled());
            EXPECT_TRUE(form->testAttribute(Qt::WA_SetCursor));
            EXPECT_EQ(form->cursor().shape(), Qt::ForbiddenCursor);
        }
        ASSERT_NE(state().TurnSpots[1], state().TurnSpots[2]);
        form->TimerComp->fire();
        EXPECT_TRUE(form->Timer1->enabled());
        EXPECT_FALSE(form->TimerComp->enabled());
        EXPECT_FALSE(form->SpelPanel->isEnabled());
        EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(state().TurnSpots[3], 0);

        // The outcome is read before Timer1 fires, because the resolution empties TurnSpots and
        // isMatch would have nothing left to judge.
        lastByComputer = core::isMatch(state());
        form->Timer1->fire();
        EXPECT_FALSE(form->Timer1->enabled());
        expectScoreboardShown();
        // A set lets the computer go on, so TimerComp runs again, except after the last set; a
        // miss hands the turn back.
        EXPECT_EQ(form->TimerComp->enabled(), lastByComputer && !gameEnded());
    }

    // Four computer turns of a game against the computer, the pointer resting on the card
    // clicked last, on another card, on the board's MENU picture and on the bare board.
    void noEntryCursorDuringComputerTurns() {
        using testing_support::cursorAt;
        using testing_support::shownCursor;
        QWidget* window = form.get();
        form->Random.seed(11);
        start(1, 0, 0);
        const QPoint menuPicture = form->Imagemenu->mapTo(window, form->Imagemenu->rect().center());
        const QPoint bareBoard = form->SpelPanel->mapTo(window, QPoint(995, 530));
        const QPoint strip = form->Paneltext->mapTo(window, QPoint(5, 5));
        enum class Rest { LastCard, OtherCard, MenuPicture, BareBoard };
        for (const Rest rest : {Rest::LastCard, Rest::OtherCard, Rest::MenuPicture, Rest::BareBoard}) {
            SCOPED_TRACE(static_cast<int>(rest));
            while (player() == "Computer") {
                ASSERT_NO_FATAL_FAILURE(computerTurn());
            }
            ASSERT_NE(faceInPlay(faceInPlay()), 0) << "the game ran out of sets";
            const std::vector<int> miss = missSpots();
            ASSERT_NO_FATAL_FAILURE(reveal(miss)); // the pointer rests on the last card clicked
            const int other = spotsOf(faceInPlay(faceInPlay()))[1];
            const QPoint otherCard = form->Image[other]->mapTo(window, *visiblePoint(other));
            const QPoint lastCard = form->Image[miss.back()]->mapTo(window, *visiblePoint(miss.back()));
            const QPoint restAt = rest == Rest::LastCard      ? lastCard
                                  : rest == Rest::OtherCard   ? otherCard
                                  : rest == Rest::MenuPicture ? menuPicture
                                                              : bareBoard;
            if (rest != Rest::LastCard) {
                cursorAt(window, restAt);
            }
            form->Timer1->fire();
            ASSERT_EQ(player(), "Computer");
            for (int tick = 1; tick <= 2; ++tick) {
                form->TimerComp->fire();
                EXPECT_EQ(shownCursor(window), Qt::ForbiddenCursor) << "tick " << tick;
            }
            for (const QPoint at : {otherCard, menuPicture, bareBoard, strip, lastCard, restAt}) {
                EXPECT_EQ(cursorAt(window, at), Qt::ForbiddenCursor) << at.x() << "," << at.y();
            }
            if (rest == Rest::LastCard) {
                // Over every component in view, wherever it shows.
                for (QWidget* w : form->findChildren<QWidget*>()) {
                    const QPoint centre = w->mapTo(window, w->rect().center());
                    if (w->isVisible() && form->childAt(centre) == w) {
                        EXPECT_EQ(cursorAt(window, centre), Qt::ForbiddenCursor)
                            << w->objectName().toStdString();
                    }
                }
                cursorAt(window, restAt);
            }
            form->TimerComp->fire(); // the hand-over to the resolution, the pointer still resting
            EXPECT_NE(shownCursor(window), Qt::ForbiddenCursor);
            // Nor over another card once the pointer moves; then it rests where it was.
            EXPECT_NE(cursorAt(window, otherCard), Qt::ForbiddenCursor);
            cursorAt(window, restAt);
            const bool computerMatched = core::isMatch(state());
            form->Timer1->fire();
            EXPECT_NE(shownCursor(window), Qt::ForbiddenCursor) << "the pointer still resting";
            if (!computerMatched) {
                EXPECT_EQ(cursorAt(window, otherCard), Qt::PointingHandCursor);
                EXPECT_EQ(cursorAt(window, menuPicture), Qt::PointingHandCursor);
                EXPECT_EQ(cursorAt(window, bareBoard), Qt::ArrowCursor);
            }
        }
    }

    // Plays a whole game; the human finds a set every matchEvery-th turn, else misses.
    void playGame(int level, std::uint64_t seed, int matchEvery) {
        form->Random.seed(seed);
        start(1, 3, level);
        int humanTurns = 0;
        int guard = 0;
        // The guard ends a game that is still running after 999 turns; the gameEnded() check below
        // then fails instead of the loop hanging.
        while (!gameEnded() && ++guard < 1000) {
            ASSERT_FALSE(form->Timer1->enabled() && form->TimerComp->enabled());
            if (player() == "Computer") {
                ASSERT_NO_FATAL_FAILURE(computerTurn());
                continue;
            }
            ASSERT_EQ(player(), "Player One");
            ASSERT_TRUE(form->SpelPanel->isEnabled());
            ASSERT_FALSE(form->TimerComp->enabled());
            ++humanTurns;
            // With matchEvery 3 the human misses turns 1 and 2 and finds a set on turn 3. A miss
            // needs two faces, so with one left the human takes it on whatever turn it is.
            const bool miss = humanTurns % matchEvery != 0 && faceInPlay(faceInPlay()) != 0;
            ASSERT_NO_FATAL_FAILURE(playTurn(miss ? missSpots() : matchSpots()));
            lastByComputer = false;
            if (!gameEnded()) {
                EXPECT_EQ(player(), miss ? "Computer" : "Player One");
            }
            EXPECT_EQ(form->TimerComp->enabled(), miss);
        }
        ASSERT_TRUE(gameEnded());
        const int one = form->ScOne->caption().toInt();
        const int two = form->ScTwo->caption().toInt();
        // Sets of two on 28 spots make 14 sets at one point each, so the two scores must share out
        // all 14. The cards index 3 passed to start() does not change that.
        EXPECT_EQ(one + two, 14);
        const std::string result = one > two   ? "Winner: Player One!"
                                   : one < two ? "Winner: Computer!"
                                               : "No Winner!";
        EXPECT_EQ(form->SpelPanel->caption().toStdString(), result);
        EXPECT_EQ(player(), "");
        EXPECT_FALSE(form->TimerComp->enabled());
        EXPECT_FALSE(form->Timer1->enabled());
        EXPECT_TRUE(form->SpelPanel->isEnabled());
    }

    bool lastByComputer = false;
};

TEST_F(ComputerGameTest, GamesAtTheLowestAndHighestLevelPlayedToTheEnd) {
    ASSERT_NO_FATAL_FAILURE(playGame(0, 42, 2));
    ASSERT_NO_FATAL_FAILURE(playGame(4, 43, 3));
}

TEST_F(ComputerGameTest, TheComputersLastSetEndsTheGameWithoutAnotherTurn) {
    // The human never finds a set while two faces remain: the computer takes the rest.
    ASSERT_NO_FATAL_FAILURE(playGame(4, 7, 1000));
    // The seed is part of this test: if the human were on turn with one face left, playGame would
    // let the human take it and lastByComputer would be false.
    EXPECT_TRUE(lastByComputer);
    EXPECT_EQ(form->SpelPanel->caption(), QStringLiteral("Winner: Computer!"));
}

TEST_F(ComputerGameTest, TopLevelTurnsUpTheHigherSpotOfTheHighestRememberedPairFirst) {
    form->Random.seed(5);
    start(1, 0, 4);
    // Lay a pair on spots 3 and 17 and another on 5 and 9.
    auto layPair = [this](int a, int b) {
        // Swaps the card on b with the partner of the one on a. If the partner of 3 lies on 8,
        // spots 8 and 17 trade faces. Trading keeps two cards of each face on the board, while
        // writing the face to 17 alone would leave three of it.
        const int face = state().CardFace[a];
        for (int n = 1; n <= core::SpotCount; ++n) {
            if (n != a && state().CardFace[n] == face) {
                std::swap(state().CardFace[n], state().CardFace[b]);
                return;
            }
        }
    };
    layPair(3, 17);
    // This leaves the first pair alone: spots 3 and 17 hold both cards of their face, so the
    // partner of 5 cannot be on either.
    layPair(5, 9);
    ASSERT_EQ(state().CardFace[3], state().CardFace[17]);
    ASSERT_EQ(state().CardFace[5], state().CardFace[9]);
    // Spots 17 and 9 were seen in an earlier turn; the human now turns up 3 and 5 and misses.
    state().SeenFace[17] = state().CardFace[17];
    // A SeenFace entry holds the face seen on that spot. With the two reveals of the human turn
    // all four spots are known, so the computer has two full pairs to choose from.
    state().SeenFace[9] = state().CardFace[9];
    ASSERT_NO_FATAL_FAILURE(playTurn({3, 5}));
    ASSERT_EQ(player(), "Computer");

    form->TimerComp->fire();
    // Of the pairs {3, 17} and {5, 9} the first is taken first, as 17 is the highest spot, and
    // within it 17 comes before 3. The other pair follows in the same way below, 9 before 5.
    EXPECT_EQ(state().TurnSpots[1], 17);
    form->TimerComp->fire();
    EXPECT_EQ(state().TurnSpots[2], 3);
    form->TimerComp->fire();
    form->Timer1->fire();
    EXPECT_EQ(form->ScTwo->caption(), QStringLiteral("1"));
    EXPECT_TRUE(form->Panel[3]->isHidden());
    EXPECT_TRUE(form->Panel[17]->isHidden());
    EXPECT_TRUE(form->TimerComp->enabled()) << "the computer keeps the turn after a set";

    form->TimerComp->fire();
    EXPECT_EQ(state().TurnSpots[1], 9);
    form->TimerComp->fire();
    EXPECT_EQ(state().TurnSpots[2], 5);
}

// During the computer's turn the no-entry cursor shows wherever the pointer is on the board,
// also over the card the player clicked last, where it rests; the hand comes back after. At
// every scale: below 1 the window is drawn through the host view, whose cursor is what shows.
TEST_F(ComputerGameTest, NoEntryCursorOverTheWholeBoardDuringTheComputersTurn) {
    struct Scale {
        double factor;
        QSize screen;
    };
    for (const Scale& scale :
         {Scale{1.0, {1024, 768}}, Scale{0.9375, {1280, 720}}, Scale{0.78125, {800, 600}}}) {
        SCOPED_TRACE(scale.factor);
        if (scale.factor < 1.0) {
            ASSERT_NO_FATAL_FAILURE(buildHostedForm(scale.factor, scale.screen));
        }
        ASSERT_NO_FATAL_FAILURE(noEntryCursorDuringComputerTurns());
    }
}

// The board's MENU picture takes no click while a turn waits for its resolution or while the
// computer plays: the board is locked.
TEST_F(ComputerGameTest, MenuPictureIsLockedWhileATurnWaitsAndWhileTheComputerPlays) {
    form->Random.seed(3);
    start(1, 0, 0);
    // Clicks the picture and looks for signs of an open menu: its panels, TimerOm, a disabled New
    // or a cue. The cues are emptied first so that the sounds of earlier reveals do not count.
    auto expectMenuClosed = [this](const char* when) {
        SCOPED_TRACE(when);
        cues.clear();
        clickOn(form->Imagemenu);
        EXPECT_TRUE(form->NewPanel->isHidden());
        EXPECT_TRUE(form->PanelVal->isHidden());
        EXPECT_FALSE(form->Imagemenu->isHidden());
        EXPECT_FALSE(form->TimerOm->enabled());
        EXPECT_TRUE(form->New->enabled());
        EXPECT_TRUE(cues.calls.empty());
    };
    ASSERT_NO_FATAL_FAILURE(reveal(missSpots()));
    expectMenuClosed("the two seconds before the resolution");
    EXPECT_TRUE(form->Timer1->enabled());
    form->Timer1->fire();
    ASSERT_EQ(player(), "Computer");
    expectMenuClosed("before the computer's first card");
    // The third tick hands over to Timer1, so the last of these clicks falls in the wait for the
    // computer's resolution.
    for (int tick = 1; tick <= 3; ++tick) {
        form->TimerComp->fire();
        expectMenuClosed("during the computer's turn");
    }
    EXPECT_TRUE(form->Timer1->enabled());
    EXPECT_EQ(state().TurnSpots[1], state().CompPicks[1]);
    EXPECT_EQ(state().TurnSpots[2], state().CompPicks[2]);
}

// A card revealed in a game left through the menu takes clicks again in the next game.
TEST_F(EngineTest, StartMakesEveryDealtCardClickable) {
    for (int cards = 0; cards <= 5; ++cards) {
        SCOPED_TRACE(cards + 2);
        start(0, cards);
        const std::vector<int> set = matchSpots();
        // Stops one card short of the set, after one card of two or six of seven: the last reveal
        // would start Timer1 and lock the board, and the menu picture would then take no click.
        for (std::size_t i = 0; i + 1 < set.size(); ++i) { // a turn left unfinished
            ASSERT_NO_FATAL_FAILURE(clickSpot(set[i]));
        }
        ASSERT_FALSE(imageEnabled(set.front()));
        clickOn(form->Imagemenu);
        ASSERT_FALSE(form->NewPanel->isHidden());
        // TimerOm goes with the open menu; it is stopped so that it plays no part before Start is
        // clicked.
        form->TimerOm->setEnabled(false);
        clickOn(form->Imagestart);
        ASSERT_TRUE(form->NewPanel->isHidden());
        for (int n = 1; n <= core::boardSize(state().SetSize).SpotRange; ++n) {
            EXPECT_TRUE(imageEnabled(n)) << "spot " << n;
        }
        // The spot is reused, not the face: the new deal may have put another card there, and
        // showsItsFace looks it up in the current state.
        ASSERT_NO_FATAL_FAILURE(clickSpot(set.front()));
        EXPECT_EQ(state().TurnSpots[1], set.front());
        EXPECT_TRUE(showsItsFace(set.front()));
    }
}

// A high-score list opened from the menu and left open is closed by Start; it would cover the
// middle of the board.
TEST_F(EngineTest, StartClosesAHighScoreListLeftOpen) {
    openMenuQuietly();
    clickOn(form->Imagehigh);
    ASSERT_TRUE(form->HighPanel->isVisible());
    // The list is still open at this click, so Start itself has to close it.
    clickOn(form->Imagestart);
    EXPECT_TRUE(form->NewPanel->isHidden());
    EXPECT_TRUE(form->HighPanel->isHidden());
    const std::vector<int> pair = matchSpots();
    ASSERT_NO_FATAL_FAILURE(clickSpot(pair[0])); // the middle of the board takes clicks
    EXPECT_EQ(state().TurnSpots[1], pair[0]);
}

// The fixture's box closer also takes a box drawn inside the full-screen window, as the game
// shows its boxes on Wayland: such a box is no modal window of its own.
TEST_F(EngineTest, TheBoxCloserAcceptsABoxDrawnInsideTheFullScreenWindow) {
    const testing_support::BoxesInsideFullScreenWindow inside(form.get());
    testing_support::BoxCloser closer;
    // Should the closer miss the box, it is closed once the closer has had its many chances,
    // so that the test ends.
    bool missed = false;
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [&missed] {
        if (auto* box = qobject_cast<QMessageBox*>(ui::openBox())) {
            missed = true;
            box->done(0);
        }
    });
    fallback.start(2000);
    ui::showError(QStringLiteral("Cannot open file snd.sdl"));
    EXPECT_FALSE(missed) << "the closer missed the box";
    EXPECT_EQ(closer.texts(), QStringList{QStringLiteral("Cannot open file snd.sdl.")});
    EXPECT_EQ(ui::openBox(), nullptr);
}

} // namespace
