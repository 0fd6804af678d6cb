// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/GameState.h"

#include <array>

namespace core {

namespace {
// Looks up the board for a set size. In each row SpotRange equals FaceCount times the set size, as
// in 9 * 3 = 27, so a full deal fills the range exactly.
struct BoardRow {
    int setSize;
    BoardSize size; // FaceCount, SpotRange
};
constexpr std::array<BoardRow, MaxSetSize - MinSetSize + 1> boardTable = {{
    {2, {14, 28}},
    {3, {9, 27}},
    {4, {7, 28}},
    {5, {5, 25}},
    {6, {4, 24}},
    {7, {4, 28}},
}};
} // namespace

BoardSize boardSize(int setSize) {
    for (const BoardRow& row : boardTable) {
        if (row.setSize == setSize) {
            return row.size;
        }
    }
    return {};
}

} // namespace core
