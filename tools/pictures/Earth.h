// SPDX-License-Identifier: GPL-3.0-or-later
// World pictures made from the NASA Blue Marble texture (an equirectangular 2:1 image).
#pragma once

#include <QImage>
#include <QString>

namespace gen {

class Earth {
  public:
    explicit Earth(const QString& texturePath);
    // Colour at a latitude and longitude in degrees, bilinear.
    QRgb sample(double latDeg, double lonDeg) const;
    // Miller cylindrical map of the band between topLat and the latitude that fills h rows.
    QImage millerMap(int w, int h, double topLat) const;
    // An orthographic globe of the given diameter on transparent ground, lit from the upper left,
    // centred on lat0/lon0, with a thin atmosphere rim.
    QImage globe(int diameter, double lat0, double lon0, double light = 1.0) const;

  private:
    QImage texture_;
};

} // namespace gen
