// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two high-score lists that differ in every line, for tests that tell a whole old file from a
// whole new one (and from anything torn between them).

#include "core/HighScores.h"

#include <string>

namespace testing_support {

inline core::HighScoreList oldList() {
    core::HighScoreList list = core::defaultHighScores();
    for (int k = 1; k <= core::RankCount; ++k) {
        const auto rank = static_cast<std::size_t>(k);
        list.keys[rank] = core::ScoreKey{3, 10 * k};
        list.texts[rank] = "old entry " + std::to_string(k);
    }
    return list;
}

inline core::HighScoreList newList() {
    core::HighScoreList list = core::defaultHighScores();
    for (int k = 1; k <= core::RankCount; ++k) {
        const auto rank = static_cast<std::size_t>(k);
        list.keys[rank] = core::ScoreKey{5, 1000 + k};
        list.texts[rank] = std::string(200, static_cast<char>('a' + k)); // a longer file
    }
    return list;
}

} // namespace testing_support
