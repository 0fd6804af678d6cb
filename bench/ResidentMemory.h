// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The benchmarks' reading of their own resident memory.

#include <fstream>
#include <string>

namespace bench {

// A field of this process's /proc/self/status in KiB ("VmRSS:", "VmHWM:", ...), or -1 when it
// can't be read.
inline long statusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stol(line.substr(field.size()));
        }
    }
    return -1;
}

// Resident memory of this process in KiB (VmRSS), or -1 when it can't be read.
inline long residentKiB() {
    return statusKiB("VmRSS:");
}

// The most of it this process has had resident so far, in KiB (VmHWM), or -1.
inline long peakResidentKiB() {
    return statusKiB("VmHWM:");
}

} // namespace bench
