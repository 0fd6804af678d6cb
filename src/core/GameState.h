// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one record of variables that the main window's handlers share between events.
// Arrays are indexed from 1 like the spots (1..28), faces (1..14), turn positions (1..7)
// and ranks (1..9) they hold (core::OneBased checks every index).

#include "core/Choices.h"
#include "core/OneBased.h"

#include <cstdint>
#include <string>

namespace core {

constexpr int SpotCount = 28;
constexpr int MaxFaces = 14;
constexpr int MinSetSize = 2;
constexpr int MaxSetSize = 7;
constexpr int PictureCount = 50;
constexpr int RankCount = 9;

struct ScoreKey {
    std::int32_t Cards = 0;
    std::int32_t Errors = 0;
    bool operator==(const ScoreKey&) const = default;
};

// The nine lines of the high-score list, best first: the sort keys and the display texts.
struct HighScoreList {
    OneBased<ScoreKey, RankCount> keys;     // ranks 1..9
    OneBased<std::string, RankCount> texts; // ranks 1..9, Windows-1252 bytes
    bool operator==(const HighScoreList&) const = default;
};

// The photograph shown on every card of one face: holder Rb<PictureNo> of the main window.
struct FaceSlot {
    std::int32_t PictureNo = 0;
};

struct GameState {
    HighScoreList HighScores; // the window's HighList shows the texts
    OneBased<std::int32_t, SpotCount> CardFace;
    OneBased<std::int32_t, SpotCount> SeenFace;
    OneBased<std::int32_t, SpotCount> OnBoard;
    OneBased<std::int32_t, MaxSetSize> TurnSpots;
    OneBased<FaceSlot, MaxFaces> FaceSlots;
    OneBased<std::int32_t, MaxSetSize> CompPicks;
    std::int32_t SetsFound = 0;
    core::GameType GameType = core::GameType::None;
    std::int32_t SetSize = 0;
    std::int32_t CompFlips = 0;
    core::GamePick GameChoice = core::GamePick::None;
    std::int32_t CardsChoice = 0;
    std::int32_t SlideTick = 0;
};

// How many different faces are dealt and on how many spots, by set size.
struct BoardSize {
    int FaceCount = 0;
    int SpotRange = 0;
};

// Set sizes outside 2..7 give {0, 0}.
BoardSize boardSize(int setSize);

} // namespace core
