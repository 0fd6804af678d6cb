// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computer opponent's choice of cards: a remembered pair, accepted by chance according to
// its level, or random spots still in play. It plays sets of two only.

#include "core/GameState.h"
#include "core/Random.h"

namespace core {

// Levels are the level choice's item index: 0..3 accept a candidate pair with chance 1/20,
// 1/15, 1/10, 1/5 (a draw below n that must come out as 1); 4 always accepts.
bool levelAccepts(int levelIndex, Random& random);

// Offers every remembered pair still in play, once from each of its spots, to the level's
// draw; the last accepted candidate becomes CompPicks 1 and 2.
void scanRememberedPairs(GameState& state, int levelIndex, Random& random);

// A random spot in play, for the first pick or (different from the first) for the second.
// A computer turn always has one: no spot to pick is an impossible state (TESKRA_ASSERT).
int randomPick(const GameState& state, bool secondPick, Random& random);

// One card of the computer's turn: counts it in CompFlips, chooses the picks the first time
// and returns the spot to turn up now.
int nextComputerCard(GameState& state, int levelIndex, Random& random);

} // namespace core
