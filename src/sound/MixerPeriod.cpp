// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/MixerPeriod.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace sound {

// Offers OpenAL Soft a mixer period through an in-memory configuration file named by ALSOFT_CONF.
// offerMixerPeriod gives way when that variable is already set or when periodConfigured finds a
// period line in the system, XDG or home files; otherwise it returns an open descriptor. The
// caller opens the device and then hands the descriptor to withdrawMixerPeriod, for which -1 means
// there is nothing to undo.
bool periodConfigured() {
    std::vector<std::string> files = {"/etc/openal/alsoft.conf"};
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string list = dirs != nullptr && *dirs != 0 ? dirs : "/etc/xdg";
    // Empty entries are skipped: "/a::/b" gives /a at 0 to 2, nothing at 3, /b at 4 to 6, then at
    // is 7, past the size of 6, and the loop ends.
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t end = std::min(list.find(':', at), list.size());
        if (end > at) {
            files.push_back(list.substr(at, end - at) + "/alsoft.conf");
        }
        at = end + 1;
    }
    const char* home = std::getenv("HOME");
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (home != nullptr) {
        files.push_back(std::string(home) + "/.alsoftrc");
    }
    if (configHome != nullptr && *configHome != 0) {
        files.push_back(std::string(configHome) + "/alsoft.conf");
    } else if (home != nullptr) {
        files.push_back(std::string(home) + "/.config/alsoft.conf");
    }
    for (const std::string& file : files) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t first = line.find_first_not_of(" \t");
            // A prefix match, so period_size and periods both count, in whichever section they
            // stand; a line commented out with # does not.
            if (first != std::string::npos && line.compare(first, 6, "period") == 0) {
                return true;
            }
        }
    }
    return false;
}

int offerMixerPeriod() {
    static bool offered = false;
    if (offered || std::getenv("ALSOFT_CONF") != nullptr || periodConfigured()) {
        offered = true;
        return -1;
    }
    // Set before the attempt, so a failure below is not tried again.
    offered = true;
    const int fd = ::memfd_create("teskra-alsoft.conf", MFD_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    const std::string text = "[general]\nperiod_size=" + std::to_string(MixerPeriodFrames) +
                             "\nperiods=" + std::to_string(MixerPeriods) + "\n";
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        ::close(fd);
        return -1;
    }
    ::setenv("ALSOFT_CONF", ("/proc/self/fd/" + std::to_string(fd)).c_str(), 1);
    // The descriptor must stay open until OpenAL has read the file, since the path in ALSOFT_CONF
    // leads to it only while it is open.
    return fd;
}

void withdrawMixerPeriod(int fd) {
    if (fd >= 0) {
        ::unsetenv("ALSOFT_CONF"); // read by now; a program started from the game gets none
        ::close(fd);
    }
}

} // namespace sound
