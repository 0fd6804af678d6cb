// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Announcements.h"

namespace core {

namespace {

// "Player Two's turn." in the games of two sides; nothing in a one-player game, whose turn
// never passes, or when nobody holds it.
std::string whoseTurn(GameType gameType, Holder holder) {
    if (gameType == GameType::OnePlayer || holder == Holder::Nobody) {
        return {};
    }
    std::string said(" ");
    said.append(holderCaption(holder)).append("'s turn.");
    return said;
}

std::string sentence(std::string_view text) {
    std::string s(text);
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    if (!s.empty() && s.back() != '.' && s.back() != '!') {
        s += '.';
    }
    return s;
}

} // namespace

std::string startAnnouncement(GameType gameType, std::string_view title, Holder holder) {
    std::string said("New game: ");
    said.append(sentence(title)).append(whoseTurn(gameType, holder));
    return said;
}

std::string turnAnnouncement(GameType gameType, bool match, Holder next, bool gameOver,
                             std::string_view result) {
    std::string said(match ? "Set found." : "No set.");
    if (gameOver) {
        said.append(" Game over: ").append(sentence(result));
    } else {
        said.append(whoseTurn(gameType, next));
    }
    return said;
}

} // namespace core
