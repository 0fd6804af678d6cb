// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Slideshow.h"

#include "core/GameState.h"

namespace core {

// The caller owns the counter, the only state between calls; testing for equality draws from
// random once per cycle, so one photograph stays up.
SlideStep advanceSlide(std::int32_t& slideTick, Random& random) {
    SlideStep step;
    ++slideTick;
    if (slideTick == SlidePhotoTick) {
        step.showPhoto = true;
        step.photo = random.oneTo(PictureCount);
    }
    if (slideTick > SlideLastTick) {
        slideTick = 1;
        step.showStatic = true;
    }
    return step;
}

} // namespace core
