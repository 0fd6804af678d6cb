// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Computer.h"

#include "core/Assert.h"

namespace core {

// Plays the computer's turn one card per call: the first call scans the remembered pairs through
// the level's draw, and random spots fill in when no pair was accepted. CompFlips and CompPicks
// carry the turn from call to call and are not reset here, so they must be zero when a turn
// begins.
bool levelAccepts(int levelIndex, Random& random) {
    switch (levelIndex) {
    case 0:
        return random.below(20) == 1;
    case 1:
        return random.below(15) == 1;
    case 2:
        return random.below(10) == 1;
    case 3:
        return random.below(5) == 1;
    case 4:
        return true;
    default:
        return false;
    }
}

void scanRememberedPairs(GameState& state, int levelIndex, Random& random) {
    for (int i = 1; i <= SpotCount; ++i) {
        if (state.SeenFace[i] == 0 || state.OnBoard[i] != 1) {
            continue;
        }
        // Starts at 1, not i + 1, so a lone pair gets two draws: at level index 3 it is accepted
        // with chance 1 - (4/5)^2 = 36%.
        for (int j = 1; j <= SpotCount; ++j) {
            if (j == i || state.SeenFace[j] != state.SeenFace[i] || state.OnBoard[j] != 1) {
                continue;
            }
            // Every candidate gets its own draw; a later acceptance replaces an earlier one.
            if (levelAccepts(levelIndex, random)) {
                state.CompPicks[1] = i;
                state.CompPicks[2] = j;
            }
        }
    }
}

int randomPick(const GameState& state, bool secondPick, Random& random) {
    auto eligible = [&](int spot) {
        return state.OnBoard[spot] == 1 && !(secondPick && spot == state.CompPicks[1]);
    };
    bool any = false;
    for (int n = 1; n <= SpotCount && !any; ++n) {
        any = eligible(n);
    }
    // A computer turn starts only while sets remain, so two spots are always in play;
    // without one the draw below would never end.
    TESKRA_ASSERT(any);
    int r = random.below(SpotCount) + 1;
    // Redrawing until a spot is eligible keeps the choice uniform among the eligible ones.
    while (!eligible(r)) {
        r = random.below(SpotCount) + 1;
    }
    return r;
}

int nextComputerCard(GameState& state, int levelIndex, Random& random) {
    ++state.CompFlips;
    if (state.CompFlips == 1) {
        scanRememberedPairs(state, levelIndex, random);
    }
    // The scan sets both picks or neither. After a random first card, pick 2 is still 0, so the
    // second call draws it at random without a new scan.
    if (state.CompPicks[1] == 0 || state.CompPicks[2] == 0) {
        if (state.CompFlips == 1) {
            state.CompPicks[1] = randomPick(state, false, random);
        } else if (state.CompFlips == 2) {
            state.CompPicks[2] = randomPick(state, true, random);
        }
    }
    return state.CompFlips == 1 ? state.CompPicks[1] : state.CompPicks[2];
}

} // namespace core
