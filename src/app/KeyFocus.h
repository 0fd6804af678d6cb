// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard: which item has the focus on the screen shown, the keys that move it, and the
// ring that shows it. A key does what the click it stands for does: it runs the handler that a
// click on the item would reach, and nothing where a click would reach nothing (a lit picture
// without a handler, a locked board, a card already face up).
//
//   menu strip   Left/Right within a row (game type, digits, music); Tab / Shift+Tab between
//                the rows and START, HIGH-SCORE, QUIT; Space or Return chooses
//   board        the arrows to the nearest card in play that way (core/Navigation.h); Home/End
//                to the first/last card in play; Tab / Shift+Tab to the next/previous card by
//                number, round; Space or Return turns the card; Escape: MENU
//   list shown   Return, and Escape on the menu screen: OK
//   name entry   the name box keeps its keys; Escape still stands for MENU
//
// The ring is drawn from the first key press the game takes until the next mouse click; until
// then nothing of the keyboard exists on the screen (the ring is created at that first press).

#include <QObject>
#include <QRect>
#include <QSet>

#include <utility>
#include <vector>

class QKeyEvent;
class QWidget;
class TForm1;

namespace app {

class FocusRing;

class KeyFocus : public QObject {
    Q_OBJECT
  public:
    explicit KeyFocus(TForm1& form);
    ~KeyFocus() override;

    enum class Screen {
        None,  // no item takes keys: start-up, a board without cards, the name entry
        Strip, // the menu screen's strip
        Board, // the cards of a game
    };
    Screen screen() const;

    // The item with the focus on the screen shown, or nullptr (Screen::None):
    //  - on the board, the card's panel Panel<n> (focusedSpot() gives n);
    //  - on the strip, the entry's click area (ImageOnePlayerTom, Imageplayercomputertom,
    //    Imageplayerplayertom, Imagec1tom .. Imagec7tom, ImageOnMusictom, ImageOffMusicTom) or,
    //    for the commands, their picture (Imagestart, Imagehigh, Imagequit). A click area is
    //    hidden while its entry is chosen: the item stays the same widget either way.
    QWidget* focusedItem() const;
    // 1..28 while a card has the focus, else 0.
    int focusedSpot() const;
    // The area the ring goes around, in the main window's coordinates (empty without an item):
    // the card, or the entry's lit picture (the command's picture).
    QRect focusedRect() const;

    // Whether the ring is drawn: from the first key press taken until a mouse click.
    bool ringShown() const { return ringShown_; }

    // A key pressed on the main window; true when the game took it.
    bool keyPress(const QKeyEvent& event);

  signals:
    // The focused item changed (nullptr: none): at once for a key that moved it; for a new
    // screen or a card that left the board, from the event loop once the step that changed it
    // has finished.
    void focusChanged(QWidget* item);
    // The ring was shown or hidden.
    void ringShownChanged(bool shown);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Entry {
        QWidget* area; // the click area (the picture itself for a command)
        QWidget* lit;  // the lit picture (the same picture for a command)
    };
    bool available(const Entry& entry) const;
    int chosenIn(int row) const;
    // The strip's focus, moved to an available entry when its own is hidden.
    std::pair<int, int> stripFocus() const;
    int boardFocus() const;

    bool stripKey(int key);
    bool boardKey(int key);
    void moveInRow(int step);
    void moveBetweenRows(int step);
    void chooseEntry();
    void moveOnBoard(int key);
    bool clickListOk();
    bool clickMenu();

    void showRing(bool on);
    // Commits a focus that moved by itself (a card left the board, a new screen), emits
    // focusChanged when the item is another one and puts the ring in place.
    void settle();
    void settleSoon();
    void placeRing();

    TForm1& form_;
    std::vector<std::vector<Entry>> rows_;
    int row_ = 0;
    int entry_ = -1; // -1: the row's chosen entry
    int spot_ = 0;   // 0: the first card in play
    bool ringShown_ = false;
    bool settlePending_ = false;
    QWidget* lastItem_ = nullptr;
    FocusRing* ring_ = nullptr;    // made at the first key press taken
    QSet<const QObject*> watched_; // the components whose changes can move the focus
};

} // namespace app
