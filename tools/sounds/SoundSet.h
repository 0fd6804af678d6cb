// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's sound library: which sound stands at which index, in which format.

#include "core/SoundLibrary.h"

#include <vector>

namespace sounds {

constexpr unsigned MusicRate = 22050; // keeps snd.sdl well under 16 MB
constexpr unsigned EffectsRate = 44100;

// snd.sdl: the tick at 0, quiet spares at 1, 5 and 8, and the cues at 2, 3, 4, 6, 7, 9 and 10.
std::vector<core::LibrarySound> buildSoundLibrary();

// The main window's built-in library: the tick alone.
std::vector<core::LibrarySound> buildTickLibrary();

} // namespace sounds
