// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's sound effects, synthesised at 44 100 Hz stereo.

#include "Dsp.h"

#include <cstddef>

namespace sounds {

constexpr double EffectRate = 44100.0;
constexpr std::size_t TickFrames = 3276; // 74.3 ms: the built-in library's sound

Stereo renderTick();           // a short wooden tick
Stereo renderSetFound();       // a bright rising chime
Stereo renderCardTurned();     // a soft card flip
Stereo renderNoSet();          // a gentle falling "uh-oh"
Stereo renderTransition();     // a whoosh from left to right
Stereo renderClick();          // a crisp click
Stereo renderSpare(int which); // a very quiet short blip for the library's unused places

} // namespace sounds
