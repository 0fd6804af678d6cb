#include "core/Turn.h"

#include <array>

namespace core {

void recordTurnSpot(GameState& state, int spot) {
    for (int k = 1; k <= MaxSetSize; ++k) {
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
    return state.TurnSpots[state.SetSize] != 0;
}

namespace {
int faceAt(const GameState& state, int spot) {
    return spot >= 1 && spot <= SpotCount ? state.CardFace[spot] : 0;
}
} // namespace

bool isMatch(const GameState& state) {
    const int first = faceAt(state, state.TurnSpots[1]);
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

TurnOutcome turnOutcome(GameType gameType, const std::string& holder, bool match, int setsFound) {
    TurnOutcome out;
    out.nextHolder = holder;
    if (match) {
        out.point = holder == PlayerOne ? Point::ScOne : Point::ScTwo;
        out.startComputer = holder == ComputerPlayer && setsFound < ComputerFaceCount;
        return out;
    }
    switch (gameType) {
    case GameType::OnePlayer:
        out.nextHolder.clear();
        out.point = Point::Errors;
        break;
    case GameType::TwoPlayers:
        out.nextHolder = holder != PlayerOne ? PlayerOne : PlayerTwo;
        break;
    case GameType::AgainstComputer:
        if (holder != PlayerOne) {
            out.nextHolder = PlayerOne;
        } else {
            out.nextHolder = ComputerPlayer;
            out.startComputer = setsFound < ComputerFaceCount;
            out.lockBoard = out.startComputer;
        }
        break;
    case GameType::None:
        break;
    }
    return out;
}

bool gameOver(const GameState& state) {
    return state.SetsFound == boardSize(state.SetSize).FaceCount;
}

std::string resultText(GameType gameType, const std::string& errorsCaption, int scOne, int scTwo) {
    if (gameType == GameType::OnePlayer) {
        return "You Had " + errorsCaption + " Errors";
    }
    if (scOne > scTwo) {
        return "Winner: Player One!";
    }
    if (scOne < scTwo) {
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
    if (levelIndex >= 0 && levelIndex < static_cast<int>(levels.size())) {
        title += levels[static_cast<std::size_t>(levelIndex)];
    }
    return title;
}

std::string titleEnd(int setSize) {
    return std::to_string(setSize) + " Cards";
}

} // namespace core
