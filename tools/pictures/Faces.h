// SPDX-License-Identifier: GPL-3.0-or-later
// The fifty postcards of the card faces and the card back.
#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace gen {

struct FaceCard {
    QString label;  // the place's name as printed on the card
    QString credit; // completes the slideshow caption after ", photo: "
    QImage image;   // 135 x 120
};

std::vector<FaceCard> faceCards();
QImage cardBack();

} // namespace gen
