// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Announcements.h"

#include "core/Captions.h"

namespace core {

namespace {

// "Player Two's turn." in the games of two sides; nothing in a one-player game, whose turn
// never passes, or when nobody holds it.
std::string whoseTurn(GameType gameType, Holder holder) {
    if (gameType == GameType::OnePlayer || holder == Holder::Nobody) {
        return {};
    }
    // The leading space lets the result be appended straight after a finished sentence, while the
    // empty return above leaves no stray space behind.
    std::string said(" ");
    said.append(holderCaption(holder)).append("'s turn.");
    return said;
}

// Trailing spaces go first so the last visible character decides: "One Player - 2 Cards" gains a
// full stop, "Game won! " only loses its space, and empty or all-space text stays empty.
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

std::string cardName(int spot, std::string_view place) {
    std::string name("Card ");
    name.append(std::to_string(spot)).append(", ");
    // An empty place means the card is not shown, so a caller passing spotPlace's empty result
    // gets "face down".
    name.append(place.empty() ? std::string_view("face down") : place);
    return name;
}

std::string spotPlace(const GameState& state, int spot) {
    if (spot < 1 || spot > SpotCount) {
        return {};
    }
    const int face = state.CardFace[spot];
    // The face number indexes FaceSlots, so a value outside 1..MaxFaces must leave here before the
    // lookup.
    if (face < 1 || face > MaxFaces) {
        return {};
    }
    return spokenPlace(state.FaceSlots[face].PictureNo);
}

std::string computerCardAnnouncement(int spot, std::string_view place) {
    std::string said("Computer turns ");
    said.append(cardName(spot, place)).append(".");
    return said;
}

std::string startAnnouncement(GameType gameType, std::string_view title, Holder holder) {
    std::string said("New game: ");
    said.append(sentence(title)).append(whoseTurn(gameType, holder));
    return said;
}

std::string turnAnnouncement(GameType gameType, bool match, Holder next, bool gameOver,
                             std::string_view result) {
    std::string said(match ? "Set found." : "No set.");
    // Once the game is over nobody moves next, so the result replaces the turn and next is
    // ignored.
    if (gameOver) {
        said.append(" Game over: ").append(sentence(result));
    } else {
        said.append(whoseTurn(gameType, next));
    }
    return said;
}

} // namespace core
