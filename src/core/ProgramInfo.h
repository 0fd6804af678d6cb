// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two arguments that answer on the terminal instead of starting the game, as other desktop
// games do: --help and --version print their text and the program ends with status 0. Every
// other argument is left to the game (--scale=F, --message=TEXT) and to Qt.

#include <optional>
#include <string>

namespace core {

// The program's version, set by the build from the project's version.
std::string programVersion();

// The text to print for the first --help or --version among the arguments (argv[0] is
// skipped); nothing when neither is given.
std::optional<std::string> programInfoRequest(int argc, const char* const* argv);

} // namespace core
