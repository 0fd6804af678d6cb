// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the windows: menu strip and its lit words, menu and loading pictures, board
// background, high-score background, icons and the animated banner and static.
#pragma once

#include "Earth.h"
#include "Gif.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <map>
#include <vector>

namespace gen {

struct NamedImage {
    QString file; // file name under assets/pictures
    QImage image;
};

// The strip's base picture, the level picture and every lit picture, cut to their sizes.
std::vector<NamedImage> menuStripPictures();
// MENU and OK.
std::vector<NamedImage> buttonPictures();
// The backdrops of the score box and the wrong-move box (87 x 79), under their labels.
std::vector<NamedImage> scoreBoxPictures();

QImage loadingPicture(const Earth& earth);
QImage menuScreenPicture(const Earth& earth);
QImage boardBackground(const Earth& earth);
QImage highScoreBackground(const Earth& earth); // Format_Indexed8
std::vector<NamedImage> icons(const Earth& earth);

IndexedFrames titleAnimation();
IndexedFrames staticNoise(int w, int h, std::uint32_t seed);

} // namespace gen
