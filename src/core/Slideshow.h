// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The slideshow's cycle on the menu screen: static while the tick counter runs up to 29, a
// photograph from 30 through 100, and back to static (counter 1) on the tick after 100.

#include "core/Random.h"

#include <cstdint>

namespace core {

constexpr std::int32_t SlidePhotoTick = 30;
constexpr std::int32_t SlideLastTick = 100;

// What one tick changes on screen.
struct SlideStep {
    bool showPhoto = false;  // hide the static, show photograph `photo` with its caption
    int photo = 0;           // 1..50 when showPhoto
    bool showStatic = false; // show the static again, hide the photograph
};

// Advances the counter by one tick. Reaching SlidePhotoTick draws one photograph uniformly
// from 1..50; passing SlideLastTick resets the counter to 1. No tick does both.
SlideStep advanceSlide(std::int32_t& slideTick, Random& random);

} // namespace core
