// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Handing freed memory back to the system.

namespace ui {

// A moment after a screen has been built and painted (its pictures decoded and scaled, the
// temporary buffers of that work freed), gives the memory the allocator keeps free back to the
// system, so a screen holds what it shows and not what building it needed. Calls made close
// together give it back once.
void giveBackFreedMemorySoon();

} // namespace ui
