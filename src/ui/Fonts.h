// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout's fonts, embedded in the program so the look never depends on the machine:
// Liberation Sans stands in for MS Sans Serif, Comic Neue for Comic Sans MS, Kaushan Script
// for Brush Script and Liberation Mono for Courier. Sizes are character heights in pixels.

#include <QFont>

namespace ui {

// Registers the embedded fonts once; later calls do nothing.
void loadFonts();

enum class FontFace { SansSerif, Comic, Brush, Mono };

QFont layoutFont(FontFace face, int pixelSize, bool bold = false, bool italic = false);

} // namespace ui
