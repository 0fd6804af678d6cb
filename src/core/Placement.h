// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the main window's top-level panels go for a window of W x H pixels: the menu screen
// and the board centred horizontally and 20 pixels below the vertical centre, the menu strip
// 43 pixels above them, the title line 30 above and 100 in, the score boxes 1 pixel inside,
// the high-score panel centred 5 below the centre and the title banner above the strip.

namespace core {

struct Position {
    int x = 0;
    int y = 0;
    bool operator==(const Position&) const = default;
};

struct Placement {
    Position NewPanel, HighPanel, SpelPanel, PanelError, PanelPlayer, PanelStrack, PanelVal, Paneltext,
        imageanim;
};

// The halves of the fixed panel sizes are constants: the panels never change size.
Placement placeFor(int width, int height);

} // namespace core
