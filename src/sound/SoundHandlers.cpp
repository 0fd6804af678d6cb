// SPDX-License-Identifier: GPL-3.0-or-later
// The sound steps of the main window's activation.
#include "app/TeskraEarthunit.h"

#include <iterator>

void TForm1::LoadSoundLibrary() {
    // Only the sounds of the cues are kept; the others are checked as they are read.
    DGCSoundLib1.setPlayedSounds({std::begin(core::PlayedCues), std::end(core::PlayedCues)});
    DGCSoundLib1.LoadFromFile("snd.sdl");
    DGCAudio1.setSoundLibrary(DGCSoundLib1);
}
