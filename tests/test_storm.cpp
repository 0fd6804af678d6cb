// SPDX-License-Identifier: GPL-3.0-or-later
// An input storm on the real window: seeded random clicks through the window's hit-testing over
// the board, the menu strip and the high-score panel, keys in the name box, timer ticks and menu
// round trips, through games of every type and set size. After every event the invariants of
// the game state hold. TESKRA_STORM_EVENTS and TESKRA_STORM_SEED set a longer or another run.
#include "FormFixture.h"

#include "core/GameState.h"
#include "ui/Handler.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using testing_support::clickOn;
using testing_support::FormTest;

class StormTest : public FormTest {
  protected:
    std::mt19937 random{20261221};
    long checks = 0;
    bool started = false; // the invariants hold from the first Start on

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    core::GameState& state() { return form->GameState; }

    // A click anywhere within a widget's rectangle, except on the QUIT picture (which would end
    // the storm with the window).
    void clickSomewhereOn(QWidget* area) {
        for (;;) {
            const QPoint at(below(area->width()), below(area->height()));
            const QPoint inWindow = area->mapTo(form.get(), at);
            QWidget* hit = form->childAt(inWindow);
            if (hit == form->Imagequit) {
                continue;
            }
            clickOn(area, at);
            return;
        }
    }

    // A click on a card in play that is face down, preferring one of the face already turned
    // in this turn, so that sets are found and games come to their end.
    void clickACard() {
        std::vector<int> candidates;
        const int first = state().TurnSpots[1];
        for (int n = 1; n <= core::SpotCount; ++n) {
            if (!form->Panel[n]->isVisible() || !form->Image[n]->isEnabledTo(form->Panel[n])) {
                continue;
            }
            if (first != 0 && state().CardFace[n] != state().CardFace[first] && below(16) != 0) {
                continue;
            }
            candidates.push_back(n);
        }
        if (candidates.empty()) {
            return;
        }
        const int spot = candidates[static_cast<std::size_t>(below(static_cast<int>(candidates.size())))];
        if (const auto at = visiblePoint(spot)) {
            clickOn(form->Image[spot], *at);
        }
    }

    // The menu's choices clicked on the strip, then START.
    void startFromTheMenu(int gameItem, int setSize) {
        if (form->Imagemenu->isVisible()) {
            clickOn(form->Imagemenu);
        }
        if (!form->PanelVal->isVisible()) {
            return; // the name entry holds the board
        }
        ui::Picture* game[] = {form->ImageOnePlayerTom, form->Imageplayercomputertom,
                               form->Imageplayerplayertom};
        clickOn(game[gameItem]);
        if (form->Imagectom[setSize]->isVisible()) {
            clickOn(form->Imagectom[setSize]);
        }
        clickOn(form->Imagestart);
        started = true;
    }

    void fire(ui::Timer* timer) {
        if (timer->enabled()) {
            ui::runHandler([timer] { timer->fire(); });
        }
    }

    void oneEvent(int gameItem, int setSize) {
        switch (below(20)) {
        case 0:
        case 1:
            clickSomewhereOn(form->SpelPanel);
            break;
        case 3:
            clickSomewhereOn(form->PanelVal);
            break;
        case 4:
            if (form->HighPanel->isVisible()) {
                clickSomewhereOn(form->HighPanel);
            }
            break;
        case 5:
        case 6:
            if (form->nameEntryOpen()) {
                const int key = below(12);
                if (key == 0) {
                    QTest::keyClick(form->Hightext, Qt::Key_Return,
                                    below(2) ? Qt::ShiftModifier : Qt::NoModifier);
                } else if (key == 1) {
                    QTest::keyClick(form->Hightext, Qt::Key_Backspace);
                } else {
                    QTest::keyClick(form->Hightext, static_cast<char>('a' + below(26)));
                }
            }
            break;
        case 7:
            if (below(10) == 0) {
                startFromTheMenu(gameItem, setSize); // a round trip through the menu
            }
            break;
        case 2:
        case 8:
        case 9:
            fire(form->Timer1);
            break;
        case 11:
        case 12:
            fire(form->TimerComp);
            break;
        case 13:
            fire(form->Timer3);
            break;
        default:
            clickACard();
            break;
        }
        QApplication::processEvents();
    }

    // The invariants of the game state while a game is in progress (and after its end, when
    // all fields keep their values), that is from Start until the menu opens again: the menu's
    // choices may change the set size for the next game.
    void checkInvariants(const std::string& where) {
        if (!started || form->PanelVal->isVisible()) {
            return;
        }
        ++checks;
        SCOPED_TRACE(where);
        const core::GameState& s = state();
        const core::BoardSize board = core::boardSize(s.SetSize);
        ASSERT_GT(board.FaceCount, 0) << "set size " << s.SetSize;
        std::vector<int> perFace(static_cast<std::size_t>(board.FaceCount + 1), 0);
        int removed = 0;
        for (int n = 1; n <= core::SpotCount; ++n) {
            const int face = s.CardFace[n];
            if (n > board.SpotRange) {
                ASSERT_EQ(face, 0) << "spot " << n;
                ASSERT_EQ(s.OnBoard[n], 1) << "spot " << n;
                ASSERT_TRUE(form->Panel[n]->isHidden()) << "spot " << n;
                continue;
            }
            ASSERT_TRUE(face >= 1 && face <= board.FaceCount) << "spot " << n;
            ++perFace[static_cast<std::size_t>(face)];
            ASSERT_EQ(form->Panel[n]->isHidden(), s.OnBoard[n] == 0) << "spot " << n;
            removed += s.OnBoard[n] == 0 ? 1 : 0;
            ASSERT_TRUE(s.SeenFace[n] == 0 || s.SeenFace[n] == face) << "spot " << n;
        }
        for (int f = 1; f <= board.FaceCount; ++f) {
            ASSERT_EQ(perFace[static_cast<std::size_t>(f)], s.SetSize) << "face " << f;
        }
        ASSERT_EQ(s.SetsFound * s.SetSize, removed);

        int turned = 0;
        while (turned < s.SetSize && s.TurnSpots[turned + 1] != 0) {
            const int spot = s.TurnSpots[turned + 1];
            ASSERT_FALSE(form->Image[spot]->isEnabledTo(form->Panel[spot])) << "turned spot " << spot;
            ASSERT_EQ(form->Panel[spot]->bevelInner(), ui::Bevel::Lowered) << "turned spot " << spot;
            ++turned;
        }
        for (int k = turned + 1; k <= s.SetSize; ++k) {
            ASSERT_EQ(s.TurnSpots[k], 0) << "turn position " << k;
        }
        int faceUp = 0;
        for (int n = 1; n <= board.SpotRange; ++n) {
            faceUp += s.OnBoard[n] == 1 && form->Panel[n]->bevelInner() == ui::Bevel::Lowered ? 1 : 0;
        }
        ASSERT_LE(faceUp, s.SetSize);
        ASSERT_EQ(faceUp, turned);
        if (s.GameType == core::GameType::AgainstComputer) {
            ASSERT_EQ(s.SetSize, 2);
        }
        if (form->Player->caption() == QStringLiteral("Computer")) {
            ASSERT_FALSE(form->SpelPanel->isEnabled()) << "the board is open during the computer's turn";
        }
    }
};

} // namespace

TEST_F(StormTest, RandomInputKeepsTheGameStateWhole) {
    const long events = qEnvironmentVariableIntValue("TESKRA_STORM_EVENTS") > 0
                            ? qEnvironmentVariableIntValue("TESKRA_STORM_EVENTS")
                            : 2600;
    if (qEnvironmentVariableIntValue("TESKRA_STORM_SEED") > 0) {
        random.seed(static_cast<unsigned>(qEnvironmentVariableIntValue("TESKRA_STORM_SEED")));
    }
    testing_support::BoxCloser closer;
    openMenuQuietly();
    // The same storm on every run, however fast the build: the deals come from one seed, and
    // the turn timers tick only when the storm fires them, never by the clock.
    form->Random.seed(random());
    for (ui::Timer* timer : {form->Timer1, form->TimerComp, form->TimerOm}) {
        timer->holdTicks(true);
    }

    // Every game type with every set size it allows, round and round.
    std::vector<std::pair<int, int>> games;
    for (int setSize = 2; setSize <= core::MaxSetSize; ++setSize) {
        games.emplace_back(0, setSize);
        games.emplace_back(2, setSize);
    }
    games.emplace_back(1, 2);
    int gamesStarted = 0;
    int gamesFinished = 0;
    long event = 0;
    while (event < events && !HasFatalFailure()) {
        const auto [gameItem, setSize] = games[static_cast<std::size_t>(gamesStarted) % games.size()];
        startFromTheMenu(gameItem, setSize);
        ++gamesStarted;
        checkInvariants("start");
        // One game: until it ends, or a round trip through the menu left it.
        const int perGame = static_cast<int>(events / static_cast<long>(games.size()));
        for (int i = 0; i < perGame && event < events && !HasFatalFailure(); ++i, ++event) {
            oneEvent(gameItem, setSize);
            checkInvariants("event " + std::to_string(event));
            if (state().SetsFound == core::boardSize(state().SetSize).FaceCount) {
                ++gamesFinished;
                // The name entry, if the result qualified, is filed with a name.
                if (form->nameEntryOpen()) {
                    QTest::keyClicks(form->Hightext, QStringLiteral("storm"));
                    QTest::keyClick(form->Hightext, Qt::Key_Return);
                }
                break;
            }
        }
    }
    EXPECT_TRUE(closer.boxes.empty()) << closer.texts().join(QLatin1Char('\n')).toStdString();
    std::printf("storm: %ld events, %ld invariant checks, %d games started, %d finished\n", event, checks,
                gamesStarted, gamesFinished);
    EXPECT_GT(gamesFinished, 0);
}
