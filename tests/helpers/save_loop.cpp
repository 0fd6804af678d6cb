// SPDX-License-Identifier: GPL-3.0-or-later
// A second copy of the game's save, for the tests that run saves in other processes:
//   save_loop <folder> <list> <count>
// saves list "old" or "new" (the two lists of SaveLists.h) into the folder `count` times, or
// until killed when count is 0. Exits 0 when every save succeeded; otherwise prints the error.
// List "new-over-damaged" saves the new list once over the folder's teskra.qwe as over a damaged
// file read at start, and prints the name the damaged file was kept under.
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
    if (which == "new-over-damaged") {
        try {
            core::FileIdentity damaged;
            if (!core::readHighScoreFile(std::string(argv[1]) + "/" + core::HighScoreFileName, &damaged)) {
                std::fprintf(stderr, "no list to read\n");
                return 1;
            }
            std::printf("kept as %s\n",
                        core::saveHighScoreFile(argv[1], testing_support::newList(), damaged).c_str());
        } catch (const core::Error& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
        return 0;
    }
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
