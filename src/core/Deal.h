// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dealing a game: where the cards lie and which photograph each face shows.

#include "core/GameState.h"
#include "core/Random.h"

namespace core {

// Clears the board (CardFace 0 and OnBoard 1 on all 28 spots, TurnSpots 1..SetSize 0), places
// SetSize copies of each face 1..FaceCount on spots 1..SpotRange and chooses the photographs.
void dealCards(GameState& state, Random& random);

// Places the copies of every face in batches of SetSize draws over 1..SpotRange. A draw that
// hits a taken spot, or comes after the face's last copy, is a miss; a face is done after a
// batch that ended with a miss once all its copies lie. Each copy so lands uniformly among
// the spots still empty. Expects an empty board.
void placeCards(GameState& state, Random& random);

// Gives the 14 faces pairwise different photographs 1..50, in passes over the faces: each
// face draws a number and takes it when no face holds it yet, until no face is left without.
void choosePhotographs(GameState& state, Random& random);

} // namespace core
