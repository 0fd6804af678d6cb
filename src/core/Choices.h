// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu's choices and the three ways the game type is counted. The game keeps each count
// where the original design put it: the picture row remembers the last pick, the hidden
// choice holder carries the item index to Start, and the game state holds the type. The
// conversions between them live here and nowhere else.

#include <cstdint>
#include <optional>

namespace core {

// The game type in the game state (GameState::GameType); None before the first Start.
enum class GameType : std::int32_t { None = 0, OnePlayer = 1, TwoPlayers = 2, AgainstComputer = 3 };

// The last pick on the menu's picture row (GameState::GameChoice), in the row's order.
enum class GamePick : std::int32_t { None = 0, OnePlayer = 1, AgainstComputer = 2, TwoPlayers = 3 };

// The item index of the game choice holder RaGrGame, in its items' order.
enum class GameItem : int { OnePlayer = 0, AgainstComputer = 1, TwoPlayers = 2 };

// The item index of the music choice holder RaGrMusic.
enum class MusicItem : int { On = 0, Off = 1 };

constexpr int itemIndex(GameItem item) {
    return static_cast<int>(item);
}
constexpr int itemIndex(MusicItem item) {
    return static_cast<int>(item);
}

// The holder's item for a pick on the picture row; nothing for None.
std::optional<GameItem> itemForPick(GamePick pick);

// The game type Start plays for the holder's item index: any index that is not one of the
// one-player or two-player items plays against the computer.
GameType gameTypeForItem(int itemIndex);

// Whether the music choice holder says "On".
constexpr bool musicOn(int itemIndex) {
    return itemIndex == core::itemIndex(MusicItem::On);
}

// The computer's levels, 1..LevelCount.
constexpr int LevelCount = 5;

// The cards choice holder's items are the set sizes 2..7 in order; the level holder's are the
// computer's levels 1..5.
constexpr int setSizeForItem(int itemIndex) {
    return itemIndex + 2;
}
constexpr int cardsItemFor(int setSize) {
    return setSize - 2;
}
constexpr int levelItemFor(int level) {
    return level - 1;
}

} // namespace core
