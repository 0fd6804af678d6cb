// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors raised by the game's rules carry the exact text the player is shown.

#include <stdexcept>
#include <string>

namespace core {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace core
