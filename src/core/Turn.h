// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of one turn: recording the revealed spots, the match test, who scores and who
// plays next, the end of the game and its result text, and the game's title line.

#include "core/Choices.h"
#include "core/GameState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace core {

// Who holds the turn, as the board's Player caption names it: "Player One", "Player Two",
// "Computer", or nobody (an empty caption, after a miss in a one-player game and at the end).
enum class Holder { Nobody, PlayerOne, PlayerTwo, Computer };

// The Player caption for a holder.
std::string holderCaption(Holder holder);

// The scoreboard: the turn holder, the points of both sides and the wrong moves. The board's
// captions show it and are written from it only; nothing reads them back.
struct Scoreboard {
    Holder holder = Holder::PlayerOne; // the Player caption of the window's layout
    std::int32_t scOne = 0;            // ScOne: player one
    std::int32_t scTwo = 0;            // ScTwo: player two, or the computer
    std::int32_t errors = 0;           // Errors: wrong moves in a one-player game
    bool operator==(const Scoreboard&) const = default;
};

// Start of a game: points and wrong moves back to 0; with two sides player one begins. A
// one-player game leaves the holder as it was (its caption is hidden).
void startScoreboard(Scoreboard& board, GameType gameType);

// The sets the computer can still find: with sets of two there are 14 faces in a game.
constexpr int ComputerFaceCount = 14;

// Stores the spot in the first free TurnSpots entry (1..7); a full record leaves it out.
void recordTurnSpot(GameState& state, int spot);

// The turn is complete when the entry at position SetSize holds a spot.
bool turnComplete(const GameState& state);

// All of the first SetSize revealed spots show the same face, and that face is a card.
bool isMatch(const GameState& state);

// Takes the found set off the board (OnBoard 0) and returns its spots in turn order.
std::vector<int> removeFoundSet(GameState& state);

// Empties the turn record, positions 1..SetSize.
void clearTurn(GameState& state);

// The computer's turn record is emptied at the start of every resolution and every game.
void clearComputerTurn(GameState& state);

enum class Point { None, ScOne, ScTwo, Errors };

struct TurnOutcome {
    Holder nextHolder = Holder::Nobody; // the turn holder afterwards
    Point point = Point::None;          // the caption that gains one
    bool startComputer = false;         // enable TimerComp
    bool lockBoard = false;             // disable SpelPanel because the computer takes over
};

// Who scores and who plays next after a resolved turn. setsFound already counts a found set.
TurnOutcome turnOutcome(GameType gameType, Holder holder, bool match, int setsFound);

// Applies a turn's outcome to the scoreboard: the next holder, and one more for who scored.
void applyOutcome(Scoreboard& board, const TurnOutcome& outcome);

// The end of a game: nobody holds the turn any more.
void endGame(Scoreboard& board);

// The game is over once every face of the deal has been found.
bool gameOver(const GameState& state);

// The result shown on the board at the end of a game.
std::string resultText(GameType gameType, const Scoreboard& board);

// The title line before the set size: the game type, and for games against the computer its level.
std::string titleStart(GameType gameType, int levelIndex);

// The end of the title line: the set size and " Cards".
std::string titleEnd(int setSize);

} // namespace core
