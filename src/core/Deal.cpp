// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Deal.h"

#include <algorithm>

namespace core {

// Deals a new game from SetSize, which must be set beforehand: the board is cleared, the cards are
// placed, then the photographs are chosen. Placing treats face 0 as an empty spot, so the clearing
// has to come first.
void dealCards(GameState& state, Random& random) {
    for (int n = 1; n <= SpotCount; ++n) {
        state.CardFace[n] = 0;
        state.OnBoard[n] = 1;
    }
    for (int k = 1; k <= state.SetSize && k <= MaxSetSize; ++k) {
        state.TurnSpots[k] = 0;
    }
    placeCards(state, random);
    choosePhotographs(state, random);
}

void placeCards(GameState& state, Random& random) {
    const BoardSize board = boardSize(state.SetSize);
    for (int face = 1; face <= board.FaceCount; ++face) {
        int placed = 0;
        bool miss = false;
        do {
            for (int draw = 1; draw <= state.SetSize; ++draw) {
                const int r = random.oneTo(board.SpotRange);
                if (state.CardFace[r] != 0 || placed == state.SetSize) {
                    miss = true;
                } else {
                    state.CardFace[r] = face;
                    ++placed;
                    miss = false;
                }
            }
        } while (!(miss && placed == state.SetSize));
    }
}

void choosePhotographs(GameState& state, Random& random) {
    for (int k = 1; k <= MaxFaces; ++k) {
        state.FaceSlots[k].PictureNo = 0;
    }
    auto taken = [&state](int number) {
        return std::any_of(state.FaceSlots.begin(), state.FaceSlots.end(),
                           [number](const FaceSlot& slot) { return slot.PictureNo == number; });
    };
    // Later passes redraw for every face, so one that already has a photograph may change it; the
    // numbers stay different because only an unheld one is taken.
    do {
        for (int k = 1; k <= MaxFaces; ++k) {
            const int r = random.oneTo(PictureCount);
            if (!taken(r)) {
                state.FaceSlots[k].PictureNo = r;
            }
        }
    } while (taken(0));
}

} // namespace core
