// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moving a keyboard focus between the cards in play. The spots are scattered and overlap, so
// "the next card to the right" is chosen on the spots' centres:
//
//  - a card qualifies when its centre lies ahead in the direction, within 45 degrees of it
//    (its offset across the direction is at most its distance along it);
//  - of those, the one with the least distance along the direction plus twice its offset
//    across it is chosen, so a card straight ahead beats a nearer one off to the side;
//  - when no card lies within 45 degrees, the same measure picks among every card ahead
//    (anywhere in the half-plane), so the focus moves on whenever a card lies that way;
//  - ties go to the nearer centre, then to the lower spot number; with nothing ahead the
//    focus stays.
//
// On a thinned board a card lying diagonally from every other can be passed by in all four
// directions; the board's Tab order (the cards by number) reaches every card.
//
// Coordinates are screen-like: x grows to the right, y grows downwards.

#include <vector>

namespace core {

enum class Direction { Left, Right, Up, Down };

struct SpotCentre {
    int spot = 0;
    double x = 0;
    double y = 0;
};

// The card to move to from `from` (a centre of `cards` or not) in the direction; 0 when none.
// `cards` are the cards in play; the one at `from` itself is never chosen.
int nearestInDirection(const std::vector<SpotCentre>& cards, const SpotCentre& from, Direction direction);

// The card whose centre lies nearest to a point (ties: the lower spot number); 0 when `cards`
// is empty. Where the focus goes when its card leaves the board.
int nearestTo(const std::vector<SpotCentre>& cards, double x, double y);

// The board's moves: the four arrows, the first and last card, the next and previous card by
// number (round from the last to the first and back).
enum class Move { Left, Right, Up, Down, First, Last, Next, Previous };

// The card a move takes the focus to from the card at `from`; `from` itself when the move leads
// nowhere (nothing ahead, no cards, or an arrow from a spot not among `cards`). `cards` are the
// cards in play in spot order. Next and Previous count from `from` even when it has left the
// board: the first card after it, or before it, round.
int moveFocus(const std::vector<SpotCentre>& cards, int from, Move m);

} // namespace core
