// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as assistive technology reads it (Qt's accessibility; AT-SPI on Linux).
//
// The tree holds what a player sees and uses, nothing else: the menu strip's entries as radio
// buttons and START, HIGH-SCORE, QUIT as buttons; the cards in play as push buttons named for
// their face ("Card 7, face down", "Card 7, Paris, France"), pressed while face up; MENU and
// OK as buttons; the title line, the turn, the points and wrong moves, the result, the
// slideshow's caption, the name box and the high-score rows as labels and a text box. The
// panels and pictures that only make up the look are left out; a screen covered by the menu
// screen is left out with them. Positions are screen pixels at every scale.
//
// What a player must hear as it happens (a new game, a turn's result, whose turn it is, the
// end of the game, an error) is said by an announcement object, a notification whose name is
// the latest announcement: each announcement changes its name (a name-change event) and shows
// it again. Cards turning and labels changing send their own name and state changes.
//
// Nothing of this exists until assistive technology listens: the interfaces are made on its
// first request, and without it the game runs as it would without this file.

class QWidget;
class TForm1;

namespace app {

// The game's interfaces for what assistive technology asks about; boxes that open while the
// window is being created read right too once this is installed.
void installAccessibilityFactory();
// Gives the main window its accessibility tree. host is the view that shows the window shrunk,
// or nullptr. Once per window; the window's destruction undoes it.
void installAccessibility(TForm1* form, QWidget* host = nullptr);

} // namespace app
