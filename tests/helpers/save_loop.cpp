// SPDX-License-Identifier: GPL-3.0-or-later
// A second copy of the game's save, for the tests that run saves in other processes:
//   save_loop <folder> <list> <count>
// saves list "old" or "new" (the two lists of SaveLists.h) into the folder `count` times, or
// until killed when count is 0. Exits 0 when every save succeeded; otherwise prints the error.
#include "SaveLists.h"

#include "core/Error.h"
#include "core/HighScores.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: save_loop <folder> old|new <count>\n");
        return 2;
    }
    const std::string which = argv[2];
    const core::HighScoreList list = which == "old" ? testing_support::oldList() : testing_support::newList();
    const long count = std::strtol(argv[3], nullptr, 10);
    try {
        for (long i = 0; count == 0 || i < count; ++i) {
            core::saveHighScoreFile(argv[1], list);
        }
    } catch (const core::Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
