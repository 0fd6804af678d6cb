// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Choices.h"

namespace core {

// Carries a menu pick to the holder's item and from there to the game type. The three enums number
// the modes differently: the computer game is pick 2, item 1 and type 3.
std::optional<GameItem> itemForPick(GamePick pick) {
    switch (pick) {
    case GamePick::OnePlayer:
        return GameItem::OnePlayer;
    case GamePick::AgainstComputer:
        return GameItem::AgainstComputer;
    case GamePick::TwoPlayers:
        return GameItem::TwoPlayers;
    case GamePick::None:
        break;
    }
    return std::nullopt;
}

GameType gameTypeForItem(int itemIndex) {
    // The parameter hides the function of the same name, hence the core:: qualification.
    if (itemIndex == core::itemIndex(GameItem::OnePlayer)) {
        return GameType::OnePlayer;
    }
    if (itemIndex == core::itemIndex(GameItem::TwoPlayers)) {
        return GameType::TwoPlayers;
    }
    return GameType::AgainstComputer;
}

} // namespace core
