// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The slideshow's caption table: the place of each of the fifty photographs, joined with the
// photograph's credit as "place, photo: credit".

#include "core/GameState.h"

#include <string>
#include <string_view>

namespace core {

// Credits by photograph number 1..50.
using Credits = OneBased<std::string, PictureCount>;

// The place shown for photograph k (1..50); empty for any other k.
std::string_view photoPlace(int k);

// The place of photograph k as a screen reader says it: the place, and where more than one
// photograph shows that place, which of them it is ("Paris, France, picture 2 of 2"), so that
// two different faces never sound alike; empty for any k outside 1..50.
std::string spokenPlace(int k);

// The whole caption of photograph k: its place, ", photo: " and its credit.
std::string photoCaption(int k, std::string_view credit);

// Reads the credits text (UTF-8, one credit per line, line k for photograph k). A leading
// byte-order mark and line-end carriage returns are dropped; lines past the fiftieth are
// ignored and missing lines leave an empty credit.
Credits parseCredits(std::string_view text);

} // namespace core
