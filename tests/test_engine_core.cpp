// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's rules without the window: the deal, the turn record and match test, scoring and
// turn passing, the end of the game, the titles and the computer's choice of cards.
#include "core/Computer.h"
#include "core/Deal.h"
#include "core/Turn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <tuple>

namespace {

using core::GameState;

// A fresh game state as Start leaves it before the deal.
GameState stateFor(int setSize) {
    GameState s;
    s.SetSize = setSize;
    return s;
}

TEST(Deal, EverySetSizeFillsItsRangeWithFullSetsAndFourteenDifferentPhotographs) {
    struct Case {
        int setSize, faceCount, spotRange;
    };
    const std::array<Case, 6> cases = {
        {{2, 14, 28}, {3, 9, 27}, {4, 7, 28}, {5, 5, 25}, {6, 4, 24}, {7, 4, 28}}};
    core::Random random(7);
    for (const Case& c : cases) {
        for (int round = 0; round < 50; ++round) {
            SCOPED_TRACE("set size " + std::to_string(c.setSize) + ", round " + std::to_string(round));
            GameState s = stateFor(c.setSize);
            // What an earlier game left behind: stale cards, removed spots, turn entries.
            s.CardFace.fill(9);
            s.OnBoard.fill(0);
            s.TurnSpots.fill(13);
            core::dealCards(s, random);

            std::array<int, core::MaxFaces + 1> copies{};
            for (int n = 1; n <= core::SpotCount; ++n) {
                EXPECT_EQ(s.OnBoard[n], 1) << "spot " << n;
                if (n > c.spotRange) {
                    EXPECT_EQ(s.CardFace[n], 0) << "spot " << n;
                } else {
                    ASSERT_GE(s.CardFace[n], 1) << "spot " << n;
                    ASSERT_LE(s.CardFace[n], c.faceCount) << "spot " << n;
                    ++copies[static_cast<std::size_t>(s.CardFace[n])];
                }
            }
            for (int f = 1; f <= c.faceCount; ++f) {
                EXPECT_EQ(copies[static_cast<std::size_t>(f)], c.setSize) << "face " << f;
            }
            for (int k = 1; k <= core::MaxSetSize; ++k) {
                EXPECT_EQ(s.TurnSpots[k], k <= c.setSize ? 0 : 13) << "turn position " << k;
            }
            std::set<int> pictures;
            for (int k = 1; k <= core::MaxFaces; ++k) {
                EXPECT_GE(s.FaceSlots[k].PictureNo, 1);
                EXPECT_LE(s.FaceSlots[k].PictureNo, core::PictureCount);
                pictures.insert(s.FaceSlots[k].PictureNo);
            }
            EXPECT_EQ(pictures.size(), 14u) << "a photograph shows on two faces";
        }
    }
}

TEST(Deal, OverManyDealsEveryPhotographOccurs) {
    core::Random random(11);
    std::array<int, core::PictureCount + 1> seen{};
    constexpr int deals = 500;
    for (int d = 0; d < deals; ++d) {
        GameState s = stateFor(2 + d % 6);
        core::dealCards(s, random);
        for (int k = 1; k <= core::MaxFaces; ++k) {
            ++seen[static_cast<std::size_t>(s.FaceSlots[k].PictureNo)];
        }
    }
    // Each photograph is expected 500 * 14 / 50 = 140 times.
    for (int p = 1; p <= core::PictureCount; ++p) {
        EXPECT_GT(seen[static_cast<std::size_t>(p)], 80) << "photograph " << p;
        EXPECT_LT(seen[static_cast<std::size_t>(p)], 200) << "photograph " << p;
    }
}

TEST(Deal, FirstAndLastFacesLandUniformlyOverTheRange) {
    // A placement that walks to the next free spot, or draws from too small a range, shows
    // here as spots that the first or the last face favours or never reaches.
    core::Random random(3);
    constexpr int deals = 7000;
    std::array<int, core::SpotCount + 1> firstFace{};
    std::array<int, core::SpotCount + 1> lastFace{};
    for (int d = 0; d < deals; ++d) {
        GameState s = stateFor(2);
        core::dealCards(s, random);
        for (int n = 1; n <= core::SpotCount; ++n) {
            firstFace[static_cast<std::size_t>(n)] += s.CardFace[n] == 1 ? 1 : 0;
            lastFace[static_cast<std::size_t>(n)] += s.CardFace[n] == 14 ? 1 : 0;
        }
    }
    const double expected = deals * 2.0 / 28.0; // 500 per spot
    for (int n = 1; n <= core::SpotCount; ++n) {
        EXPECT_NEAR(firstFace[static_cast<std::size_t>(n)], expected, expected * 0.25) << "spot " << n;
        EXPECT_NEAR(lastFace[static_cast<std::size_t>(n)], expected, expected * 0.25) << "spot " << n;
    }
}

TEST(Turn, RevealsFillPositionsInOrderAndOnlyPositionSetSizeCompletesTheTurn) {
    GameState s = stateFor(7);
    for (int k = 1; k <= 7; ++k) {
        EXPECT_FALSE(core::turnComplete(s)) << "before reveal " << k;
        core::recordTurnSpot(s, 20 + k);
        EXPECT_EQ(s.TurnSpots[k], 20 + k);
    }
    EXPECT_TRUE(core::turnComplete(s));
    core::recordTurnSpot(s, 5); // a full record leaves the spot out
    EXPECT_EQ(s.TurnSpots[7], 27);

    // Entries above the set size left by an earlier, larger game do not get in the way.
    GameState two = stateFor(2);
    two.TurnSpots = core::OneBased<std::int32_t, 7>({0, 0, 4, 5, 6, 7, 8});
    core::recordTurnSpot(two, 10);
    EXPECT_FALSE(core::turnComplete(two));
    core::recordTurnSpot(two, 11);
    EXPECT_TRUE(core::turnComplete(two));
    EXPECT_EQ(two.TurnSpots[1], 10);
    EXPECT_EQ(two.TurnSpots[2], 11);
    core::clearTurn(two);
    EXPECT_EQ(two.TurnSpots, (core::OneBased<std::int32_t, 7>({0, 0, 4, 5, 6, 7, 8})));
}

TEST(Turn, MatchTestComparesTheFirstSetSizePositions) {
    struct Case {
        const char* what;
        int setSize;
        std::array<int, 8> spots;
        bool match;
    };
    GameState s;
    // Faces by spot: 1..7 hold face 3, 8..9 face 5, 27 face 3, 28 holds no card.
    for (int n = 1; n <= 7; ++n) {
        s.CardFace[n] = 3;
    }
    s.CardFace[8] = 5;
    s.CardFace[9] = 5;
    s.CardFace[27] = 3;
    s.CardFace[28] = 0;
    const std::array<Case, 7> cases = {{
        {"pair", 2, {0, 8, 9, 1, 0, 0, 0, 0}, true},
        {"miss", 2, {0, 1, 8, 0, 0, 0, 0, 0}, false},
        {"seven equal", 7, {0, 1, 2, 3, 4, 5, 6, 27}, true},
        {"last of seven differs", 7, {0, 1, 2, 3, 4, 5, 6, 8}, false},
        {"first differs", 3, {0, 8, 1, 2, 0, 0, 0, 0}, false},
        {"stale entries above the set size", 3, {0, 1, 2, 3, 8, 9, 0, 0}, true},
        {"spots without a card never match", 2, {0, 28, 28, 0, 0, 0, 0, 0}, false},
    }};
    for (const Case& c : cases) {
        s.SetSize = c.setSize;
        std::copy(c.spots.begin() + 1, c.spots.end(), s.TurnSpots.begin()); // entry 0 unused
        EXPECT_EQ(core::isMatch(s), c.match) << c.what;
    }
}

TEST(Turn, ScoringAndTurnPassing) {
    using core::Point;
    constexpr auto One = core::GameType::OnePlayer;
    constexpr auto Two = core::GameType::TwoPlayers;
    constexpr auto Cpu = core::GameType::AgainstComputer;
    constexpr auto P1 = core::Holder::PlayerOne;
    constexpr auto P2 = core::Holder::PlayerTwo;
    constexpr auto Cp = core::Holder::Computer;
    constexpr auto No = core::Holder::Nobody;
    struct Case {
        core::GameType gameType;
        core::Holder holder;
        bool match;
        int setsFound;
        core::Holder next;
        Point point;
        bool startComputer;
        bool lockBoard;
    };
    const std::array<Case, 14> cases = {{
        {One, P1, true, 3, P1, Point::ScOne, false, false},
        {One, No, true, 3, No, Point::ScTwo, false, false},
        {One, P1, false, 3, No, Point::Errors, false, false},
        {One, No, false, 3, No, Point::Errors, false, false},
        {Two, P1, true, 3, P1, Point::ScOne, false, false},
        {Two, P2, true, 3, P2, Point::ScTwo, false, false},
        {Two, P1, false, 3, P2, Point::None, false, false},
        {Two, P2, false, 3, P1, Point::None, false, false},
        {Cpu, P1, true, 3, P1, Point::ScOne, false, false},
        {Cpu, P1, false, 3, Cp, Point::None, true, true},
        {Cpu, Cp, true, 3, Cp, Point::ScTwo, true, false},
        {Cpu, Cp, true, 14, Cp, Point::ScTwo, false, false},
        {Cpu, Cp, false, 3, P1, Point::None, false, false},
        {Cpu, P1, true, 14, P1, Point::ScOne, false, false},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("game type ") + std::to_string(static_cast<int>(c.gameType)) + ", '" +
                     core::holderCaption(c.holder) + "', " + (c.match ? "match" : "miss") + ", sets " +
                     std::to_string(c.setsFound));
        const core::TurnOutcome out = core::turnOutcome(c.gameType, c.holder, c.match, c.setsFound);
        EXPECT_EQ(out.nextHolder, c.next);
        EXPECT_EQ(out.point, c.point);
        EXPECT_EQ(out.startComputer, c.startComputer);
        EXPECT_EQ(out.lockBoard, c.lockBoard);
    }
}

TEST(Turn, GameEndsWhenEveryFaceIsFound) {
    const std::array<int, 8> faceCount = {0, 0, 14, 9, 7, 5, 4, 4};
    for (int setSize = 2; setSize <= 7; ++setSize) {
        GameState s = stateFor(setSize);
        const int sets = faceCount[static_cast<std::size_t>(setSize)];
        s.SetsFound = sets - 1;
        EXPECT_FALSE(core::gameOver(s)) << "set size " << setSize;
        s.SetsFound = sets;
        EXPECT_TRUE(core::gameOver(s)) << "set size " << setSize;
    }
}

TEST(Turn, ResultTexts) {
    constexpr auto One = core::GameType::OnePlayer;
    constexpr auto Two = core::GameType::TwoPlayers;
    constexpr auto Cpu = core::GameType::AgainstComputer;
    struct Case {
        core::GameType gameType;
        int errors;
        int one, two;
        const char* text;
    };
    const std::array<Case, 9> cases = {{
        {One, 0, 0, 0, "You Had 0 Errors"},
        {One, 1, 0, 7, "You Had 1 Errors"},
        {One, 23, 9, 0, "You Had 23 Errors"},
        {Two, 0, 8, 6, "Winner: Player One!"},
        {Two, 0, 6, 8, "Winner: Player Two!"},
        {Two, 0, 7, 7, "No Winner!"},
        {Cpu, 0, 8, 6, "Winner: Player One!"},
        {Cpu, 0, 6, 8, "Winner: Computer!"},
        {Cpu, 0, 7, 7, "No Winner!"},
    }};
    for (const Case& c : cases) {
        const core::Scoreboard board{core::Holder::Nobody, c.one, c.two, c.errors};
        EXPECT_EQ(core::resultText(c.gameType, board), c.text);
    }
    // Points compare as numbers, not as text.
    EXPECT_EQ(core::resultText(Two, core::Scoreboard{core::Holder::Nobody, 10, 9, 0}), "Winner: Player One!");
}

TEST(Turn, ChoicesAndTitles) {
    using core::GameType;
    // Each pick on the picture row reaches Start as the holder item that plays the type it names.
    using core::GameItem;
    using core::GamePick;
    const std::array<std::tuple<GamePick, GameItem, GameType>, 3> picks = {{
        {GamePick::OnePlayer, GameItem::OnePlayer, GameType::OnePlayer},
        {GamePick::AgainstComputer, GameItem::AgainstComputer, GameType::AgainstComputer},
        {GamePick::TwoPlayers, GameItem::TwoPlayers, GameType::TwoPlayers},
    }};
    for (const auto& [pick, item, type] : picks) {
        ASSERT_EQ(core::itemForPick(pick), item);
        EXPECT_EQ(core::gameTypeForItem(core::itemIndex(item)), type);
    }
    EXPECT_EQ(core::itemForPick(GamePick::None), std::nullopt);
    EXPECT_EQ(core::gameTypeForItem(-1), GameType::AgainstComputer); // the holder with nothing chosen
    EXPECT_EQ(core::gameTypeForItem(0), GameType::OnePlayer);
    EXPECT_EQ(core::gameTypeForItem(1), GameType::AgainstComputer);
    EXPECT_EQ(core::gameTypeForItem(2), GameType::TwoPlayers);
    for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(core::setSizeForItem(i), i + 2);
    }
    EXPECT_EQ(core::titleStart(GameType::OnePlayer, 3) + core::titleEnd(4), "One Player - 4 Cards");
    EXPECT_EQ(core::titleStart(GameType::TwoPlayers, 0) + core::titleEnd(7), "Two Players - 7 Cards");
    const std::array<const char*, 5> levels = {
        "Player Against Computer Game (beginner) - 2 Cards",
        "Player Against Computer Game (beginner/average) - 2 Cards",
        "Player Against Computer Game (average) - 2 Cards",
        "Player Against Computer Game (average/professional) - 2 Cards",
        "Player Against Computer Game (professional) - 2 Cards",
    };
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(core::titleStart(GameType::AgainstComputer, level) + core::titleEnd(2),
                  levels[static_cast<std::size_t>(level)]);
    }
}

// A computer turn's state: sets of two, all 28 spots in play, nothing remembered.
GameState computerState() {
    GameState s = stateFor(2);
    s.OnBoard.fill(1);
    return s;
}

// The computer's two cards of one turn.
std::pair<int, int> computerTurn(GameState& s, int level, core::Random& random) {
    core::clearComputerTurn(s);
    const int first = core::nextComputerCard(s, level, random);
    const int second = core::nextComputerCard(s, level, random);
    return {first, second};
}

TEST(Computer, AtTopLevelTakesThePairWithTheHighestSpotHigherSpotFirst) {
    GameState s = computerState();
    s.SeenFace[3] = 6;
    s.SeenFace[17] = 6;
    s.SeenFace[5] = 2;
    s.SeenFace[9] = 2;
    core::Random random(1);
    EXPECT_EQ(computerTurn(s, 4, random), std::make_pair(17, 3));
    EXPECT_EQ(s.CompFlips, 2);

    // Once that set is gone the other pair is next, again the higher spot first.
    s.OnBoard[3] = 0;
    s.OnBoard[17] = 0;
    EXPECT_EQ(computerTurn(s, 4, random), std::make_pair(9, 5));
}

TEST(Computer, NeverPicksARemovedSpot) {
    core::Random random(5);
    GameState s = computerState();
    // A remembered pair whose set is already found, and a half-remembered pair.
    s.SeenFace[1] = 4;
    s.SeenFace[2] = 4;
    s.OnBoard[1] = 0;
    s.OnBoard[2] = 0;
    for (const int removed : {7, 8, 20, 21, 27, 28}) {
        s.OnBoard[removed] = 0;
    }
    s.SeenFace[10] = 9;
    s.SeenFace[20] = 9;
    for (int turn = 0; turn < 2000; ++turn) {
        const auto [first, second] = computerTurn(s, 4, random);
        ASSERT_EQ(s.OnBoard[first], 1) << "spot " << first;
        ASSERT_EQ(s.OnBoard[second], 1) << "spot " << second;
        ASSERT_NE(first, second);
    }

    // With one set left, the random picks are its two spots.
    GameState last = computerState();
    last.OnBoard.fill(0);
    last.OnBoard[6] = 1;
    last.OnBoard[23] = 1;
    for (int turn = 0; turn < 50; ++turn) {
        const auto [first, second] = computerTurn(last, 0, random);
        EXPECT_EQ(std::min(first, second), 6);
        EXPECT_EQ(std::max(first, second), 23);
    }
}

TEST(Computer, RandomFirstCardIsNotFollowedByItsRememberedPartner) {
    // Spot 12 is remembered, its partner on spot 4 is not: no pair, so the first card is
    // random. When it is spot 4, the reveal remembers it, yet the second card stays random.
    core::Random random(9);
    GameState s = computerState();
    s.SeenFace[12] = 3;
    int partnerFirst = 0;
    int thenTwelve = 0;
    for (int turn = 0; turn < 27000; ++turn) {
        core::clearComputerTurn(s);
        if (core::nextComputerCard(s, 4, random) != 4) {
            continue;
        }
        s.SeenFace[4] = 3;
        const int second = core::nextComputerCard(s, 4, random);
        s.SeenFace[4] = 0;
        ++partnerFirst;
        thenTwelve += second == 12 ? 1 : 0;
    }
    ASSERT_GT(partnerFirst, 700);
    // Uniform over the 27 other spots: about 1/27 of the time.
    EXPECT_LT(thenTwelve, partnerFirst / 10);
}

TEST(Computer, LevelChancesForOneRememberedPair) {
    core::Random random(2024);
    const std::array<double, 4> expected = {0.0975, 29.0 / 225.0, 0.19, 0.36};
    constexpr int turns = 40000;
    for (int level = 0; level < 4; ++level) {
        GameState s = computerState();
        s.SeenFace[4] = 5;
        s.SeenFace[11] = 5;
        int taken = 0;
        for (int turn = 0; turn < turns; ++turn) {
            core::clearComputerTurn(s);
            const int first = core::nextComputerCard(s, level, random);
            if (s.CompPicks[2] != 0) {
                ++taken;
                // The last accepted candidate stands: (11, 4) when both draws accept.
                EXPECT_TRUE((first == 4 && s.CompPicks[2] == 11) || (first == 11 && s.CompPicks[2] == 4));
            }
        }
        const double share = static_cast<double>(taken) / turns;
        EXPECT_NEAR(share, expected[static_cast<std::size_t>(level)], 0.01) << "level " << level + 1;
    }
}

TEST(Computer, LastAcceptedCandidateStands) {
    // At level 4 (1 in 5) both candidates of one pair are accepted in about 4 % of turns; then
    // the scan's later candidate, from the higher spot, is the one taken.
    core::Random random(77);
    GameState s = computerState();
    s.SeenFace[4] = 5;
    s.SeenFace[11] = 5;
    int fromLow = 0;
    int fromHigh = 0;
    for (int turn = 0; turn < 20000; ++turn) {
        core::clearComputerTurn(s);
        const int first = core::nextComputerCard(s, 3, random);
        if (s.CompPicks[2] != 0) {
            (first == 4 ? fromLow : fromHigh) += 1;
        }
    }
    // Low only: 0.2 * 0.8 = 16 %; high (alone or after low): 20 %.
    EXPECT_NEAR(static_cast<double>(fromLow) / 20000, 0.16, 0.01);
    EXPECT_NEAR(static_cast<double>(fromHigh) / 20000, 0.20, 0.01);
}

} // namespace

// States the game's own code cannot reach stop the program, in every build.
TEST(ImpossibleStateDeathTest, AnIndexOutsideItsRangeOrAComputerTurnWithoutCardsStops) {
    core::OneBased<int, 3> numbers({10, 20, 30});
    EXPECT_EQ(numbers[1], 10);
    EXPECT_EQ(numbers[3], 30);
    EXPECT_DEATH(numbers[0] = 1, "impossible state: index >= 1 && index <= N");
    EXPECT_DEATH(numbers[4] = 1, "impossible state");

    GameState empty = stateFor(2);
    core::Random random(1);
    EXPECT_DEATH(core::randomPick(empty, false, random), "impossible state: any");
}
