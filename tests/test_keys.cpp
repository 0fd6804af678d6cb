// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard: keys pressed on the window move the focus over the menu strip and the board,
// choose and turn through the handlers a click reaches, under the same locks, and the focus
// ring shows only once a key has been pressed.
#include "Contrast.h"
#include "FormFixture.h"

#include "app/KeyFocus.h"
#include "core/Navigation.h"
#include "core/Turn.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using testing_support::clickOn;
using testing_support::FormTest;

namespace {

// A key as the window system delivers it to the window.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
const Key Left{Qt::Key_Left}, Right{Qt::Key_Right}, Up{Qt::Key_Up}, Down{Qt::Key_Down}, Tab{Qt::Key_Tab},
    BackTab{Qt::Key_Backtab, Qt::ShiftModifier}, Space{Qt::Key_Space}, Return{Qt::Key_Return},
    Escape{Qt::Key_Escape}, Home{Qt::Key_Home}, End{Qt::Key_End};

// The board's keys and the moves they make.
struct BoardMove {
    Key key;
    core::Move move;
};
const std::vector<BoardMove> arrowMoves = {
    {Left, core::Move::Left}, {Right, core::Move::Right}, {Up, core::Move::Up}, {Down, core::Move::Down}};
const std::vector<BoardMove> boardMoves = {{Left, core::Move::Left},  {Right, core::Move::Right},
                                           {Up, core::Move::Up},      {Down, core::Move::Down},
                                           {Home, core::Move::First}, {End, core::Move::Last},
                                           {Tab, core::Move::Next},   {BackTab, core::Move::Previous}};

// How each card is reached from the card at `from` with the moves given, on the fewest keys:
// spot -> (the spot before it, the key pressed there); `from` itself is in it with spot 0.
std::map<int, std::pair<int, Key>> reachedBy(const std::vector<core::SpotCentre>& cards, int from,
                                             const std::vector<BoardMove>& moves) {
    std::map<int, std::pair<int, Key>> cameFrom = {{from, {0, Home}}};
    std::vector<int> queue = {from};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        for (const auto& [k, move] : moves) {
            const int to = core::moveFocus(cards, queue[i], move);
            if (cameFrom.count(to) == 0) {
                cameFrom[to] = {queue[i], k};
                queue.push_back(to);
            }
        }
    }
    return cameFrom;
}

// Counts the mouse events that reach any widget: the keyboard games must see none.
class MouseCount : public QObject {
  public:
    MouseCount() { qApp->installEventFilter(this); }
    ~MouseCount() override { qApp->removeEventFilter(this); }
    int events = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            events += watched->isWidgetType() ? 1 : 0;
            break;
        default:
            break;
        }
        return false;
    }
};

class KeysTest : public FormTest {
  protected:
    void press(const Key& k) {
        QTest::keyClick(testing_support::shownWindow(form.get())->windowHandle(), k.key, k.modifiers);
        QApplication::processEvents();
    }
    void press(std::initializer_list<Key> keys) {
        for (const Key& k : keys) {
            press(k);
        }
    }

    app::KeyFocus& keys() { return *form->keyFocus; }
    std::string focused() {
        QWidget* item = keys().focusedItem();
        return item != nullptr ? item->objectName().toStdString() : "none";
    }

    // Everything the strip's choices leave: the pictures shown on it, the holders, the
    // choices recorded, the sounds.
    std::string stripState() {
        std::string s;
        for (QObject* child : form->PanelVal->children()) {
            if (auto* w = qobject_cast<QWidget*>(child); w != nullptr && !w->isHidden()) {
                s += w->objectName().toStdString() + " ";
            }
        }
        s += "| game " + std::to_string(form->RaGrGame->itemIndex()) + " cards " +
             std::to_string(form->RaGrCards->itemIndex()) + " level " +
             std::to_string(form->RaGrLevel->itemIndex()) + " music " +
             std::to_string(form->RaGrMusic->itemIndex()) + " | choice " +
             std::to_string(static_cast<int>(form->GameState.GameChoice)) + " " +
             std::to_string(form->GameState.CardsChoice) + " | menu " +
             (form->NewPanel->isHidden() ? "closed" : "open") + " list " +
             (form->HighPanel->isHidden() ? "hidden" : "shown") + " |";
        for (const std::string& call : cues.calls) {
            s += " " + call;
        }
        return s;
    }

    // Picks the choices the menu would hold and performs Start.
    void start(int gameIndex, int cardsIndex, int levelIndex = 0) {
        form->RaGrGame->setItemIndex(gameIndex);
        form->RaGrCards->setItemIndex(cardsIndex);
        form->RaGrLevel->setItemIndex(levelIndex);
        form->OKClick();
        QApplication::processEvents();
        cues.clear();
    }

    std::vector<core::SpotCentre> cardsInPlay() {
        std::vector<core::SpotCentre> cards;
        for (int n = 1; n <= core::SpotCount; ++n) {
            if (!form->Panel[n]->isHidden()) {
                const QRectF r = form->Panel[n]->geometry();
                cards.push_back({n, r.center().x(), r.center().y()});
            }
        }
        return cards;
    }

    // The keys that take the focus from its card to the spot, found over the nearest-card rule
    // on the cards in play (the arrows, Home and End) and the cards' order (Tab, Shift+Tab),
    // then pressed one by one; each must land where the rule says.
    void goTo(int spot) {
        const std::vector<core::SpotCentre> cards = cardsInPlay();
        const int from = keys().focusedSpot();
        ASSERT_NE(from, 0) << "no card has the focus";
        const auto cameFrom = reachedBy(cards, from, boardMoves);
        ASSERT_EQ(cameFrom.count(spot), 1u) << "spot " << spot << " cannot be reached by keys";
        std::vector<std::pair<Key, int>> path;
        for (int at = spot; at != from; at = cameFrom.at(at).first) {
            path.insert(path.begin(), {cameFrom.at(at).second, at});
        }
        for (const auto& [k, expected] : path) {
            press(k);
            ASSERT_EQ(keys().focusedSpot(), expected) << "key " << k.key;
        }
    }

    // The window as it shows, with the animated pictures (the banner, the slideshow's static)
    // blacked out: they move on with the clock between two grabs.
    QImage stillGrab() {
        QImage image = form->grab().toImage();
        QPainter p(&image);
        for (QWidget* moving :
             {static_cast<QWidget*>(form->imageanim), static_cast<QWidget*>(form->Panelmove1),
              static_cast<QWidget*>(form->Panelfakta)}) {
            p.fillRect(QRect(moving->mapTo(form.get(), QPoint(0, 0)), moving->size()), Qt::black);
        }
        return image;
    }

    // One human turn of a full set by keys: the first face still on the board, or (miss) a set
    // whose last card is of the next face.
    void humanTurnByKeys(bool miss) {
        const std::vector<int> spots = miss ? missSpots() : matchSpots();
        ASSERT_FALSE(spots.empty()) << "no card left";
        ASSERT_TRUE(form->SpelPanel->isEnabled());
        ASSERT_NO_FATAL_FAILURE(turnByKeys(spots));
        ASSERT_TRUE(form->Timer1->enabled()) << "the turn is not complete";
        form->Timer1->fire();
        QApplication::processEvents();
    }

    // The computer's turns, as its timers run them, until the human holds the turn or the game
    // is over.
    void computerTurns() {
        for (int ticks = 0; form->TimerComp->enabled() && ticks < 1000; ++ticks) {
            form->TimerComp->fire();
            if (form->Timer1->enabled()) {
                form->Timer1->fire();
            }
        }
        QApplication::processEvents();
    }

    // Plays the game under way to its end: the human's turns by keys (the first of them a miss
    // when `missFirst`), the computer's as its timers run them, counted in `computerPlayed`.
    void playToTheEnd(bool missFirst = false, int* computerPlayed = nullptr) {
        bool miss = missFirst;
        for (int turns = 0; !core::gameOver(form->GameState) && turns < 200; ++turns) {
            if (form->TimerComp->enabled()) {
                computerTurns();
                if (computerPlayed != nullptr) {
                    ++*computerPlayed;
                }
            } else {
                ASSERT_NO_FATAL_FAILURE(humanTurnByKeys(miss));
                miss = false;
            }
        }
        ASSERT_TRUE(core::gameOver(form->GameState)) << "the game did not end in 200 turns";
    }

    void type(const char* text) {
        for (const char* c = text; *c != 0; ++c) {
            QTest::keyClick(testing_support::shownWindow(form.get())->windowHandle(), *c);
        }
        QApplication::processEvents();
    }

    // Turns the cards by keys: to each card, then Space.
    void turnByKeys(const std::vector<int>& spots) {
        for (const int spot : spots) {
            ASSERT_NO_FATAL_FAILURE(goTo(spot));
            press(Space);
        }
    }
};

TEST_F(KeysTest, StripFocusWalksTheRowsSkipsHiddenEntriesAndChangesNothing) {
    openMenuQuietly();
    const std::string before = stripState();
    struct Step {
        Key key;
        const char* focus;
    };
    const Step walk[] = {
        {Left, "ImageOnePlayerTom"}, // the row's first entry: nothing further left
        {Right, "Imageplayercomputertom"},
        {Right, "Imageplayerplayertom"},
        {Right, "Imageplayerplayertom"},
        {Tab, "imagec2tom"},  // a row is entered at its chosen entry
        {Left, "imagec2tom"}, // digit 1 is hidden in card mode
        {Right, "Imagec3tom"},
        {Right, "Imagec4tom"},
        {Right, "Imagec5tom"},
        {Right, "Imagec6tom"},
        {Right, "Imagec7tom"},
        {Right, "Imagec7tom"},
        {Tab, "ImageOnMusictom"},
        {Right, "ImageOffMusicTom"},
        {Tab, "Imagestart"},
        {Left, "Imagestart"},
        {Tab, "Imagehigh"},
        {Tab, "Imagequit"},
        {Tab, "ImageOnePlayerTom"}, // round to the first row, at its chosen entry
        {BackTab, "Imagequit"},
        {BackTab, "Imagehigh"},
        {BackTab, "Imagestart"},
        {BackTab, "ImageOnMusictom"},
        {BackTab, "imagec2tom"},
    };
    for (const Step& step : walk) {
        press(step.key);
        EXPECT_EQ(focused(), step.focus) << "after key " << step.key.key << " towards " << step.focus;
    }
    EXPECT_EQ(stripState(), before) << "moving the focus chose something or made a sound";
}

TEST_F(KeysTest, AFocusedEntryThatTheModeHidesGivesWayToTheLitDigit) {
    openMenuQuietly();
    press({Tab, Right, Right, Right, Right, Right}); // digit 7
    ASSERT_EQ(focused(), "Imagec7tom");
    clickOn(form->Imageplayercomputertom); // the mouse changes the mode: 6 and 7 go
    EXPECT_EQ(focused(), "Imagec1tom");
    press(Right);
    EXPECT_EQ(focused(), "imagec2tom");
    press({Right, Right, Right, Right});
    EXPECT_EQ(focused(), "Imagec5tom") << "digits 6 and 7 are skipped in level mode";
}

TEST_F(KeysTest, ChoosingByKeyDoesWhatTheClickOnTheEntryDoes) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        std::vector<const char*> clicks; // the strip's pictures clicked instead
        const char* focus;
    };
    const Case cases[] = {
        {"player/computer", {Right, Space}, {"Imageplayercomputertom"}, "Imageplayercomputertom"},
        {"the chosen type again: its lit picture takes the click",
         {Space},
         {"ImageOnePlayerTom"},
         "ImageOnePlayerTom"},
        {"level 5, with Return",
         {Right, Return, Tab, Right, Right, Right, Right, Right, Right, Return},
         {"Imageplayercomputertom", "Imagec5tom"},
         "Imagec5tom"},
        {"player/player, sets of 4",
         {Right, Right, Space, Tab, Right, Right, Space},
         {"Imageplayerplayertom", "Imagec4tom"},
         "Imagec4tom"},
        {"the lit ON turns the music off", {Tab, Tab, Space}, {"ImageOnMusic"}, "ImageOnMusictom"},
        {"OFF, then ON again",
         {Tab, Tab, Right, Space, Left, Space},
         {"ImageOffMusicTom", "ImageOnMusictom"},
         "ImageOnMusictom"},
        {"HIGH-SCORE shows the list", {BackTab, BackTab, Space}, {"Imagehigh"}, "Imagehigh"},
        {"START: the focus goes to the first card", {Tab, Tab, Tab, Return}, {"Imagestart"}, "Panel1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buildForm();
        openMenuQuietly();
        for (const Key& k : c.keys) {
            press(k);
        }
        EXPECT_EQ(focused(), c.focus);
        const std::string byKeys = stripState();

        buildForm();
        openMenuQuietly();
        for (const char* name : c.clicks) {
            // The middle of the click area (or of the command's picture), where the key clicks.
            auto* area = form->PanelVal->findChild<ui::Picture*>(QString::fromLatin1(name));
            ASSERT_NE(area, nullptr) << name;
            clickOn(form->PanelVal, area->geometry().center());
        }
        EXPECT_EQ(byKeys, stripState());
    }
}

TEST_F(KeysTest, BoardArrowsGoToTheNearestCardThatWayHomeAndEndToTheFirstAndLast) {
    openMenuQuietly();
    start(0, 0); // sets of two: spots 1 to 20
    EXPECT_EQ(keys().focusedSpot(), 1) << "a new game starts on its first card";
    press(End);
    EXPECT_EQ(keys().focusedSpot(), cardsInPlay().back().spot);
    press(Home);
    EXPECT_EQ(keys().focusedSpot(), 1);
    // On the layout: 12 lies just above 6 and 7 just below it; to its right 18 (160 along, 32
    // across) beats 13 (112 along but 64 across); left of 1, 16 lies level with it, while 14,
    // nearer, lies further down than across.
    struct Case {
        int from;
        Key key;
        int to;
    };
    for (const Case& c : {Case{6, Up, 12}, Case{6, Down, 7}, Case{6, Right, 18}, Case{1, Left, 16}}) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " key " + std::to_string(c.key.key));
        ASSERT_NO_FATAL_FAILURE(goTo(c.from));
        press(c.key);
        EXPECT_EQ(keys().focusedSpot(), c.to);
    }
    EXPECT_TRUE(cues.calls.empty()) << "moving the focus made a sound";
    for (int n = 1; n <= core::SpotCount; ++n) {
        EXPECT_EQ(form->Panel[n]->bevelInner(), ui::Bevel::None) << "moving the focus turned spot " << n;
    }
}

TEST_F(KeysTest, EveryCardInPlayIsReachedByTheArrowsAloneForEverySetSize) {
    openMenuQuietly();
    for (int cards = 0; cards <= 5; ++cards) {
        SCOPED_TRACE("set size " + std::to_string(cards + 2));
        start(0, cards);
        const std::vector<core::SpotCentre> inPlay = cardsInPlay();
        const auto reached = reachedBy(inPlay, inPlay.front().spot, arrowMoves);
        EXPECT_EQ(reached.size(), inPlay.size());
    }
}

// A board thinned to seven cards where card 18 lies diagonally from each of the others: no
// arrow from any of them lands on it, and Tab / Shift+Tab walk the cards by number, round.
TEST_F(KeysTest, TabWalksTheCardsByNumberAndReachesTheOneTheArrowsPassBy) {
    openMenuQuietly();
    start(0, 0);
    const std::set<int> left = {3, 4, 8, 10, 15, 18, 22};
    for (int n = 1; n <= core::SpotCount; ++n) {
        if (left.count(n) == 0) {
            form->GameState.OnBoard[n] = 0;
            form->Panel[n]->hide();
        }
    }
    const std::vector<core::SpotCentre> inPlay = cardsInPlay();
    ASSERT_EQ(inPlay.size(), left.size());
    for (const core::SpotCentre& from : inPlay) {
        for (const core::Direction d : {core::Direction::Left, core::Direction::Right,
                                        core::Direction::Up, core::Direction::Down}) {
            EXPECT_NE(core::nearestInDirection(inPlay, from, d), 18) << "from " << from.spot;
        }
    }

    press(Home);
    ASSERT_EQ(keys().focusedSpot(), 3);
    std::vector<int> walked;
    for (std::size_t i = 0; i < left.size(); ++i) {
        press(Tab);
        walked.push_back(keys().focusedSpot());
    }
    EXPECT_EQ(walked, (std::vector<int>{4, 8, 10, 15, 18, 22, 3}));
    walked.clear();
    for (std::size_t i = 0; i < left.size(); ++i) {
        press(BackTab);
        walked.push_back(keys().focusedSpot());
    }
    EXPECT_EQ(walked, (std::vector<int>{22, 18, 15, 10, 8, 4, 3}));
    EXPECT_TRUE(cues.calls.empty()) << "moving the focus made a sound";
}

TEST_F(KeysTest, SpaceOrReturnTurnsTheFocusedCardAndALockedBoardTakesNoCardKey) {
    openMenuQuietly();
    start(0, 0);
    const std::vector<int> pair = spotsOf(1);
    ASSERT_EQ(pair.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(turnByKeys({pair[0]}));
    EXPECT_EQ(cues.calls, std::vector<std::string>{"Replay 3"});
    EXPECT_EQ(form->Panel[pair[0]]->bevelInner(), ui::Bevel::Lowered);
    EXPECT_EQ(form->GameState.TurnSpots[1], pair[0]);
    press(Space); // the card is face up: its click reaches nothing
    EXPECT_EQ(cues.calls, std::vector<std::string>{"Replay 3"});
    EXPECT_EQ(form->GameState.TurnSpots[2], 0);

    ASSERT_NO_FATAL_FAILURE(goTo(pair[1]));
    press(Return);
    EXPECT_EQ(form->GameState.TurnSpots[2], pair[1]);
    ASSERT_FALSE(form->SpelPanel->isEnabled()) << "a complete turn locks the board";
    ASSERT_TRUE(form->Timer1->enabled());

    cues.clear();
    const int held = keys().focusedSpot();
    press({Left, Right, Up, Down, Home, End, Tab, BackTab, Space, Return, Escape});
    EXPECT_EQ(keys().focusedSpot(), held);
    EXPECT_TRUE(cues.calls.empty());
    EXPECT_TRUE(form->NewPanel->isHidden()) << "MENU's key opened the menu while the turn waits";
    EXPECT_EQ(form->GameState.TurnSpots[3], 0);

    // The set leaves: the focus goes to the card still in play nearest to where it was.
    QSignalSpy moved(&keys(), &app::KeyFocus::focusChanged);
    const QPointF was = QRectF(form->Panel[held]->geometry()).center();
    form->Timer1->fire();
    QApplication::processEvents();
    ASSERT_TRUE(form->Panel[pair[0]]->isHidden() && form->Panel[pair[1]]->isHidden());
    const int expected = core::nearestTo(cardsInPlay(), was.x(), was.y());
    EXPECT_EQ(keys().focusedSpot(), expected);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).value<QWidget*>(), form->Panel[expected]);
}

TEST_F(KeysTest, EscapeOnTheBoardIsTheClickOnMenu) {
    std::string byClick;
    for (const bool byKey : {false, true}) {
        buildForm();
        openMenuQuietly();
        start(0, 1);
        if (byKey) {
            press(Escape);
        } else {
            clickOn(form->Imagemenu);
        }
        std::string s = form->NewPanel->isHidden() ? "menu closed" : "menu open";
        for (const std::string& call : cues.calls) {
            s += " " + call;
        }
        if (!byKey) {
            byClick = s;
        } else {
            EXPECT_EQ(s, byClick);
        }
    }
    EXPECT_EQ(byClick.rfind("menu open", 0), 0u);
}

TEST_F(KeysTest, NoKeyReachesTheBoardOrMenuDuringTheComputersTurn) {
    openMenuQuietly();
    start(1, 0);
    const std::vector<int> first = spotsOf(1), second = spotsOf(2);
    ASSERT_NO_FATAL_FAILURE(turnByKeys({first[0], second[0]}));
    form->Timer1->fire(); // a miss: the computer's turn
    QApplication::processEvents();
    ASSERT_TRUE(form->TimerComp->enabled());
    ASSERT_FALSE(form->SpelPanel->isEnabled());
    cues.clear();
    const int held = keys().focusedSpot();
    press({Right, Down, Space, Return, Escape, Home});
    EXPECT_EQ(keys().focusedSpot(), held);
    EXPECT_TRUE(cues.calls.empty());
    EXPECT_EQ(form->GameState.TurnSpots[1], 0) << "a key turned a card in the computer's turn";
    EXPECT_TRUE(form->NewPanel->isHidden());
}

TEST_F(KeysTest, ReturnAndEscapeStandForOkWhileTheListIsShownOnTheMenu) {
    openMenuQuietly();
    press({BackTab, BackTab}); // HIGH-SCORE
    for (const Key& ok : {Escape, Return}) {
        SCOPED_TRACE(ok.key);
        ASSERT_EQ(focused(), "Imagehigh");
        press(Space);
        ASSERT_FALSE(form->HighPanel->isHidden());
        cues.clear();
        press(ok);
        EXPECT_TRUE(form->HighPanel->isHidden());
        EXPECT_EQ(cues.calls, std::vector<std::string>{"Play 9"});
    }
    press(Escape); // the list is not shown: Escape on the menu does nothing
    EXPECT_TRUE(form->HighPanel->isHidden());
    EXPECT_FALSE(form->NewPanel->isHidden());
}

TEST_F(KeysTest, TheRingShowsFromTheFirstKeyAndAMouseClickLeavesEveryPixelAsBefore) {
    openMenuQuietly();
    struct Screen {
        const char* what;
        std::function<void()> open;
        Key key;
        QWidget* clickTarget; // a click there does nothing but hide the ring
    };
    const Screen screens[] = {
        {"menu strip", [] {}, Tab, form->StorBild1},
        {"board", [this] { start(0, 0); }, Right, form->Bakgrund2},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.what);
        screen.open();
        if (auto* ring = form->findChild<QWidget*>(QStringLiteral("FocusRing")); ring != nullptr) {
            ASSERT_FALSE(ring->isVisible());
        } else {
            ASSERT_STREQ(screen.what, "menu strip") << "the ring is made at the first key";
        }
        const QImage before = stillGrab();
        press(screen.key);
        ASSERT_TRUE(keys().ringShown());
        auto* ring = form->findChild<QWidget*>(QStringLiteral("FocusRing"));
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->isVisible());
        const int across = keys().screen() == app::KeyFocus::Screen::Strip ? 3 : 4;
        EXPECT_EQ(ring->geometry(), keys().focusedRect().adjusted(-across, -4, across, 4));
        EXPECT_NE(stillGrab(), before) << "no ring drawn";
        // A click where nothing answers it: on the menu's picture or the map, clear of cards.
        QPoint at;
        for (int y = 5; y < screen.clickTarget->height() && at.isNull(); y += 7) {
            for (int x = 5; x < screen.clickTarget->width() && at.isNull(); x += 7) {
                if (testing_support::widgetAt(form.get(),
                                              screen.clickTarget->mapTo(form.get(), QPoint(x, y))) ==
                    screen.clickTarget) {
                    at = QPoint(x, y);
                }
            }
        }
        ASSERT_FALSE(at.isNull());
        clickOn(screen.clickTarget, at);
        EXPECT_FALSE(keys().ringShown());
        EXPECT_FALSE(ring->isVisible());
        EXPECT_EQ(stillGrab(), before) << "the window differs once the ring is hidden";
    }
}

// Pixel for pixel, and drawn shrunk through the host view as on an 800 x 600 screen.
class WholeKeyboardGames : public KeysTest, public ::testing::WithParamInterface<double> {
  protected:
    void SetUp() override {
        if (GetParam() < 1.0) {
            buildHostedForm(GetParam(), QSize(800, 600));
        } else {
            buildForm();
        }
    }
};

INSTANTIATE_TEST_SUITE_P(AtScale, WholeKeyboardGames, ::testing::Values(1.0, 0.78125));

TEST_P(WholeKeyboardGames, OfEveryTypeByKeysAloneWithoutAMouseEvent) {
    MouseCount mouse;
    openMenuQuietly();

    // One player, sets of three, to the name entry and the saved file.
    press({Tab, Right, Space, Tab, Tab, Return});
    ASSERT_TRUE(form->NewPanel->isHidden()) << "START did not start";
    ASSERT_EQ(form->GameState.GameType, core::GameType::OnePlayer);
    ASSERT_EQ(form->GameState.SetSize, 3);
    ASSERT_NO_FATAL_FAILURE(humanTurnByKeys(true));
    EXPECT_EQ(form->Errors->caption(), QStringLiteral("1"));
    ASSERT_NO_FATAL_FAILURE(playToTheEnd());
    ASSERT_TRUE(form->nameEntryOpen());
    press(Escape); // MENU's key does nothing while the name is entered
    ASSERT_TRUE(form->nameEntryOpen());
    EXPECT_TRUE(form->NewPanel->isHidden());
    type("Kay");
    press(Return);
    EXPECT_FALSE(form->nameEntryOpen());
    const std::string saved = testing_support::readBytes(workDir->file(core::HighScoreFileName));
    EXPECT_EQ(saved.rfind("3\r\n1\r\n", 0), 0u) << "rank 1 is not the game's (3 cards, 1 wrong move)";
    EXPECT_NE(saved.find("Kay\r\n"), std::string::npos);
    ASSERT_FALSE(form->NewPanel->isHidden()) << "the menu did not open";
    ASSERT_FALSE(form->HighPanel->isHidden()) << "the new list is not shown";
    press(Return); // OK
    EXPECT_TRUE(form->HighPanel->isHidden());

    // Player against player, sets of two, left through MENU at the end.
    press({BackTab, BackTab, BackTab}); // from START to the game row
    press({Right, Right, Space, Tab, Tab, Tab, Return});
    ASSERT_EQ(form->GameState.GameType, core::GameType::TwoPlayers);
    ASSERT_EQ(form->GameState.SetSize, 2);
    ASSERT_NO_FATAL_FAILURE(humanTurnByKeys(true));
    EXPECT_EQ(form->Player->caption(), QStringLiteral("Player Two"));
    ASSERT_NO_FATAL_FAILURE(playToTheEnd());
    EXPECT_EQ(form->SpelPanel->caption().toStdString(),
              core::resultText(core::GameType::TwoPlayers, form->Scoreboard));
    press(Escape);
    ASSERT_FALSE(form->NewPanel->isHidden()) << "MENU's key did not open the menu";

    // Against the computer at level 5.
    press({BackTab, BackTab, BackTab, Left, Space, Tab, Right, Right, Right, Right, Space, Tab, Tab, Return});
    ASSERT_EQ(form->GameState.GameType, core::GameType::AgainstComputer);
    ASSERT_EQ(form->RaGrLevel->itemIndex(), 4);
    int computerPlayed = 0;
    ASSERT_NO_FATAL_FAILURE(playToTheEnd(true, &computerPlayed)); // one miss hands the computer a turn
    ASSERT_TRUE(core::gameOver(form->GameState));
    EXPECT_GT(computerPlayed, 0) << "the computer never played";
    EXPECT_EQ(form->SpelPanel->caption().toStdString(),
              core::resultText(core::GameType::AgainstComputer, form->Scoreboard));

    EXPECT_EQ(mouse.events, 0);
}

// The ring around a card over the brightest part of the map (the ice at its foot): its bands as
// drawn (dark, light two pixels wide, dark) and their contrast against what lies right outside
// and right inside it, measured on the window's grab.
TEST_F(KeysTest, TheRingStandsOutOverTheBrightestPartOfTheMap) {
    openMenuQuietly();
    start(0, 5); // sets of seven: all 28 cards
    const QImage map = form->Bakgrund2->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(form->Bakgrund2->pos(), QPoint(0, 0)); // map pixels are board pixels
    auto lum = [](QRgb c) { return testing_support::relativeLuminance(c); };
    auto ringBand = [](const QRect& card) {
        return QRegion(card.adjusted(-4, -4, 4, 4)).subtracted(QRegion(card));
    };
    // Where on the map the ring of a card would lie over the brightest pixels; one card is put
    // there and the others are taken away, so the map alone lies around it.
    const QSize size = form->Panel[1]->size();
    QPoint at;
    double best = -1;
    for (int y = 4; y + size.height() + 4 <= map.height(); y += 4) {
        for (int x = 4; x + size.width() + 4 <= map.width(); x += 4) {
            double sum = 0;
            int count = 0;
            for (const QRect& r : ringBand(QRect(QPoint(x, y), size))) {
                for (int j = r.top(); j <= r.bottom(); j += 2) {
                    for (int i = r.left(); i <= r.right(); i += 2) {
                        sum += lum(map.pixel(i, j));
                        ++count;
                    }
                }
            }
            if (sum / count > best) {
                best = sum / count;
                at = QPoint(x, y);
            }
        }
    }
    ASSERT_GT(best, 0.25) << "the map has no bright part";
    const int brightest = 1;
    for (int n = 2; n <= core::SpotCount; ++n) {
        form->Panel[n]->hide();
    }
    form->Panel[brightest]->move(at);
    press(Home);
    ASSERT_EQ(keys().focusedSpot(), brightest);
    const QImage shown = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect card(form->Panel[brightest]->mapTo(form.get(), QPoint(0, 0)), form->Panel[brightest]->size());
    const QRect ring = card.adjusted(-4, -4, 4, 4);
    ASSERT_EQ(keys().focusedRect(), card);

    // Across the middle of each side, from outside in: dark 1, light 2, dark 1.
    struct Side {
        QPoint outer, inward;
    };
    const Side sides[] = {{{ring.center().x(), ring.top()}, {0, 1}},
                          {{ring.center().x(), ring.bottom()}, {0, -1}},
                          {{ring.left(), ring.center().y()}, {1, 0}},
                          {{ring.right(), ring.center().y()}, {-1, 0}}};
    for (const Side& side : sides) {
        std::string bands;
        for (int k = 0; k < 4; ++k) {
            const double l = lum(shown.pixel(side.outer + side.inward * k));
            bands += l < 0.02 ? 'd' : l > 0.9 ? 'L' : '?';
        }
        EXPECT_EQ(bands, "dLLd") << "at " << side.outer.x() << "," << side.outer.y();
    }

    // All round: whatever lies just outside and just inside, one of the ring's two tones has at
    // least 3:1 against it; over the ice the outer dark line alone has it.
    double leastOutside = 1e9, leastInside = 1e9, leastOuterLine = 1e9;
    int overIce = 0;
    const QRgb dark = shown.pixel(sides[0].outer), light = shown.pixel(sides[0].outer + sides[0].inward);
    auto standsOut = [&](QRgb around) {
        return std::max(testing_support::contrastRatio(lum(dark), lum(around)),
                        testing_support::contrastRatio(lum(light), lum(around)));
    };
    for (const Side& side : sides) {
        const QPoint along = side.inward.x() == 0 ? QPoint(1, 0) : QPoint(0, 1);
        const int length = side.inward.x() == 0 ? ring.width() : ring.height();
        const QPoint start =
            side.inward.x() == 0 ? QPoint(ring.left(), side.outer.y()) : QPoint(side.outer.x(), ring.top());
        for (int i = 4; i < length - 4; ++i) {
            const QPoint outerPixel = start + along * i;
            const QPoint outside = outerPixel - side.inward;
            const QPoint inside = outerPixel + side.inward * 4;
            if (!shown.rect().contains(outside)) {
                continue;
            }
            leastOutside = std::min(leastOutside, standsOut(shown.pixel(outside)));
            leastInside = std::min(leastInside, standsOut(shown.pixel(inside)));
            if (lum(shown.pixel(outside)) > 0.6) { // ice
                ++overIce;
                leastOuterLine =
                    std::min(leastOuterLine, testing_support::contrastRatio(lum(shown.pixel(outerPixel)),
                                                                            lum(shown.pixel(outside))));
            }
        }
    }
    std::printf(
        "ring around a card at %d,%d (map under the ring: mean luminance %.2f): least contrast of the "
        "ring's better tone %.2f outside, %.2f inside; of the outer dark line alone against the ice "
        "(%d pixels) %.2f; light band against dark %.2f\n",
        at.x(), at.y(), best, leastOutside, leastInside, overIce, leastOuterLine,
        testing_support::contrastRatio(lum(light), lum(dark)));
    EXPECT_GE(leastOutside, 3.0);
    EXPECT_GE(leastInside, 3.0);
    ASSERT_GE(overIce, 50) << "the ring hardly lies over the ice";
    EXPECT_GE(leastOuterLine, 3.0) << "over the ice the dark line should carry the ring";
}

TEST_F(KeysTest, TheRingNeverCoversTheCaptionOfAFaceUpCard) {
    openMenuQuietly();
    start(0, 5);
    // A card whose neighbour's ring would reach over its caption.
    int faceUp = 0, neighbour = 0;
    for (int a = 1; a <= core::SpotCount && faceUp == 0; ++a) {
        const QRect r = form->Panel[a]->geometry();
        const QRect caption(r.left(), r.bottom() - 19, r.width(), 20);
        for (int b = 1; b <= core::SpotCount; ++b) {
            if (b != a && form->Panel[b]->geometry().adjusted(-4, -4, 4, 4).intersects(caption)) {
                faceUp = a;
                neighbour = b;
                break;
            }
        }
    }
    ASSERT_NE(faceUp, 0);
    ASSERT_NO_FATAL_FAILURE(turnByKeys({faceUp}));
    ASSERT_EQ(form->Panel[faceUp]->bevelInner(), ui::Bevel::Lowered);
    const QRect r(form->Panel[faceUp]->mapTo(form.get(), QPoint(0, 0)), form->Panel[faceUp]->size());
    const QRect caption(r.left(), r.bottom() - 19, r.width(), 20);
    ASSERT_TRUE(keys().ringShown());
    ASSERT_NO_FATAL_FAILURE(goTo(neighbour));
    const QImage withRing = form->grab(caption).toImage();
    clickOn(form->Bakgrund2, QPoint(995, 530)); // the map's corner: hides the ring, nothing else
    ASSERT_FALSE(keys().ringShown());
    EXPECT_EQ(form->grab(caption).toImage(), withRing)
        << "the ring around spot " << neighbour << " covers the caption of spot " << faceUp;
}

TEST_F(KeysTest, PlayWithTheMouseLooksTheSameWithAndWithoutTheKeyboard) {
    std::vector<QImage> shots[2];
    for (const bool keyboard : {true, false}) {
        buildForm();
        if (!keyboard) {
            delete form->keyFocus; // the window as it was before it had keys
            form->keyFocus = nullptr;
        }
        openMenuQuietly();
        auto& taken = shots[keyboard ? 1 : 0];
        taken.push_back(stillGrab());
        clickOn(form->Imageplayerplayertom);
        clickOn(form->Imagectom[4]);
        clickOn(form->ImageOffMusicTom);
        taken.push_back(stillGrab());
        clickOn(form->Imagehigh);
        taken.push_back(stillGrab());
        clickOn(form->Imageok);
        clickOn(form->Imagestart);
        taken.push_back(stillGrab());
        clickOn(form->Imagemenu);
        taken.push_back(stillGrab());
    }
    ASSERT_EQ(shots[0].size(), shots[1].size());
    for (std::size_t i = 0; i < shots[0].size(); ++i) {
        EXPECT_EQ(shots[1][i], shots[0][i]) << "screen " << i;
    }
}

} // namespace
