// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TESKRA_ASSERT checks a state the game's own code cannot reach: a spot number out of range
// from the board's own handlers, a face without a photograph after the deal, a computer turn
// with no card left to pick. Unlike assert() it stays on in every build, so a broken
// invariant stops the program at once, naming the place and the condition, instead of
// letting it go on with wrong data.
//
// Outside input (files, clicks, keys) is never checked with it: that keeps its ordinary
// guards and error messages.

#define TESKRA_ASSERT(condition)                                                                             \
    ((condition) ? static_cast<void>(0) : ::core::assertionFailed(#condition, __FILE__, __LINE__))

namespace core {

// Reports "<file>:<line>: impossible state: <condition>" on stderr and aborts.
[[noreturn]] void assertionFailed(const char* condition, const char* file, int line);

} // namespace core
