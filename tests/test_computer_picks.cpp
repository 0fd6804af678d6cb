// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's random picks, measured over many seeded turns: every spot still in play is
// equally likely for the first card, and every other one for the second (chi-square tests at
// the 0.1 % level with a fixed seed, so the outcome is the same on every run).
#include "core/Computer.h"
#include "core/GameState.h"
#include "core/Random.h"
#include "core/Turn.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

double chiSquare(const std::vector<int>& counts, double expected) {
    double sum = 0;
    for (const int observed : counts) {
        const double d = observed - expected;
        sum += d * d / expected;
    }
    return sum;
}

} // namespace

TEST(ComputerPicks, RandomPicksAreUniformOverTheSpotsInPlay) {
    // Removed sets in runs, at the ends too, so that a pick sliding on from a removed spot to
    // the next one in play would favour the spots after each run.
    const std::vector<int> removed = {1, 2, 3, 4, 9, 10, 17, 18, 19, 20, 27, 28};
    core::GameState state;
    state.SetSize = 2;
    state.OnBoard.fill(1);
    for (const int spot : removed) {
        state.OnBoard[spot] = 0;
    }
    std::vector<int> inPlay;
    std::map<int, int> index;
    for (int n = 1; n <= core::SpotCount; ++n) {
        if (state.OnBoard[n] == 1) {
            index[n] = static_cast<int>(inPlay.size());
            inPlay.push_back(n);
        }
    }
    const int k = static_cast<int>(inPlay.size()); // 16 spots
    const int turns = 40000;
    std::vector<int> first(static_cast<std::size_t>(k)), second(static_cast<std::size_t>(k));
    std::vector<int> pairs(static_cast<std::size_t>(k * k));
    core::Random random(20261221);
    for (int turn = 0; turn < turns; ++turn) {
        core::clearComputerTurn(state);
        const int a = core::nextComputerCard(state, 4, random); // nothing remembered: random picks
        const int b = core::nextComputerCard(state, 4, random);
        ASSERT_EQ(state.OnBoard[a], 1) << a;
        ASSERT_EQ(state.OnBoard[b], 1) << b;
        ASSERT_NE(a, b);
        ++first[static_cast<std::size_t>(index[a])];
        ++second[static_cast<std::size_t>(index[b])];
        ++pairs[static_cast<std::size_t>(index[a] * k + index[b])];
    }
    // Critical values of chi-square at 0.1 %: 15 degrees of freedom 37.70, 239 degrees 312.3.
    EXPECT_LT(chiSquare(first, static_cast<double>(turns) / k), 37.70);
    EXPECT_LT(chiSquare(second, static_cast<double>(turns) / k), 37.70);
    std::vector<int> offDiagonal;
    for (int i = 0; i < k; ++i) {
        EXPECT_EQ(pairs[static_cast<std::size_t>(i * k + i)], 0);
        for (int j = 0; j < k; ++j) {
            if (i != j) {
                offDiagonal.push_back(pairs[static_cast<std::size_t>(i * k + j)]);
            }
        }
    }
    EXPECT_LT(chiSquare(offDiagonal, static_cast<double>(turns) / (k * (k - 1))), 312.3);
}
