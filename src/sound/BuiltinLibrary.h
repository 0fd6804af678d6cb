// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built-in sound library of the main window (one sound, "tick"), compiled into the program
// from assets/tick.sdl by cmake/BuiltinSound.cmake.

#include <span>

namespace sound {

std::span<const unsigned char> builtinLibraryBytes();

} // namespace sound
