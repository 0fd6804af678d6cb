// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says when a game starts and when a turn is resolved.
#include "core/Announcements.h"
#include "core/Captions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using core::GameType;
using core::Holder;

TEST(AnnouncementsCore, TurnsSayTheirResultThenTheEndOrWhoseTurnItIs) {
    struct Case {
        GameType type;
        bool match;
        Holder next;
        bool over;
        const char* result;
        const char* said;
    };
    const std::vector<Case> cases = {
        {GameType::OnePlayer, true, Holder::PlayerOne, false, "", "Set found."},
        // A one-player miss leaves nobody holding the turn: nothing is said of it.
        {GameType::OnePlayer, false, Holder::Nobody, false, "", "No set."},
        {GameType::OnePlayer, true, Holder::PlayerOne, true, "You Had 3 Errors",
         "Set found. Game over: You Had 3 Errors."},
        {GameType::TwoPlayers, false, Holder::PlayerTwo, false, "", "No set. Player Two's turn."},
        {GameType::TwoPlayers, true, Holder::PlayerOne, false, "", "Set found. Player One's turn."},
        {GameType::TwoPlayers, true, Holder::PlayerTwo, true, "Winner: Player Two!",
         "Set found. Game over: Winner: Player Two!"},
        {GameType::AgainstComputer, false, Holder::Computer, false, "", "No set. Computer's turn."},
        {GameType::AgainstComputer, true, Holder::Computer, true, "No Winner!",
         "Set found. Game over: No Winner!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        EXPECT_EQ(core::turnAnnouncement(c.type, c.match, c.next, c.over, c.result), c.said);
    }
}

TEST(AnnouncementsCore, NewGamesSayTheirTitleAndWhoBegins) {
    EXPECT_EQ(core::startAnnouncement(GameType::OnePlayer, "One Player - 2 Cards", Holder::PlayerOne),
              "New game: One Player - 2 Cards.");
    EXPECT_EQ(core::startAnnouncement(GameType::TwoPlayers, "Two Players - 7 Cards", Holder::PlayerOne),
              "New game: Two Players - 7 Cards. Player One's turn.");
    // A title that ends in spaces is still one sentence.
    EXPECT_EQ(core::startAnnouncement(GameType::AgainstComputer, "Player/Computer Level 3 - 2 Cards  ",
                                      Holder::PlayerOne),
              "New game: Player/Computer Level 3 - 2 Cards. Player One's turn.");
}

TEST(AnnouncementsCore, CardsAreNamedByTheirNumberAndPlace) {
    EXPECT_EQ(core::cardName(7, ""), "Card 7, face down");
    EXPECT_EQ(core::cardName(28, "Paris, France"), "Card 28, Paris, France");
    EXPECT_EQ(core::computerCardAnnouncement(3, "Hogsby, Sweden"), "Computer turns Card 3, Hogsby, Sweden.");

    core::GameState state;
    state.CardFace[5] = 2;
    state.FaceSlots[2].PictureNo = 31;
    EXPECT_EQ(core::spotPlace(state, 5), "Paris, France, picture 1 of 2");
    EXPECT_EQ(core::spotPlace(state, 6), "") << "a spot without a card";
    EXPECT_EQ(core::spotPlace(state, 0), "");
    EXPECT_EQ(core::spotPlace(state, 29), "");
}

// Some places have two photographs (two faces that look different on the board): their spoken
// names must differ, or a player who only hears the cards would take them for a set.
TEST(AnnouncementsCore, EveryPhotographIsSpokenApartFromEveryOther) {
    const struct {
        int photo;
        const char* said;
    } cases[] = {
        {1, "Amboseli, Kenya"},
        {31, "Paris, France, picture 1 of 2"},
        {32, "Paris, France, picture 2 of 2"},
        {41, "Monte Carlo, Monaco, picture 1 of 2"},
        {45, "Monte Carlo, Monaco, picture 2 of 2"},
        {50, "Valakra, Hogsby, Sweden"},
        {0, ""},
        {51, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::spokenPlace(c.photo), c.said) << c.photo;
    }
    std::set<std::string> said;
    for (int k = 1; k <= core::PictureCount; ++k) {
        EXPECT_TRUE(said.insert(core::spokenPlace(k)).second) << core::spokenPlace(k) << " twice";
    }
}

} // namespace
