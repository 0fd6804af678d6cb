// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one pseudo-random generator. It is seeded once per run and passed to every
// rule that draws, so tests can fix the sequence.

#include <cstdint>
#include <random>

namespace core {

class Random {
  public:
    explicit Random(std::uint64_t seed = 0) : engine_(seed) {}

    void seed(std::uint64_t value) { engine_.seed(value); }

    // A uniform integer in 0..n-1 (n >= 1), without modulo bias and independent of the
    // standard library's distribution code, so a seed gives the same draws everywhere.
    int below(int n);

    // A uniform integer in 1..n.
    int oneTo(int n) { return below(n) + 1; }

  private:
    std::mt19937_64 engine_;
};

// A seed taken from the system clock, different for every run.
std::uint64_t clockSeed();

} // namespace core
