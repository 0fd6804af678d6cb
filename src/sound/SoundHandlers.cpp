// SPDX-License-Identifier: GPL-3.0-or-later
// The sound steps of the main window's activation.
#include "app/TeskraEarthunit.h"

void TForm1::LoadSoundLibrary() {
    DGCSoundLib1.LoadFromFile("snd.sdl");
    DGCAudio1.setSoundLibrary(DGCSoundLib1);
}
