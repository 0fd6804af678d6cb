// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the keyboard focus between scattered, overlapping cards: which card lies "to the
// right" (or left, up, down) of another, and where the focus goes when its card leaves.
#include "core/Navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using core::Direction;
using core::SpotCentre;

// A small board: a cross around spot 1 at (100, 100), with cards near and far, on and off
// the axis, and one straight ahead but far behind a nearer one at an angle.
//
//            4 (100, 20)
//                        7 (160, 40)
//   3 (20, 100)   1 (100, 100)   5 (130, 120)   2 (200, 100)
//                        6 (140, 170)
//   8 (40, 190)
const std::vector<SpotCentre> board = {
    {1, 100, 100}, {2, 200, 100}, {3, 20, 100}, {4, 100, 20},
    {5, 130, 120}, {6, 140, 170}, {7, 160, 40}, {8, 40, 190},
};

// The expected spots follow from a score of the distance along the direction plus twice the
// distance across it, the least winning among cards within 45 degrees of the direction. y grows
// downwards, so "up" means a smaller y.
TEST(Navigation, NearestInEachDirectionOnScatteredCentres) {
    struct Case {
        const char* what;
        int from;
        Direction direction;
        int expected;
    };
    // Two rows not worked out below: from 5 to the right, 2 is 70 along and 20 across (score 110),
    // while 6 and 7 lie outside the cone. From 8 upwards, 3 is 90 along and 20 across (130)
    // against 210 for 1.
    const Case cases[] = {
        // 5 is 30 along and 20 across (score 70); 2 is 100 along, 0 across (score 100).
        {"a near card at an angle beats a far one straight ahead", 1, Direction::Right, 5},
        {"straight ahead when nothing nearer lies in the cone", 5, Direction::Right, 2},
        {"left along the axis", 1, Direction::Left, 3},
        {"up: 7 on the cone's edge (60 up, 60 across) scores 180, 4 straight up 80", 1, Direction::Up, 4},
        // From 1 down: 5 (20 along, 30 across) lies outside the 45-degree cone; 6 (70, 40) and
        // 8 (90, 60) inside: 6 scores 150, 8 scores 210.
        {"down: a card outside the cone loses to one inside it", 1, Direction::Down, 6},
        // From 2 left: 1 straight ahead scores 100, 5 nearer at an angle 70 + 40.
        {"left from the far right end: straight ahead beats nearer at an angle", 2, Direction::Left, 1},
        {"up from the bottom left: 3 straight above beats 1 at an angle", 8, Direction::Up, 3},
        // Above 3: 4 lies 80 up and 80 across, on the cone's edge; 7 (60 up, 140 across) and 1
        // (level with it) do not qualify.
        {"the cone's edge counts as inside", 3, Direction::Up, 4},
        {"nothing ahead: the focus stays", 2, Direction::Right, 0},
        {"nothing above the top card", 4, Direction::Up, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Spot n must stand at index n - 1 of the board; a gap or a new order there would start
        // the search from the wrong card.
        const SpotCentre from = board[static_cast<std::size_t>(c.from - 1)];
        // The starting card is itself in the list and must not be found. A result of 0 means that
        // no card lies ahead.
        EXPECT_EQ(core::nearestInDirection(board, from, c.direction), c.expected);
    }
}

// Checks the order of the rules: cards in the cone come first whatever their score, then those
// merely ahead; equal scores go to the shorter straight distance, and equal distances to the lower
// spot number.
TEST(Navigation, OutsideTheConeTheHalfPlaneAheadIsUsedAndTiesGoToTheNearerThenTheLowerSpot) {
    struct Case {
        const char* what;
        std::vector<SpotCentre> cards;
        SpotCentre from;
        Direction direction;
        int expected;
    };
    // In the cone case, 3 wins with 40 + 2 * 39 = 118 against 17. In the last tie, 9 and 4 both
    // score 30 + 2 * 10 = 50 at the same distance; 9 stands first in the list, so a win for 4
    // shows that the number decides, not the list order.
    const Case cases[] = {
        {"only far off-axis cards to the right: the least score of them",
         {{1, 0, 0}, {2, 10, 50}, {3, 20, -60}},
         {1, 0, 0},
         Direction::Right,
         2}, // 10 + 100 = 110 against 20 + 120 = 140
        {"a card inside the cone beats a better-scored one outside it",
         {{1, 0, 0}, {2, 5, 6}, {3, 40, 39}},
         {1, 0, 0},
         Direction::Right,
         3}, // 2 scores 17 but lies outside (6 across, 5 along)
        {"equal scores: the nearer centre",
         {{1, 0, 0}, {2, 30, 0}, {3, 20, 5}},
         {1, 0, 0},
         Direction::Right,
         3}, // both score 30; 2 lies 30 away, 3 about 20.6
        {"equal scores and distances: the lower spot",
         {{1, 0, 0}, {9, 20, 10}, {4, 20, -10}},
         {1, 0, 0},
         Direction::Down,
         9}, // only 9 is below; then up gives 4
        {"mirror of the case above, upwards",
         {{1, 0, 0}, {9, 20, 10}, {4, 20, -10}},
         {1, 0, 0},
         Direction::Up,
         4},
        {"same score and distance on both sides of the axis: the lower spot",
         {{1, 0, 0}, {9, 30, 10}, {4, 30, -10}},
         {1, 0, 0},
         Direction::Right,
         4},
        {"a point that is no card (a card that left) still finds the cards around it",
         {{2, 10, 0}, {3, -10, 0}},
         {7, 0, 0},
         Direction::Left,
         3},
        {"a card level with the focus is neither above nor below it",
         {{1, 0, 0}, {2, 50, 0}},
         {1, 0, 0},
         Direction::Down,
         0},
        {"no cards at all", {}, {1, 0, 0}, Direction::Left, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(core::nearestInDirection(c.cards, c.from, c.direction), c.expected);
    }
}

// Here plain straight-line distance counts, with no direction or cone. From (100, 100), spot 5 is
// about 36 away and spot 3 is 80. From (30, 145), spots 3 and 8 are both about 46 away, and the
// lower number wins.
TEST(Navigation, TheFocusOfACardThatLeftGoesToTheNearestCardStillInPlay) {
    struct Case {
        const char* what;
        double x, y;
        int expected;
    };
    // The board above without spots 1, 2, 4 and 7; the first three rows ask from places whose
    // cards are gone.
    const std::vector<SpotCentre> left = {{3, 20, 100}, {5, 130, 120}, {6, 140, 170}, {8, 40, 190}};
    const Case cases[] = {
        {"where spot 1 lay", 100, 100, 5},
        {"where spot 2 lay", 200, 100, 5},
        {"where spot 4 lay", 100, 20, 5},
        {"exactly between 3 and 8 (equal distances): the lower spot", 30, 145, 3},
        {"on a card in play", 140, 170, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(core::nearestTo(left, c.x, c.y), c.expected);
    }
    // With no card left the result is 0, so 0 can't serve as the number of a real spot.
    EXPECT_EQ(core::nearestTo({}, 0, 0), 0) << "no card left";
}

// Unlike nearestInDirection(), which gives 0 when nothing lies ahead, moveFocus() gives back the
// spot it started from, so its result can be taken as the new focus directly.
TEST(Navigation, TheNumberedMovesGoRoundTheCardsInPlayAndTheArrowsStayWhereNothingLiesAhead) {
    using core::Move;
    struct Case {
        const char* what;
        std::vector<SpotCentre> cards;
        int from;
        Move move;
        int expected;
    };
    // The gaps in the numbers leave room for spots that left: 1 before the first, 5 between two
    // and 20 after the last. All three cards lie on one row, so Right follows the same order as
    // the numbers.
    const std::vector<SpotCentre> three = {{3, 0, 0}, {7, 100, 0}, {12, 200, 0}};
    const std::vector<SpotCentre> one = {{9, 50, 50}};
    // Next from 5 takes the first higher number, 7, and previous the last lower one, 3; past
    // either end they wrap round, so 20 leads on to 3 and 1 back to 12. An arrow needs a centre to
    // start from, and a number missing from the list has none, so 5 stays 5.
    const Case cases[] = {
        {"first", three, 7, Move::First, 3},
        {"last", three, 7, Move::Last, 12},
        {"next", three, 3, Move::Next, 7},
        {"next from the last: round to the first", three, 12, Move::Next, 3},
        {"previous", three, 12, Move::Previous, 7},
        {"previous from the first: round to the last", three, 3, Move::Previous, 12},
        {"an arrow", three, 3, Move::Right, 7},
        {"an arrow with nothing ahead stays", three, 12, Move::Right, 12},
        {"one card: next stays on it", one, 9, Move::Next, 9},
        {"one card: previous stays on it", one, 9, Move::Previous, 9},
        {"one card: first and last are it", one, 9, Move::Last, 9},
        {"one card: an arrow stays", one, 9, Move::Up, 9},
        {"from a spot that left: next is the first after it", three, 5, Move::Next, 7},
        {"from a spot that left: previous is the last before it", three, 5, Move::Previous, 3},
        {"from a spot that left after the last: next goes round", three, 20, Move::Next, 3},
        {"from a spot that left before the first: previous goes round", three, 1, Move::Previous, 12},
        {"from a spot that left: first", three, 5, Move::First, 3},
        {"from a spot that left: an arrow leads nowhere", three, 5, Move::Right, 5},
        {"no cards: every move stays", {}, 4, Move::Next, 4},
        {"no cards: first stays", {}, 4, Move::First, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(core::moveFocus(c.cards, c.from, c.move), c.expected);
    }
}

} // namespace
