// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Navigation.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <tuple>

namespace core {

namespace {

// Picks the card that takes the keyboard focus. For an arrow, moveFocus finds the centre of the
// current card and passes it to nearestInDirection, which has offsetsOf turn each other card's
// position into a distance ahead and a distance aside, and keeps the least key. The remaining
// moves use only the order of the spot numbers. Spot 0 stands for no card in the results, so no
// real card may carry it.
struct Offsets {
    double along = 0;  // ahead in the direction (> 0) or behind
    double across = 0; // distance from the line through `from` in the direction, >= 0
};

Offsets offsetsOf(const SpotCentre& from, const SpotCentre& to, Direction direction) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // As y grows downwards, Up negates dy: from y 300 to y 200 gives dy -100 and so 100 ahead.
    switch (direction) {
    case Direction::Left:
        return {-dx, std::abs(dy)};
    case Direction::Right:
        return {dx, std::abs(dy)};
    case Direction::Up:
        return {-dy, std::abs(dx)};
    case Direction::Down:
        return {dy, std::abs(dx)};
    }
    return {};
}

} // namespace

int nearestInDirection(const std::vector<SpotCentre>& cards, const SpotCentre& from, Direction direction) {
    // (outside the cone, score, distance, spot): the least wins.
    std::optional<std::tuple<bool, double, double, int>> best;
    for (const SpotCentre& card : cards) {
        if (card.spot == from.spot) {
            continue;
        }
        const Offsets o = offsetsOf(from, card, direction);
        // Drops cards level with the start as well as those behind it, so a card with the very
        // same centre is never reached by an arrow.
        if (o.along <= 0) {
            continue;
        }
        // Tuples compare from left to right and false sorts before true, so any card inside the
        // cone beats all those outside. With 100 ahead and 0 aside the score is 100, which beats
        // 60 ahead and 30 aside at 120, although that centre is nearer.
        const auto key = std::make_tuple(o.across > o.along, o.along + 2 * o.across,
                                         std::hypot(o.along, o.across), card.spot);
        if (!best || key < *best) {
            best = key;
        }
    }
    return best ? std::get<3>(*best) : 0;
}

int nearestTo(const std::vector<SpotCentre>& cards, double x, double y) {
    std::optional<std::tuple<double, int>> best;
    for (const SpotCentre& card : cards) {
        const auto key = std::make_tuple(std::hypot(card.x - x, card.y - y), card.spot);
        if (!best || key < *best) {
            best = key;
        }
    }
    return best ? std::get<1>(*best) : 0;
}

int moveFocus(const std::vector<SpotCentre>& cards, int from, Move m) {
    // The moves below take front() or back(), which an empty vector does not have.
    if (cards.empty()) {
        return from;
    }
    const auto byNumber = [](const SpotCentre& c, int spot) { return c.spot < spot; };
    switch (m) {
    case Move::First:
        return cards.front().spot;
    case Move::Last:
        return cards.back().spot;
    case Move::Next: {
        // The search relies on ascending spots and does not need `from` among them: with 2, 5, 9,
        // both 5 and 6 lead to 9, and 9 wraps to 2.
        const auto after = std::lower_bound(cards.begin(), cards.end(), from + 1, byNumber);
        return after != cards.end() ? after->spot : cards.front().spot;
    }
    case Move::Previous: {
        const auto at = std::lower_bound(cards.begin(), cards.end(), from, byNumber);
        return at != cards.begin() ? std::prev(at)->spot : cards.back().spot;
    }
    case Move::Left:
    case Move::Right:
    case Move::Up:
    case Move::Down: {
        const auto at =
            std::find_if(cards.begin(), cards.end(), [from](const SpotCentre& c) { return c.spot == from; });
        if (at == cards.end()) {
            return from;
        }
        const Direction d = m == Move::Left    ? Direction::Left
                            : m == Move::Right ? Direction::Right
                            : m == Move::Up    ? Direction::Up
                                               : Direction::Down;
        const int to = nearestInDirection(cards, *at, d);
        return to != 0 ? to : from;
    }
    }
    return from;
}

} // namespace core
