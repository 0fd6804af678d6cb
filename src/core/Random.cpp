// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Random.h"

#include <chrono>
#include <limits>

namespace core {

// Draws by rejection: values from the engine are thrown away until one lies below the largest
// usable multiple of n, and its remainder is the result. An n of 1 or less gives 0 without
// advancing the engine.
int Random::below(int n) {
    if (n <= 1) {
        return 0;
    }
    const auto range = static_cast<std::uint64_t>(n);
    // Reject the top incomplete block of the 64-bit range.
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % range;
    std::uint64_t value = engine_();
    while (value >= limit) {
        value = engine_();
    }
    return static_cast<int>(value % range);
}

std::uint64_t clockSeed() {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

} // namespace core
