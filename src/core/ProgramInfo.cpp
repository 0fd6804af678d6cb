// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ProgramInfo.h"

#include <string_view>

#ifndef TESKRA_VERSION
#error "TESKRA_VERSION is set by the build"
#endif

namespace core {

// Builds the texts that answer --help and --version and returns them to the caller, printing
// nothing itself. Both texts take the version from here, so they cannot disagree. The value comes
// from a macro, without which compilation stops.
std::string programVersion() {
    return TESKRA_VERSION;
}

namespace {

std::string helpText() {
    // Adjacent literals merge before any + is applied, so each + has a std::string on one side;
    // two bare literals could not be added.
    return "Usage: teskra-earth [--scale=F]\n"
           "       TeskraEarth [--scale=F]\n"
           "\n"
           "Teskra Earth " +
           programVersion() +
           ", a memory card game with pictures of places\n"
           "around the world. It fills the screen and is played with the mouse or the\n"
           "keyboard.\n"
           "\n"
           "  --scale=F   draw the scene, laid out for 1024 x 768, at F times that size\n"
           "              (--scale=1: pixel for pixel) instead of the largest that fits\n"
           "              (1:1 where that is at most 1.125); F is at least 0.1, and one\n"
           "              above 1 must fit the screen\n"
           "  --help      print this help and exit\n"
           "  --version   print the version and exit\n"
           "\n"
           "teskra-earth runs the game in the folder $XDG_DATA_HOME/teskra-earth (by default\n"
           "~/.local/share/teskra-earth), where it finds the sound library snd.sdl and keeps\n"
           "the high-score file teskra.qwe. TeskraEarth, the game itself, reads both from\n"
           "the folder it is started in.\n";
}

std::string versionText() {
    return "Teskra Earth " + programVersion() + "\n" +
           "Licence GPL-3.0-or-later: <https://www.gnu.org/licenses/gpl-3.0.html>\n";
}

} // namespace

// The first match decides, so "--help --version" gives the help. Arguments are compared whole:
// "--help=x" matches neither.
std::optional<std::string> programInfoRequest(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        // A null entry becomes an empty text, because a string_view must not be built from a null
        // pointer.
        const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
        if (arg == "--help") {
            return helpText();
        }
        if (arg == "--version") {
            return versionText();
        }
    }
    return std::nullopt;
}

} // namespace core
