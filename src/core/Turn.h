#pragma once
// The rules of one turn: recording the revealed spots, the match test, who scores and who
// plays next, the end of the game and its result text, and the game's title line.

#include "core/Choices.h"
#include "core/GameState.h"

#include <string>
#include <vector>

namespace core {

// Turn holder captions, always compared as exact text.
inline const std::string PlayerOne = "Player One";
inline const std::string PlayerTwo = "Player Two";
inline const std::string ComputerPlayer = "Computer";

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
    std::string nextHolder;     // the Player caption afterwards
    Point point = Point::None;  // the caption that gains one
    bool startComputer = false; // enable TimerComp
    bool lockBoard = false;     // disable SpelPanel because the computer takes over
};

// Who scores and who plays next after a resolved turn. setsFound already counts a found set.
TurnOutcome turnOutcome(GameType gameType, const std::string& holder, bool match, int setsFound);

// The game is over once every face of the deal has been found.
bool gameOver(const GameState& state);

// The result shown on the board at the end of a game.
std::string resultText(GameType gameType, const std::string& errorsCaption, int scOne, int scTwo);

// The title line before the set size: the game type, and for games against the computer its level.
std::string titleStart(GameType gameType, int levelIndex);

// The end of the title line: the set size and " Cards".
std::string titleEnd(int setSize);

} // namespace core
