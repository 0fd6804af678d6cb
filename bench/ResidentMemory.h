// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The benchmarks' reading of their own resident memory.

#include <fstream>
#include <string>

namespace bench {

// Resident memory of this process in KiB (VmRSS), or -1 when it can't be read.
inline long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

} // namespace bench
