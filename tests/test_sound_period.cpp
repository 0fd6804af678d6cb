// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer's period the game gives OpenAL on a real device: its own, unless the machine's or the
// player's OpenAL configuration sets one, or one is given in ALSOFT_CONF. OpenAL reads its
// configuration once a process, so each case runs in a process of its own.
#include "CoreFixture.h"

#include "sound/DGCSound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Setting {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files; // relative to the player's home
    bool given;                                             // ALSOFT_CONF names the first file
    int mixesPerSecond;                                     // 44 100 Hz / period
};

// In the child: the player's home in a new folder, OpenAL's null device; exits with the mixes a
// second of the device it opened, or 1 when ALSOFT_CONF is still set for the game's children.
[[noreturn]] void openAndReport(const Setting& s, const std::filesystem::path& home) {
    std::filesystem::create_directories(home / ".config");
    for (const auto& [name, text] : s.files) {
        std::ofstream(home / name) << text;
    }
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (home / "xdg").c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    if (s.given) {
        ::setenv("ALSOFT_CONF", (home / s.files[0].first).c_str(), 1);
    } else {
        ::unsetenv("ALSOFT_CONF");
    }
    sound::DGCAudio audio{sound::SoundDevice::byName("No Output")};
    const bool leaked = !s.given && std::getenv("ALSOFT_CONF") != nullptr;
    std::_Exit(leaked ? 1 : audio.mixesPerSecond());
}

TEST(MixerPeriod, TheGamesOwnUnlessOneIsConfigured) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, where OpenAL starts anew
    testing_support::TempWorkingDir dir;
    const std::vector<Setting> settings = {
        {"nothing configured", {}, false, 44100 / 1280},
        {"the player's ~/.alsoftrc", {{".alsoftrc", "[general]\nperiod_size = 2048\n"}}, false, 44100 / 2048},
        {"the player's alsoft.conf",
         {{".config/alsoft.conf", "[general]\n  periods=4\nperiod_size=512\n"}},
         false,
         44100 / 512},
        {"a period only in a comment",
         {{".alsoftrc", "[general]\n#period_size=4096\n"}},
         false,
         44100 / 1280},
        {"ALSOFT_CONF", {{"given.conf", "[general]\nperiod_size=4096\n"}}, true, 44100 / 4096},
    };
    int n = 0;
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.what);
        const std::filesystem::path home = dir.path() / ("home" + std::to_string(n++));
        EXPECT_EXIT(openAndReport(s, home), ::testing::ExitedWithCode(s.mixesPerSecond), "");
    }
}

} // namespace
