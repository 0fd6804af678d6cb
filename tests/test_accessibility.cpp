// SPDX-License-Identifier: GPL-3.0-or-later
// The window as assistive technology reads it, through Qt's own accessibility interfaces: the
// menu strip's entries and buttons, the cards and their faces, what leaves the tree, the
// announcements, and presses that keep the click's locks. (The real AT-SPI client, on a real
// X server, is CI's accessibility stage.)
#include "FormFixture.h"

#include "app/Accessibility.h"
#include "core/Announcements.h"
#include "ui/Accessible.h"
#include "ui/Handler.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEvent>
#include <QApplication>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::FormTest;

// Drives the game window through the interfaces that a screen reader would use, and checks what it
// would hear and reach. An observer copies accessibility events into one shared list, which tests
// clear just before the step they measure. The fixture switches accessibility on before the window
// is built, then its helpers search the tree by role and name and press nodes through their action
// interface. Turns that wait on a timer are resolved by firing the timer by hand. One last test
// runs without the fixture to show that the game adds nothing while accessibility is off.
struct Event {
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
};
// Global because the observer is a plain function. Events pile up until a test clears the list, so
// a check of an exact list needs a clear before the step.
std::vector<Event> recorded;

// Role and name are copied while the event is delivered, so a later change to the node does not
// alter the entry. An event without an interface is kept with NoRole and an empty name.
void record(QAccessibleEvent& event) {
    QAccessibleInterface* iface = event.accessibleInterface();
    recorded.push_back({event.type(), iface != nullptr ? iface->role() : QAccessible::NoRole,
                        iface != nullptr ? iface->text(QAccessible::Name) : QString()});
}

// Walks depth first, a parent before its children, and checks on the way that parent and index
// links agree in both directions. A null child is reported as a failure and skipped, so the walk
// goes on. Each helper built on this repeats those checks.
std::vector<QAccessibleInterface*> descendants(QAccessibleInterface* node) {
    std::vector<QAccessibleInterface*> out;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child == nullptr) {
            ADD_FAILURE() << "a null child " << i << " of " << node->text(QAccessible::Name).toStdString();
            continue;
        }
        EXPECT_EQ(child->parent(), node) << child->text(QAccessible::Name).toStdString();
        EXPECT_EQ(node->indexOfChild(child), i);
        out.push_back(child);
        for (QAccessibleInterface* below : descendants(child)) {
            out.push_back(below);
        }
    }
    return out;
}

class AccessibilityTest : public FormTest {
  protected:
    // The switch is set before the window is built and the interfaces are installed; the last test
    // leaves it off and expects none of the game's interfaces. The observer is in place before the
    // menu opens, so opening events are recorded too.
    void SetUp() override {
        ui::assumeAccessibilityActive(true);
        recorded.clear();
        ui::observeAccessibleEvents(record);
        FormTest::SetUp();
        app::installAccessibility(form.get());
        openMenuQuietly();
    }
    // The observer is still attached while the window goes. Both settings outlive the fixture, so
    // they are put back here; otherwise a later test without the fixture would run with
    // accessibility on.
    void TearDown() override {
        FormTest::TearDown();
        ui::observeAccessibleEvents({});
        ui::assumeAccessibilityActive(false);
    }

    QAccessibleInterface* root() const { return QAccessible::queryAccessibleInterface(form.get()); }

    // Keeps the order of the walk, which the strip's checks rely on when they compare whole lists.
    std::vector<QAccessibleInterface*> withRole(QAccessible::Role role) const {
        std::vector<QAccessibleInterface*> out;
        for (QAccessibleInterface* node : descendants(root())) {
            if (node->role() == role) {
                out.push_back(node);
            }
        }
        return out;
    }

    // Gives the first exact match in tree order, or null when there is none. Tests use the null to
    // show that a control has left the tree.
    QAccessibleInterface* named(QAccessible::Role role, const QString& name) const {
        for (QAccessibleInterface* node : withRole(role)) {
            if (node->text(QAccessible::Name) == name) {
                return node;
            }
        }
        return nullptr;
    }

    // The cards in the tree, by name.
    QStringList cards() const {
        // The name prefix separates cards from other buttons, such as MENU, that share the role.
        // Face-up cards count as well.
        QStringList names;
        for (QAccessibleInterface* node : withRole(QAccessible::Button)) {
            if (node->text(QAccessible::Name).startsWith(QStringLiteral("Card "))) {
                names << node->text(QAccessible::Name);
            }
        }
        return names;
    }

    // Asks for the panel's interface directly instead of searching the tree, so the card's place
    // in the tree does not matter. Spots count from 1.
    QAccessibleInterface* card(int spot) const {
        return QAccessible::queryAccessibleInterface(form->Panel[spot]);
    }

    // A failed ASSERT leaves only this function, not the calling test, so a null node is reported
    // and the test carries on without the press.
    static void press(QAccessibleInterface* node) {
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->actionInterface(), nullptr) << node->text(QAccessible::Name).toStdString();
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    // The strip's entries as "name" or "name*" for the checked one, in reading order.
    QStringList entries() const {
        QStringList out;
        for (QAccessibleInterface* node : withRole(QAccessible::RadioButton)) {
            out << node->text(QAccessible::Name) + (node->state().checked ? QStringLiteral("*") : QString());
        }
        return out;
    }

    // An announcement is recognised as a name change on a node with the Notification role. The
    // texts come in the order they were made.
    QStringList announcements() const {
        QStringList out;
        for (const Event& e : recorded) {
            if (e.type == QAccessible::NameChanged && e.role == QAccessible::Notification) {
                out << e.name;
            }
        }
        return out;
    }

    // A game of the type at that item of the menu, in sets of two.
    void startGame(int gameItem = 0) {
        // Item 0 is one player, 1 is against the computer and 2 is player against player. The
        // choices must be set before OKClick, which starts the game with them.
        form->RaGrGame->setItemIndex(gameItem);
        form->RaGrCards->setItemIndex(0);
        form->OKClick();
    }

    // A missed turn: a card of each of two faces still on the board, resolved. Gives the two
    // spots.
    std::pair<int, int> missTurn(int faceA = 1, int faceB = 2) {
        // Both faces must still be on the board, because front() on an empty list is undefined.
        // They must also differ, or the turn could be a set.
        const int a = spotsOf(faceA).front();
        const int b = spotsOf(faceB).front();
        press(card(a));
        press(card(b));
        // Cleared between the presses and the timer, so that what remains recorded is the outcome
        // of the turn and not the turning of its cards.
        recorded.clear();
        form->Timer1->fire();
        return {a, b};
    }

    // Expected names are taken from the game's own state, so no test depends on which face was
    // dealt where.
    QString placeOf(int spot) const { return QString::fromStdString(core::spotPlace(form->GameState, spot)); }
};

TEST_F(AccessibilityTest, MenuStripEntriesAreRadioButtonsThatFollowTheChoices) {
    // Three groups read as one list: game type, number of cards and sound, each with one checked
    // entry.
    EXPECT_EQ(entries(), QStringList({"One Player*", "Player / Computer", "Player / Player", "2*", "3", "4",
                                      "5", "6", "7", "On*", "Off"}));
    for (const char* name : {"START", "HIGH-SCORE", "QUIT"}) {
        EXPECT_NE(named(QAccessible::Button, QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_TRUE(cards().isEmpty()) << "the board lies under the menu screen";
    EXPECT_EQ(named(QAccessible::Button, QStringLiteral("MENU")), nullptr);

    // Each step is a press on an entry: the click's own handler, with its sound.
    struct Step {
        const char* press;
        QStringList after;
    };
    // The steps build on each other. Level 4 stays checked when the sound goes off, but changing
    // to Player / Player swaps the digits for 2 to 7 and checks 2 again, while Off stays.
    const std::vector<Step> steps = {
        {"Player / Computer",
         {"One Player", "Player / Computer*", "Player / Player", "1*", "2", "3", "4", "5", "On*", "Off"}},
        {"4",
         {"One Player", "Player / Computer*", "Player / Player", "1", "2", "3", "4*", "5", "On*", "Off"}},
        {"Off",
         {"One Player", "Player / Computer*", "Player / Player", "1", "2", "3", "4*", "5", "On", "Off*"}},
        {"Player / Player",
         {"One Player", "Player / Computer", "Player / Player*", "2*", "3", "4", "5", "6", "7", "On",
          "Off*"}},
        {"7",
         {"One Player", "Player / Computer", "Player / Player*", "2", "3", "4", "5", "6", "7*", "On",
          "Off*"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.press);
        cues.clear();
        recorded.clear();
        press(named(QAccessible::RadioButton, QString::fromLatin1(step.press)));
        EXPECT_EQ(entries(), step.after);
        // Holds for the step that presses Off too: its click still reaches the cue recorder.
        EXPECT_FALSE(cues.calls.empty()) << "the click sound";
        bool checkedChange = false;
        for (const Event& e : recorded) {
            // Any radio button's state change is enough here; which entry ended up checked is
            // settled by the list above.
            checkedChange =
                checkedChange || (e.type == QAccessible::StateChanged && e.role == QAccessible::RadioButton);
        }
        EXPECT_TRUE(checkedChange);
    }
    // The same digits mean a set size in one game type and a computer level in another, so the
    // description has to change with the type.
    EXPECT_EQ(named(QAccessible::RadioButton, QStringLiteral("7"))->text(QAccessible::Description),
              QStringLiteral("No. of cards (equal to each other)"));
    press(named(QAccessible::RadioButton, QStringLiteral("Player / Computer")));
    EXPECT_EQ(named(QAccessible::RadioButton, QStringLiteral("1"))->text(QAccessible::Description),
              QStringLiteral("Choose level against computer (two cards)"));
}

TEST_F(AccessibilityTest, CardsNameTheirFacesAndLeaveTheTreeWhenFound) {
    press(named(QAccessible::Button, QStringLiteral("START")));
    ASSERT_TRUE(form->NewPanel->isHidden());
    EXPECT_EQ(announcements(), QStringList({"New game: One Player - 2 Cards."}));
    QStringList faceDown;
    for (int n = 1; n <= core::SpotCount; ++n) {
        faceDown << QStringLiteral("Card %1, face down").arg(n);
    }
    QStringList shown = cards();
    // Both lists are sorted as text, which puts Card 10 before Card 2 in each. The check is about
    // which cards are there, not their order.
    shown.sort();
    faceDown.sort();
    EXPECT_EQ(shown, faceDown);
    EXPECT_TRUE(withRole(QAccessible::RadioButton).empty()) << "the strip has left";
    EXPECT_NE(named(QAccessible::Button, QStringLiteral("MENU")), nullptr);
    // At scale 1 the screen rectangle is the widget's own.
    EXPECT_EQ(card(7)->rect(), QRect(form->Panel[7]->mapToGlobal(QPoint(0, 0)), form->Panel[7]->size()));

    // A set: both cards name their place while up, then leave the tree.
    const std::vector<int> set = spotsOf(1);
    ASSERT_EQ(set.size(), 2U);
    recorded.clear();
    for (const int spot : set) {
        press(card(spot));
        EXPECT_EQ(card(spot)->text(QAccessible::Name),
                  QStringLiteral("Card %1, %2").arg(spot).arg(placeOf(spot)));
        // Pressed stands for face up, and it clears again when a card turns back.
        EXPECT_TRUE(card(spot)->state().pressed);
    }
    int named = 0;
    for (const Event& e : recorded) {
        // A lower bound, so a card that reports its name more than once does not fail the test.
        named += e.type == QAccessible::NameChanged && e.role == QAccessible::Button ? 1 : 0;
    }
    EXPECT_GE(named, 2) << "each turned card tells its new name";
    // The second card of the set has started the wait on Timer1. Until that fires, the other cards
    // stay in the tree but read as disabled.
    EXPECT_TRUE(card(spotsOf(2).front())->state().disabled) << "the board is locked while the turn waits";
    recorded.clear();
    form->Timer1->fire();
    EXPECT_EQ(announcements(), QStringList({"Set found."}));
    // 28 cards less the set of two leaves 26.
    EXPECT_EQ(cards().size(), core::SpotCount - 2);
    for (const int spot : set) {
        EXPECT_FALSE(cards().contains(QStringLiteral("Card %1, %2").arg(spot).arg(placeOf(spot))));
    }

    // A miss: the cards turn back and the wrong-move count changes its name.
    const auto [a, b] = missTurn(2, 3);
    EXPECT_EQ(announcements(), QStringList({"No set."}));
    EXPECT_EQ(card(a)->text(QAccessible::Name), QStringLiteral("Card %1, face down").arg(a));
    EXPECT_FALSE(card(b)->state().pressed);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Errors)->text(QAccessible::Name),
              QStringLiteral("1"));
}

TEST_F(AccessibilityTest, GamesOfTwoSidesSayWhoseTurnItIs) {
    startGame(2); // player against player
    EXPECT_EQ(announcements(), QStringList({"New game: Two Players - 2 Cards. Player One's turn."}));
    missTurn();
    EXPECT_EQ(announcements(), QStringList({"No set. Player Two's turn."}));
    // The turn label's name is its text.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Player)->text(QAccessible::Name),
              QStringLiteral("Player Two"));
}

TEST_F(AccessibilityTest, TheComputersCardsAreAnnouncedAsTheyTurn) {
    startGame(1); // against the computer
    missTurn();
    // The miss passed the turn to the computer, whose cards are turned by this timer, one for each
    // tick.
    ASSERT_TRUE(form->TimerComp->enabled());
    recorded.clear();
    QStringList expected;
    for (int tick = 0; tick < 2; ++tick) {
        form->TimerComp->fire();
        // Read after the tick, once the computer has chosen. TurnSpots counts from 1, so tick 0
        // reads entry 1 and tick 1 reads entry 2.
        const int spot = form->GameState.TurnSpots[tick + 1];
        expected << QStringLiteral("Computer turns Card %1, %2.").arg(spot).arg(placeOf(spot));
        EXPECT_EQ(card(spot)->text(QAccessible::Name),
                  QStringLiteral("Card %1, %2").arg(spot).arg(placeOf(spot)));
    }
    EXPECT_EQ(announcements(), expected);
}

TEST_F(AccessibilityTest, LastSetAnnouncesTheResultAndTheRowsNameTheEntry) {
    startGame();
    // 14 faces in sets of two make up all 28 cards. Playing them in order never misses, hence the
    // 0 errors in the result.
    for (int face = 1; face <= 14; ++face) {
        for (const int spot : spotsOf(face)) {
            press(card(spot));
        }
        // Clearing in every round leaves only the last round's events, so the list below holds the
        // final announcement and not 14 of them.
        recorded.clear();
        form->Timer1->fire();
    }
    EXPECT_EQ(announcements(), QStringList({"Set found. Game over: You Had 0 Errors."}));
    EXPECT_TRUE(cards().isEmpty());
    EXPECT_NE(named(QAccessible::StaticText, QStringLiteral("You Had 0 Errors")), nullptr);
    QAccessibleInterface* box = named(QAccessible::EditableText, QStringLiteral("Name"));
    ASSERT_NE(box, nullptr);
    // The name box reads back what is typed into it (the edit itself tells of each insertion).
    QAccessibleTextInterface* typed = box->textInterface();
    ASSERT_NE(typed, nullptr);
    recorded.clear();
    form->Hightext->clear();
    QTest::keyClicks(form->Hightext, QStringLiteral("Ada"));
    EXPECT_EQ(typed->text(0, typed->characterCount()), QStringLiteral("Ada"));
    EXPECT_EQ(typed->cursorPosition(), 3);
    EXPECT_TRUE(box->state().editable);
    EXPECT_TRUE(box->rect().contains(typed->characterRect(1).center()));
    // Point and offset must be inverse to each other: the middle of character 1, the "d" of "Ada",
    // has to lead back to offset 1.
    EXPECT_EQ(typed->offsetAtPoint(typed->characterRect(1).center()), 1);
    recorded.clear();
    form->Hightext->setText(QStringLiteral("Ada"));
    // Return commits the name, after which the score rows are searched for the one that starts
    // with "1. ".
    form->HightextKeyDown(Qt::Key_Return, Qt::NoModifier);
    QAccessibleInterface* first = nullptr;
    for (QAccessibleInterface* row : withRole(QAccessible::StaticText)) {
        if (row->text(QAccessible::Name).startsWith(QStringLiteral("1. "))) {
            first = row;
        }
    }
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->text(QAccessible::Name).endsWith(QStringLiteral("Ada")))
        << first->text(QAccessible::Name).toStdString();
    bool rowChanged = false;
    for (const Event& e : recorded) {
        rowChanged =
            rowChanged || (e.type == QAccessible::NameChanged && e.name.contains(QStringLiteral("Ada")));
    }
    EXPECT_TRUE(rowChanged);
}

TEST_F(AccessibilityTest, PressesKeepTheClicksLocks) {
    startGame();
    const std::vector<int> set = spotsOf(1);
    for (const int spot : set) {
        press(card(spot));
    }
    // The full set is up and unresolved, so the board is locked for every case below.
    ASSERT_TRUE(form->Timer1->enabled());
    const int other = spotsOf(2).front();

    struct Case {
        const char* what;
        QAccessibleInterface* node;
    };
    const std::vector<Case> cases = {
        {"a card of the locked board", card(other)},
        {"MENU on the locked board", named(QAccessible::Button, QStringLiteral("MENU"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cues.clear();
        press(c.node);
        EXPECT_TRUE(cues.calls.empty());
        EXPECT_FALSE(card(other)->state().pressed);
        EXPECT_TRUE(form->NewPanel->isHidden());
    }

    // Behind a message box nothing is pressed either.
    form->Timer1->fire();
    cues.clear();
    // The callback runs inside the box's own event loop, while showError has not yet returned. The
    // closer then accepts the box.
    testing_support::BoxCloser closer(
        [this, other](const testing_support::BoxCloser::Box&) { press(card(other)); });
    ui::showError(QStringLiteral("The box"));
    EXPECT_FALSE(card(other)->state().pressed);
    // The announcement adds a full stop to the text. The list is searched rather than compared
    // because the earlier events of this test are still in it.
    EXPECT_TRUE(announcements().contains(QStringLiteral("The box.")));
}

// The error box "The box." as it reads: an alert with its text, every part standing where it is
// seen inside it; gives its OK.
QAccessibleInterface* okOfAlert(QWidget* box) {
    QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(box);
    if (alert == nullptr) {
        ADD_FAILURE() << "the box has no interface";
        return nullptr;
    }
    EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
    EXPECT_EQ(alert->text(QAccessible::Description), QStringLiteral("The box."));
    EXPECT_EQ(alert->rect(), ui::screenRect(box, box->rect()));
    QAccessibleInterface* ok = nullptr;
    for (QAccessibleInterface* node : descendants(alert)) {
        SCOPED_TRACE(node->text(QAccessible::Name).toStdString());
        // Every part stands where it is seen, inside the box.
        EXPECT_TRUE(alert->rect().contains(node->rect())) << node->role();
        if (node->role() == QAccessible::StaticText) {
            EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("The box."));
        }
        // In Qt, PushButton is another name for the Button role, so this is the role that the
        // game's own buttons have.
        if (node->role() == QAccessible::PushButton) {
            ok = node;
        }
    }
    EXPECT_NE(ok, nullptr);
    if (ok != nullptr) {
        EXPECT_EQ(ok->text(QAccessible::Name), QStringLiteral("OK"));
    }
    return ok;
}

TEST_F(AccessibilityTest, AnErrorBoxReadsAsAnAlertWhoseOKIsPressedWhereItIsSeen) {
    // A failed ASSERT in the callback only leaves the callback. This flag shows that the
    // inspection was reached at all.
    bool inspected = false;
    testing_support::BoxCloser closer([&inspected](const testing_support::BoxCloser::Box&) {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QAccessibleInterface* ok = okOfAlert(box);
        ASSERT_NE(ok, nullptr);
        inspected = true;
        press(ok);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "its OK closes the box";
    });
    ui::showError(QStringLiteral("The box"));
    EXPECT_TRUE(inspected);
}

TEST_F(AccessibilityTest, AnErrorBoxDrawnInsideTheFullScreenWindowIsPartOfItsTree) {
    const testing_support::BoxesInsideFullScreenWindow inside(form.get());
    const testing_support::ExpectBoxes expected;
    bool inspected = false;
    // Queued before showError, because that call blocks: the box's own loop runs this step once
    // the box is open. The reference to inspected stays valid for the same reason.
    QTimer::singleShot(0, [this, &inspected] {
        QWidget* box = ui::openBox();
        ASSERT_NE(box, nullptr);
        // Nothing else closes the box in this test. If an ASSERT returns early, this guard ends
        // the box so that showError can return; after a normal press on OK it finds the box hidden
        // and does nothing.
        const auto close = qScopeGuard([box] {
            if (auto* open = qobject_cast<QMessageBox*>(box); open != nullptr && open->isVisible()) {
                open->done(0);
            }
        });
        // Drawn as a child of the window, not as a window of its own, which is why it has to
        // appear in the window's tree.
        ASSERT_FALSE(box->isWindow());
        QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(alert, nullptr);
        // A client walking down from the window reaches it, and its parts' interfaces are the box's.
        const std::vector<QAccessibleInterface*> all = descendants(root());
        // Compares pointers: the tree must hand out the same interface object that a direct query
        // for the box gives.
        EXPECT_NE(std::find(all.begin(), all.end(), alert), all.end())
            << "the alert is not in the window's tree";
        EXPECT_EQ(alert->parent(), root());
        QAccessibleInterface* ok = okOfAlert(box);
        ASSERT_NE(ok, nullptr);
        EXPECT_NE(std::find(all.begin(), all.end(), ok), all.end());
        inspected = true;
        press(ok);
        EXPECT_FALSE(box->isVisible()) << "its OK closes the box";
    });
    ui::showError(QStringLiteral("The box"));
    EXPECT_TRUE(inspected);
    EXPECT_EQ(ui::openBox(), nullptr);
    const std::vector<QAccessibleInterface*> after = descendants(root());
    EXPECT_TRUE(std::none_of(after.begin(), after.end(), [](QAccessibleInterface* node) {
        return node->role() == QAccessible::AlertMessage;
    })) << "the closed box left the tree";
}

TEST_F(AccessibilityTest, TheKeyboardFocusIsTheFocusAssistiveTechnologyFollows) {
    QApplication::processEvents();
    struct Step {
        Qt::Key key;
        QAccessible::Role role;
        const char* focused;
    };
    // The strip opens on the chosen game type; Tab goes to the digits' chosen entry.
    const std::vector<Step> strip = {
        {Qt::Key_Tab, QAccessible::RadioButton, "2"},
        {Qt::Key_Right, QAccessible::RadioButton, "3"},
        {Qt::Key_Tab, QAccessible::RadioButton, "On"},
        {Qt::Key_Tab, QAccessible::Button, "START"},
    };
    for (const Step& step : strip) {
        SCOPED_TRACE(step.focused);
        recorded.clear();
        // The key goes to the native window and not to a widget, so the window's real focus
        // handling decides who receives it.
        QTest::keyClick(form->windowHandle(), step.key);
        QAccessibleInterface* focus = root()->focusChild();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->role(), step.role);
        EXPECT_EQ(focus->text(QAccessible::Name), QString::fromLatin1(step.focused));
        EXPECT_TRUE(focus->state().focused);
        // Exactly one focus event for the new entry: none would leave a screen reader silent, and
        // two could make it speak twice.
        EXPECT_EQ(std::count_if(recorded.begin(), recorded.end(),
                                [&step](const Event& e) {
                                    return e.type == QAccessible::Focus &&
                                           e.name == QString::fromLatin1(step.focused);
                                }),
                  1);
    }
    // The last step left the focus on START, so Return presses it.
    QTest::keyClick(form->windowHandle(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(form->NewPanel->isHidden()) << "Return on START starts the game";
    QAccessibleInterface* first = root()->focusChild();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("Card 1, face down"));
    recorded.clear();
    // End jumps from the first card to the last, 28, and Space then turns the card that has the
    // focus.
    QTest::keyClick(form->windowHandle(), Qt::Key_End);
    EXPECT_EQ(root()->focusChild()->text(QAccessible::Name), QStringLiteral("Card 28, face down"));
    EXPECT_FALSE(card(1)->state().focused);
    EXPECT_TRUE(card(28)->state().focused);
    QTest::keyClick(form->windowHandle(), Qt::Key_Space);
    EXPECT_EQ(card(28)->text(QAccessible::Name), QStringLiteral("Card 28, %1").arg(placeOf(28)));
}

TEST(AccessibilityOff, NoInterfacesOfTheGameAndNoAnnouncements) {
    // Declared before the window so that it is destroyed after it: the window lives wholly inside
    // the temporary folder.
    testing_support::TempWorkingDir dir;
    TForm1 form;
    form.FormCreate();
    app::installAccessibility(&form);
    recorded.clear();
    ui::observeAccessibleEvents(record);
    // Opens the menu and starts a game, the step that is announced as "New game" when
    // accessibility is on. Events from Qt's own widgets may still arrive, so the check looks only
    // for notifications and card names.
    form.NewClick();
    form.OKClick();
    ui::observeAccessibleEvents({});
    EXPECT_TRUE(recorded.empty() || std::none_of(recorded.begin(), recorded.end(), [](const Event& e) {
                    return e.role == QAccessible::Notification || e.name.startsWith(QStringLiteral("Card"));
                }));
    // Qt supplies a standard interface for the panel, so the pointer is valid; only the game's
    // card name must be absent.
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(form.Panel[1]);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->text(QAccessible::Name), QStringLiteral("Card 1, face down"));
}

} // namespace
