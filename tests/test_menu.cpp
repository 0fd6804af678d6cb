// SPDX-License-Identifier: GPL-3.0-or-later
// The picture menu on the menu strip: real clicks through hit-testing, the lit pictures and
// click areas they leave, the choice holders Start reads, and the sounds of each step.
#include "FormFixture.h"

#include <QTest>

#include <set>
#include <string>
#include <vector>

using testing_support::clickOn;
using testing_support::FormTest;

namespace {

using Names = std::set<std::string>;

// Every strip picture whose visibility the menu switches.
const std::vector<std::string> switchablePictures = {"ImageLevelmeny",
                                                     "ImageOnMusic",
                                                     "ImageOffMusic",
                                                     "ImageOnMusictom",
                                                     "ImageOffMusicTom",
                                                     "ImageOnePlayerTom",
                                                     "ImageOnePlayer",
                                                     "Imageplayercomputertom",
                                                     "Imageplayerplayertom",
                                                     "Imageplayercomputer",
                                                     "Imageplayerplayer",
                                                     "Imagec1",
                                                     "Imagec2",
                                                     "Imagec3",
                                                     "Imagec4",
                                                     "Imagec5",
                                                     "Imagec6",
                                                     "Imagec7",
                                                     "Imagec1tom",
                                                     "imagec2tom",
                                                     "Imagec3tom",
                                                     "Imagec4tom",
                                                     "Imagec5tom",
                                                     "Imagec6tom",
                                                     "Imagec7tom"};

// Finds a strip picture by object name, matched exactly and case-sensitively, so "imagec2tom"
// keeps its small i. A missing name is recorded as a failure but doesn't end the test, and the
// null pointer goes back to the caller.
ui::Picture* stripPicture(TForm1& form, const std::string& name) {
    auto* picture = form.PanelVal->findChild<ui::Picture*>(QString::fromStdString(name));
    EXPECT_NE(picture, nullptr) << name;
    return picture;
}

// Collects the switchable pictures that are not hidden. isHidden() gives a picture's own state, so
// a hidden parent panel alone would not empty the set.
Names shownOnStrip(TForm1& form) {
    Names shown;
    for (const std::string& name : switchablePictures) {
        // A missing picture was already reported by stripPicture(); it is skipped here so that the
        // null pointer is not dereferenced.
        if (ui::Picture* p = stripPicture(form, name); p != nullptr && !p->isHidden()) {
            shown.insert(name);
        }
    }
    return shown;
}

// Union of rows that use different names, to build the expected strip. At start-up that is 4 type
// names, 7 digit names and 2 music names: 13 of the 25 switchable pictures.
Names join(std::initializer_list<Names> parts) {
    Names all;
    for (const Names& part : parts) {
        all.insert(part.begin(), part.end());
    }
    return all;
}

// The three rows as the form is built.
const Names typesAtStart = {"ImageOnePlayer", "ImageOnePlayerTom", "Imageplayercomputertom",
                            "Imageplayerplayertom"};
// Differs from cardDigits(2): at start-up the click area of digit 2 is shown along with its lit
// picture. The type row does the same with ONE PLAYER.
const Names digitsAtStart = {"Imagec2",    "imagec2tom", "Imagec3tom", "Imagec4tom",
                             "Imagec5tom", "Imagec6tom", "Imagec7tom"};
// One music word is lit while the other shows its click area, so a click on either place can
// switch the choice.
const Names musicOn = {"ImageOnMusic", "ImageOffMusicTom"};
const Names musicOff = {"ImageOffMusic", "ImageOnMusictom"};

// The game-type row once a type was chosen.
const Names onePlayer = {"ImageOnePlayer", "Imageplayercomputertom", "Imageplayerplayertom"};
// The one type row that contains ImageLevelmeny. As the sets are compared whole, the other two
// types also require that picture to be hidden.
const Names playerComputer = {"ImageLevelmeny", "Imageplayercomputer", "ImageOnePlayerTom",
                              "Imageplayerplayertom"};
const Names playerPlayer = {"Imageplayerplayer", "ImageOnePlayerTom", "Imageplayercomputertom"};

// The digit row with one digit lit, in card mode (2..7) or level mode (1..5).
Names cardDigits(int lit) {
    // Indexed by the digit itself, with an empty entry 0 as filler. The names are spelled out
    // because digit 2 starts with a small i and can't be built from the number. Entry 1 is not
    // read here, since the loop starts at 2.
    const char* areas[] = {"",           "Imagec1tom", "imagec2tom", "Imagec3tom",
                           "Imagec4tom", "Imagec5tom", "Imagec6tom", "Imagec7tom"};
    Names row;
    for (int d = 2; d <= 7; ++d) {
        // The lit digit contributes its picture and the others their click areas: cardDigits(5)
        // holds imagec2tom, Imagec3tom, Imagec4tom, Imagec5, Imagec6tom and Imagec7tom, without
        // Imagec5tom.
        row.insert(d == lit ? "Imagec" + std::to_string(d) : std::string(areas[d]));
    }
    return row;
}
Names levelDigits(int lit) {
    const char* areas[] = {"", "Imagec1tom", "imagec2tom", "Imagec3tom", "Imagec4tom", "Imagec5tom"};
    Names row;
    // Digits 6 and 7 add nothing to the row, neither picture nor click area, so comparing with it
    // also requires both to be hidden.
    for (int d = 1; d <= 5; ++d) {
        row.insert(d == lit ? "Imagec" + std::to_string(d) : std::string(areas[d]));
    }
    return row;
}

// Zero-based item indices of the four choice holders. Game: 0 one player, 1 player/computer, 2
// player/player. Cards: digit minus 2, so sets of 5 are item 3. Level: digit minus 1, so digit 4
// is item 3. Music: 0 on, 1 off.
struct Holders {
    int game, cards, level, music;
    bool operator==(const Holders&) const = default;
};

// Lets GoogleTest print the four values by name when a comparison fails. It must stay in the
// namespace of Holders to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Holders& h) {
    return out << "{game " << h.game << ", cards " << h.cards << ", level " << h.level << ", music "
               << h.music << "}";
}

// The initialisers follow the member order of Holders. All four are ints, so a swapped pair would
// still compile and compare wrong fields.
Holders holders(TForm1& form) {
    return {form.RaGrGame->itemIndex(), form.RaGrCards->itemIndex(), form.RaGrLevel->itemIndex(),
            form.RaGrMusic->itemIndex()};
}

// A menu-strip fixture: the menu opened as start-up opens it, the window's own timers quiet so
// that nothing but the clicks of a test runs while events are processed.
class MenuTest : public FormTest {
  protected:
    // Besides GoogleTest, the table test calls this itself to begin a case with a newly opened
    // menu.
    void SetUp() override {
        FormTest::SetUp();
        openMenuQuietly();
    }

    // Looks the picture up on each call, so no pointer outlives the TearDown() and SetUp() between
    // table cases.
    void click(const std::string& name) { clickOn(stripPicture(*form, name)); }
};

// One click sequence and the state expected after its last click. The last three numbers are
// GameState fields, separate from the holders: gameChoice is 0 until a type is chosen, then 1 to
// 3, one above the holder's index; cardsChoice takes the digit itself in both modes.
struct ClickCase {
    const char* what;
    std::vector<std::string> clicks;
    Names shown;
    Holders held;
    int gameChoice, cardsChoice, setSize;
};

// Compares pictures, holders and GameState together, as one step can change them differently.
// After sets of 5, choosing player/computer takes the cards holder from 3 back to 0 and
// CardsChoice from 5 to 1, while SetSize becomes 2.
TEST_F(MenuTest, ClickSequencesLeaveTheirPicturesAndChoices) {
    // SetSize is 2 in the rows that pass through player/computer and 0 in the others. That is why
    // player/player expects 2 after a level game but 0 when chosen straight from start-up, though
    // CardsChoice is 2 both times.
    const std::vector<ClickCase> cases = {
        {"start-up", {}, join({typesAtStart, digitsAtStart, musicOn}), {0, 0, 0, 0}, 0, 0, 0},
        {"lit ONE PLAYER at start-up takes the click",
         {"ImageOnePlayer"},
         join({typesAtStart, digitsAtStart, musicOn}),
         {0, 0, 0, 0},
         0,
         0,
         0},
        {"lit digit 2 at start-up takes the click",
         {"Imagec2"},
         join({typesAtStart, digitsAtStart, musicOn}),
         {0, 0, 0, 0},
         0,
         0,
         0},
        {"sets of 5", {"Imagec5tom"}, join({typesAtStart, cardDigits(5), musicOn}), {0, 3, 0, 0}, 0, 5, 0},
        {"sets of 7 then 3",
         {"Imagec7tom", "Imagec3tom"},
         join({typesAtStart, cardDigits(3), musicOn}),
         {0, 1, 0, 0},
         0,
         3,
         0},
        {"player/computer after sets of 5",
         {"Imagec5tom", "Imageplayercomputertom"},
         join({playerComputer, levelDigits(1), musicOn}),
         {1, 0, 0, 0},
         2,
         1,
         2},
        {"back to one player lights 2, not 5",
         {"Imagec5tom", "Imageplayercomputertom", "ImageOnePlayerTom"},
         join({onePlayer, cardDigits(2), musicOn}),
         {0, 0, 0, 0},
         1,
         2,
         2},
        {"level mode: digit 4 is level item 3, cards stay at item 0",
         {"Imageplayercomputertom", "Imagec4tom"},
         join({playerComputer, levelDigits(4), musicOn}),
         {1, 0, 3, 0},
         2,
         4,
         2},
        {"level mode: lit digit 1 takes the click",
         {"Imageplayercomputertom", "Imagec1"},
         join({playerComputer, levelDigits(1), musicOn}),
         {1, 0, 0, 0},
         2,
         1,
         2},
        {"level mode: the place of hidden digit 6 does nothing",
         {"Imageplayercomputertom", "Imagec6tom"},
         join({playerComputer, levelDigits(1), musicOn}),
         {1, 0, 0, 0},
         2,
         1,
         2},
        {"lit PLAYER / COMPUTER takes the click",
         {"Imageplayercomputertom", "Imageplayercomputer"},
         join({playerComputer, levelDigits(1), musicOn}),
         {1, 0, 0, 0},
         2,
         1,
         2},
        {"player/player keeps the level but shows sets of 2",
         {"Imageplayercomputertom", "Imagec3tom", "Imageplayerplayertom"},
         join({playerPlayer, cardDigits(2), musicOn}),
         {2, 0, 2, 0},
         3,
         2,
         2},
        {"lit ON turns music off",
         {"ImageOnMusic"},
         join({typesAtStart, digitsAtStart, musicOff}),
         {0, 0, 0, 1},
         0,
         0,
         0},
        {"lit OFF turns it back on",
         {"ImageOnMusic", "ImageOffMusic"},
         join({typesAtStart, digitsAtStart, musicOn}),
         {0, 0, 0, 0},
         0,
         0,
         0},
        {"OFF then ON click areas",
         {"ImageOffMusicTom", "ImageOnMusictom"},
         join({typesAtStart, digitsAtStart, musicOn}),
         {0, 0, 0, 0},
         0,
         0,
         0},
        {"music choice survives a change of game type",
         {"ImageOffMusicTom", "Imageplayerplayertom"},
         join({playerPlayer, cardDigits(2), musicOff}),
         {2, 0, 0, 1},
         3,
         2,
         0},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        // GoogleTest has already run SetUp() before the body, so each case first tears down and
        // then sets up. The form of the last case is left for GoogleTest's own TearDown().
        TearDown();
        SetUp();
        // An empty click list falls through to the checks, which is how the start-up state itself
        // is tested.
        for (const std::string& name : c.clicks) {
            click(name);
        }
        EXPECT_EQ(shownOnStrip(*form), c.shown);
        EXPECT_EQ(holders(*form), c.held);
        EXPECT_EQ(static_cast<int>(form->GameState.GameChoice), c.gameChoice);
        EXPECT_EQ(form->GameState.CardsChoice, c.cardsChoice);
        EXPECT_EQ(form->GameState.SetSize, c.setSize);
    }
}

// The steps share one form and depend on their order: digit 6 has a click area only after the
// return to one player, and the ON click area is shown only after music was turned off. A type
// change expects "Play 9" twice, once for itself and once for the level or set-size step it runs.
TEST_F(MenuTest, EachStepPlaysItsCues) {
    using Calls = std::vector<std::string>;
    const Calls none;
    const struct {
        const char* what;
        std::string target;
        Calls expected;
    } steps[] = {
        {"lit ONE PLAYER", "ImageOnePlayer", none},
        {"game type runs the level step after it", "Imageplayercomputertom", {"Play 9", "Play 9"}},
        {"level digit", "Imagec3tom", {"Play 9"}},
        {"set size after the game-type step", "ImageOnePlayerTom", {"Play 9", "Play 9"}},
        {"set-size digit", "Imagec6tom", {"Play 9"}},
        {"music off on the menu", "ImageOffMusicTom", {"Play 9", "Stop 4"}},
        {"music on, on the menu, does not start it", "ImageOnMusictom", {"Play 9", "Stop 4"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Drops the calls of earlier steps, so the expected list covers this click alone.
        cues.clear();
        click(step.target);
        EXPECT_EQ(cues.calls, step.expected);
    }

    // While a game runs (New enabled) turning music on restarts the tune, turning it off stops it.
    form->New->setEnabled(true);
    cues.clear();
    // Runs the music step directly, which flips the choice on each call. The last click above left
    // music on, so this call turns it off and the next one turns it on again, back to item 0.
    form->RaGrMusicClick();
    EXPECT_EQ(cues.calls, (Calls{"Play 9", "Stop 4"}));
    cues.clear();
    form->RaGrMusicClick();
    EXPECT_EQ(cues.calls, (Calls{"Play 9", "Replay 4"}));
    EXPECT_EQ(form->RaGrMusic->itemIndex(), 0);
}

TEST_F(MenuTest, DigitOneRunFromCodeInCardModeChangesNothingVisible) {
    const Names before = shownOnStrip(*form);
    // Called directly because card mode shows no click area for digit 1. CardsChoice takes the
    // digit, while the strip and the sounds stay as they were.
    form->ImagecTomClick(1);
    EXPECT_EQ(form->GameState.CardsChoice, 1);
    EXPECT_EQ(shownOnStrip(*form), before);
    EXPECT_TRUE(cues.calls.empty());

    // The set-size step with digit 1 only clicks and hides digit 1 (here lit in level mode).
    click("Imageplayercomputertom");
    const Names levelMode = shownOnStrip(*form);
    // Stops the test if digit 1 is not lit: erasing a name that is absent would change nothing,
    // and the comparison below would no longer show that the picture gets hidden.
    ASSERT_TRUE(levelMode.contains("Imagec1"));
    cues.clear();
    form->GameState.CardsChoice = 1;
    form->RaGrCardsClick();
    Names expected = levelMode;
    expected.erase("Imagec1");
    EXPECT_EQ(shownOnStrip(*form), expected);
    // Game type stays at item 1 and the cards holder at item 0, so the set-size step run with
    // digit 1 moves no holder.
    EXPECT_EQ(holders(*form), (Holders{1, 0, 0, 0}));
    EXPECT_EQ(cues.calls, std::vector<std::string>{"Play 9"});
}

// Opening the menu from the board's MENU picture during a game, as Start leaves the window.
TEST_F(MenuTest, MenuPictureOnTheBoardOpensTheMenuWithTheLastChoices) {
    click("Imageplayercomputertom");
    click("Imagec4tom");
    click("ImageOnMusic");
    // Taken before the strip is hidden, to compare with the strip once the menu is reopened.
    const Names choices = shownOnStrip(*form);

    // What Start does to the window (the game engine's handler is not part of this branch).
    form->NewPanel->hide();
    form->PanelVal->hide();
    form->Imagemenu->show();
    form->Paneltext->show();
    form->OK->setEnabled(false);
    form->RaGrCards->setEnabled(false);
    form->RaGrGame->setEnabled(false);
    form->RaGrLevel->setEnabled(false);
    form->New->setEnabled(true);
    form->Quit->setEnabled(false);
    form->Imagestart->hide();
    form->Imagehigh->hide();
    form->Imagequit->hide();
    form->Imageok->hide();
    cues.clear();

    clickOn(form->Imagemenu);

    // Compared as a sequence, so the order of the calls counts as well. Music was turned off
    // above, which fits "Stop 4" rather than "Replay 4".
    EXPECT_EQ(cues.calls, (std::vector<std::string>{"Play 9", "Replay 7", "Stop 4", "Replay 10"}));
    EXPECT_TRUE(form->Imagemenu->isHidden());
    EXPECT_TRUE(form->Paneltext->isHidden());
    // The element type is spelled out because the pointers have different classes, from which a
    // plain braced list could not deduce one.
    for (QWidget* w :
         std::initializer_list<QWidget*>{form->PanelVal, form->SpelPanel, form->NewPanel, form->imageanim,
                                         form->Imagestart, form->Imagehigh, form->Imagequit, form->Imageok}) {
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    }
    EXPECT_TRUE(form->TimerOm->enabled());
    EXPECT_TRUE(form->OK->enabled());
    EXPECT_FALSE(form->New->enabled());
    EXPECT_TRUE(form->Quit->enabled());
    EXPECT_TRUE(form->RaGrCards->enabled());
    EXPECT_TRUE(form->RaGrMusic->enabled());
    EXPECT_TRUE(form->RaGrGame->enabled());
    EXPECT_TRUE(form->RaGrLevel->enabled());
    // Reopening the menu started this timer. It is stopped again so that it can't fire while the
    // click below processes events.
    form->TimerOm->setEnabled(false);

    EXPECT_EQ(shownOnStrip(*form), choices);
    // Player/computer is game item 1, digit 4 is level item 3 and music off is item 1; the cards
    // holder stayed at 0 because the digit was clicked in level mode.
    EXPECT_EQ(holders(*form), (Holders{1, 0, 3, 1}));

    // The strip is on top again: its pictures take the clicks.
    click("imagec2tom");
    EXPECT_EQ(form->RaGrLevel->itemIndex(), 1);
}

} // namespace
