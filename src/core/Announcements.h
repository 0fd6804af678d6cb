// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader says when play changes without the player's own action: a game starts,
// a turn is resolved, the game ends. The texts are sentences a player would hear.

#include "core/Choices.h"
#include "core/GameState.h"
#include "core/Turn.h"

#include <string>
#include <string_view>

namespace core {

// A card as a player names it: "Card 7, face down" (no place given), "Card 7, Paris, France".
std::string cardName(int spot, std::string_view place);

// The place of the photograph dealt to a spot, as it is said (spokenPlace); empty when the spot
// holds no card.
std::string spotPlace(const GameState& state, int spot);

// A card the computer turns: "Computer turns Card 7, Paris, France."
std::string computerCardAnnouncement(int spot, std::string_view place);

// A new board: its title line ("One Player - 2 Cards"), and in the games of two sides whose
// turn it is.
std::string startAnnouncement(GameType gameType, std::string_view title, Holder holder);

// A resolved turn: "Set found." or "No set.", then either the end of the game with its result
// or, in the games of two sides, whose turn it is now.
std::string turnAnnouncement(GameType gameType, bool match, Holder next, bool gameOver,
                             std::string_view result);

} // namespace core
