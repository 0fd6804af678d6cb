// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SceneScale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace core {

// Decides the scene's scale factor from the screen size and an optional forced value. The text
// found by scaleOption is meant for chooseScale, which parses it and checks it against the fit,
// falling back to the automatic factor with a warning. A width or height of 0 or less counts as a
// fit of 1.
double fitScale(int width, int height) {
    if (width <= 0 || height <= 0) {
        return 1.0;
    }
    return std::min(static_cast<double>(width) / DesignWidth, static_cast<double>(height) / DesignHeight);
}

double automaticScale(int width, int height) {
    const double fit = fitScale(width, height);
    // A 1152 x 864 screen fits exactly 1.125 and gets 1; 1920 x 1080 keeps 1.40625, and fits below
    // 1 are unchanged.
    return fit > 1.0 && fit <= OneToOneUpTo ? 1.0 : fit;
}

namespace {

std::string describe(double factor) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", factor);
    return text;
}

} // namespace

ScaleChoice chooseScale(int width, int height, const std::optional<std::string>& forced) {
    const double fit = fitScale(width, height);
    const double automatic = automaticScale(width, height);
    if (!forced) {
        return {automatic, {}};
    }
    const std::string& text = *forced;
    double value = 0.0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    std::string problem;
    // Parsing stops at the first character that does not belong, so "1.5x" is caught by end !=
    // last. NaN needs its own test because it would fail every comparison below and be accepted.
    if (text.empty() || error != std::errc() || end != last || std::isnan(value)) {
        problem = "is not a number";
    } else if (value <= 0.0) {
        problem = "must be above 0";
    } else if (value < SmallestScale) {
        problem = "is too small (the smallest is " + describe(SmallestScale) + ")";
    } else if (value > 1.0 && value > fit * (1.0 + 1e-9)) {
        // The tiny tolerance in the test admits a factor that exceeds the fit only by rounding. On
        // 800 x 600 a forced 1 passes, and the limit quoted for a forced 2 is 1, not 0.78125.
        problem = "is too large: the " + std::to_string(DesignWidth) + " x " + std::to_string(DesignHeight) +
                  " scene does not fit a " + std::to_string(width) + " x " + std::to_string(height) +
                  " screen above " + describe(std::max(1.0, fit));
    }
    if (problem.empty()) {
        return {value, {}};
    }
    return {automatic, "TeskraEarth: --scale=" + text + " " + problem + "; using the automatic scale " +
                           describe(automatic) + "."};
}

std::optional<std::string> scaleOption(int argc, const char* const* argv) {
    constexpr std::string_view prefix = "--scale=";
    std::optional<std::string> value;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
        if (arg.substr(0, prefix.size()) == prefix) {
            // No break here, so a later option overrides an earlier one. A bare "--scale=" yields
            // an empty text, which chooseScale refuses.
            value = std::string(arg.substr(prefix.size()));
        }
    }
    return value;
}

} // namespace core
