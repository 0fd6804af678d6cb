// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Turn.h"

#include <array>

namespace core {

// Keeps the rules of a turn as functions over a GameState and a Scoreboard that the caller owns.
// Turned spots fill TurnSpots from index 1, with 0 for an empty slot. Once the set is complete,
// isMatch compares the faces, turnOutcome works out the point and the next holder without changing
// anything, and applyOutcome writes them to the board. removeFoundSet reads the same slots, so it
// must run before clearTurn zeroes them.
void recordTurnSpot(GameState& state, int spot) {
    for (int k = 1; k <= MaxSetSize; ++k) {
        // With all slots taken the loop runs out and the spot is dropped.
        if (state.TurnSpots[k] == 0) {
            state.TurnSpots[k] = spot;
            return;
        }
    }
}

bool turnComplete(const GameState& state) {
    if (state.SetSize < 1 || state.SetSize > MaxSetSize) {
        return false;
    }
    // Slots fill in order, so the last one speaks for the set: with SetSize 3, TurnSpots[3] is
    // non-zero only after three spots.
    return state.TurnSpots[state.SetSize] != 0;
}

namespace {
int faceAt(const GameState& state, int spot) {
    return spot >= 1 && spot <= SpotCount ? state.CardFace[spot] : 0;
}
} // namespace

bool isMatch(const GameState& state) {
    const int first = faceAt(state, state.TurnSpots[1]);
    // Without this, empty slots, which all read as face 0, would compare equal and pass as a set.
    if (first == 0) {
        return false;
    }
    for (int k = 2; k <= state.SetSize && k <= MaxSetSize; ++k) {
        if (faceAt(state, state.TurnSpots[k]) != first) {
            return false;
        }
    }
    return true;
}

std::vector<int> removeFoundSet(GameState& state) {
    std::vector<int> removed;
    for (int k = 1; k <= state.SetSize && k <= MaxSetSize; ++k) {
        const int spot = state.TurnSpots[k];
        if (spot >= 1 && spot <= SpotCount) {
            state.OnBoard[spot] = 0;
            removed.push_back(spot);
        }
    }
    return removed;
}

// Clears by the current SetSize; lowering SetSize beforehand would leave old spots in the higher
// slots.
void clearTurn(GameState& state) {
    for (int k = 1; k <= state.SetSize && k <= MaxSetSize; ++k) {
        state.TurnSpots[k] = 0;
    }
}

void clearComputerTurn(GameState& state) {
    state.CompFlips = 0;
    for (int k = 1; k <= MaxSetSize; ++k) {
        state.CompPicks[k] = 0;
    }
}

std::string holderCaption(Holder holder) {
    switch (holder) {
    case Holder::PlayerOne:
        return "Player One";
    case Holder::PlayerTwo:
        return "Player Two";
    case Holder::Computer:
        return "Computer";
    case Holder::Nobody:
        break;
    }
    return {};
}

void startScoreboard(Scoreboard& board, GameType gameType) {
    board.scOne = 0;
    board.scTwo = 0;
    board.errors = 0;
    // A one-player game keeps the holder it had; turnOutcome makes it Nobody on the first miss.
    if (gameType != GameType::OnePlayer) {
        board.holder = Holder::PlayerOne;
    }
}

TurnOutcome turnOutcome(GameType gameType, Holder holder, bool match, int setsFound) {
    TurnOutcome out;
    out.nextHolder = holder;
    if (match) {
        // Whoever is not player one scores on the second side, also nobody after a miss in
        // a one-player game.
        out.point = holder == Holder::PlayerOne ? Point::ScOne : Point::ScTwo;
        // The computer goes on after its own match until setsFound reaches ComputerFaceCount.
        out.startComputer = holder == Holder::Computer && setsFound < ComputerFaceCount;
        return out;
    }
    switch (gameType) {
    case GameType::OnePlayer:
        out.nextHolder = Holder::Nobody;
        out.point = Point::Errors;
        break;
    case GameType::TwoPlayers:
        out.nextHolder = holder != Holder::PlayerOne ? Holder::PlayerOne : Holder::PlayerTwo;
        break;
    case GameType::AgainstComputer:
        if (holder != Holder::PlayerOne) {
            out.nextHolder = Holder::PlayerOne;
        } else {
            out.nextHolder = Holder::Computer;
            out.startComputer = setsFound < ComputerFaceCount;
            // The board is locked only when the turn passes from player one and the computer
            // really starts; a computer match starts it again without asking for the lock.
            out.lockBoard = out.startComputer;
        }
        break;
    case GameType::None:
        break;
    }
    return out;
}

void applyOutcome(Scoreboard& board, const TurnOutcome& outcome) {
    // Written even when no point is given, so the outcome must come from this board's current
    // holder.
    board.holder = outcome.nextHolder;
    switch (outcome.point) {
    case Point::ScOne:
        ++board.scOne;
        break;
    case Point::ScTwo:
        ++board.scTwo;
        break;
    case Point::Errors:
        ++board.errors;
        break;
    case Point::None:
        break;
    }
}

// The counts stay, so resultText gives the same answer before and after this.
void endGame(Scoreboard& board) {
    board.holder = Holder::Nobody;
}

bool gameOver(const GameState& state) {
    return state.SetsFound == boardSize(state.SetSize).FaceCount;
}

std::string resultText(GameType gameType, const Scoreboard& board) {
    if (gameType == GameType::OnePlayer) {
        return "You Had " + std::to_string(board.errors) + " Errors";
    }
    if (board.scOne > board.scTwo) {
        return "Winner: Player One!";
    }
    if (board.scOne < board.scTwo) {
        // The second side is named: the other player, or the computer.
        return gameType == GameType::TwoPlayers ? "Winner: Player Two!" : "Winner: Computer!";
    }
    return "No Winner!";
}

std::string titleStart(GameType gameType, int levelIndex) {
    switch (gameType) {
    case GameType::OnePlayer:
        return "One Player - ";
    case GameType::TwoPlayers:
        return "Two Players - ";
    case GameType::AgainstComputer:
    case GameType::None:
        break;
    }
    static const std::array<const char*, 5> levels = {
        " (beginner) - ",     " (beginner/average) - ", " (average) - ", " (average/professional) - ",
        " (professional) - ",
    };
    std::string title = "Player Against Computer Game";
    // An index outside 0 to 4 leaves the title without a level; 0 gives "Player Against Computer
    // Game (beginner) - ".
    if (levelIndex >= 0 && levelIndex < static_cast<int>(levels.size())) {
        title += levels[static_cast<std::size_t>(levelIndex)];
    }
    return title;
}

std::string titleEnd(int setSize) {
    return std::to_string(setSize) + " Cards";
}

} // namespace core
