// SPDX-License-Identifier: GPL-3.0-or-later
// Looping GIF animation writer on top of giflib.
#pragma once

#include <QRgb>
#include <QString>

#include <cstdint>
#include <vector>

namespace gen {

struct IndexedFrames {
    int width = 0;
    int height = 0;
    std::vector<QRgb> palette;                     // a power of two, 2..256 entries
    std::vector<std::vector<std::uint8_t>> frames; // width * height indices each
};

// Writes a GIF89a that loops forever: a full first frame, then each later frame as the smallest
// rectangle that changed, every frame opaque and shown for delayCs hundredths of a second.
void writeLoopingGif(const IndexedFrames& anim, int delayCs, const QString& path);

} // namespace gen
