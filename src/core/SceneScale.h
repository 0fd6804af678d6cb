// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One scale factor for the whole scene. The layout is made for a 1024 x 768 design area; the
// scene is drawn at the largest factor at which that area fits the screen, so a 1024 x 768
// screen shows it pixel for pixel and every other screen shows it larger or smaller. Where
// that factor is above 1 by at most OneToOneUpTo (1280 x 800 gives 1.0417), the scene is drawn
// pixel for pixel instead, with the extra pixels as margin: the pictures there are the 1x set
// anyway, and drawn at 1:1 they need no smoothing, look sharper and cost less to paint; the
// design area still fills at least 1 / OneToOneUpTo (89 %) of the screen's height or width.
// The player can force a factor with --scale=F.

#include <optional>
#include <string>

namespace core {

constexpr int DesignWidth = 1024;
constexpr int DesignHeight = 768;
// Below this the scene would be a few dozen pixels wide (and Qt's own factor stops here too).
constexpr double SmallestScale = 0.1;

// Up to this factor above 1 the scene is drawn pixel for pixel (and the pictures are the 1x
// set: ui::pictureScaleFor).
constexpr double OneToOneUpTo = 1.125;

// min(width / 1024, height / 768); 1 for a screen without a size.
double fitScale(int width, int height);

// The factor the scene is drawn at unless one is forced: fitScale, or 1 where fitScale lies
// above 1 by at most OneToOneUpTo.
double automaticScale(int width, int height);

struct ScaleChoice {
    double factor = 1.0;
    std::string warning; // one line for standard error when a forced factor was refused
};

// The factor for a screen of width x height physical pixels. forced is the text after
// "--scale=" when the option was given: a number above 0 and up to 1 is always taken, a larger
// one only when the design area fits the screen at it; anything else gives the warning and the
// automatic factor.
ScaleChoice chooseScale(int width, int height, const std::optional<std::string>& forced);

// The value of the last --scale=F among the arguments (argv[0] is skipped).
std::optional<std::string> scaleOption(int argc, const char* const* argv);

} // namespace core
