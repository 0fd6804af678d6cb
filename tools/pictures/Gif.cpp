// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gif.h"

#include <QByteArray>
#include <QFile>

#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace gen {

namespace {

// Encodes indexed frames as a looping GIF in memory and then writes the bytes to disk in one go.
// giflib passes its output to a callback that appends to a QByteArray, and a small helper turns
// failed giflib calls into exceptions. The order of calls follows the file format: version, screen
// descriptor with the shared palette, loop block, then for each frame its control block, image
// descriptor and pixel rows. Each frame after the first is compared with the one before it to find
// the rectangle to store.
int appendToBuffer(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    // giflib treats a count other than length as a write error.
    return length;
}

void check(int result, const char* what) {
    if (result != GIF_OK) {
        throw std::runtime_error(std::string("giflib: ") + what);
    }
}

} // namespace

void writeLoopingGif(const IndexedFrames& anim, int delayCs, const QString& path) {
    const int w = anim.width;
    const int h = anim.height;
    const int colours = static_cast<int>(anim.palette.size());
    // The bit test accepts only powers of two: 8 & 7 is 0 and passes, 6 & 5 is 4 and is refused.
    if (colours < 2 || colours > 256 || (colours & (colours - 1)) != 0 || anim.frames.empty()) {
        throw std::runtime_error("bad GIF palette or no frames");
    }
    std::vector<GifColorType> entries(colours);
    for (int i = 0; i < colours; ++i) {
        entries[i] = {static_cast<GifByteType>(qRed(anim.palette[i])),
                      static_cast<GifByteType>(qGreen(anim.palette[i])),
                      static_cast<GifByteType>(qBlue(anim.palette[i]))};
    }
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, appendToBuffer, &error);
    if (!gif) {
        throw std::runtime_error("giflib: cannot open the encoder");
    }
    // Held by a unique_ptr so the map is also freed when a later check throws.
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(GifMakeMapObject(colours, entries.data()),
                                                                   GifFreeMapObject);
    // Must come before the screen descriptor, which writes the version into the header.
    EGifSetGifVersion(gif, true);
    check(EGifPutScreenDesc(gif, w, h, 8, 0, map.get()), "screen descriptor");

    // NETSCAPE2.0 application block: loop count 0 means forever.
    check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop block");
    check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), "loop block");
    // The 1 is the sub-block number; the two zeros are the loop count, low byte first.
    const unsigned char loop[3] = {1, 0, 0};
    check(EGifPutExtensionBlock(gif, 3, loop), "loop block");
    check(EGifPutExtensionTrailer(gif), "loop block");

    const std::vector<std::uint8_t>* previous = nullptr;
    for (const auto& frame : anim.frames) {
        int left = 0, top = 0, right = w - 1, bottom = h - 1;
        if (previous) {
            // The box starts inside out so the first differing pixel sets all four sides. Changes
            // at (3,5) and (7,6) give left 3, right 7, top 5, bottom 6, so a 5 x 2 image.
            left = w;
            top = h;
            right = -1;
            bottom = -1;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    if (frame[y * w + x] != (*previous)[y * w + x]) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
                }
            }
            // An identical frame still stores one pixel at the top left corner, which keeps its
            // delay in the animation.
            if (right < 0) {
                left = top = right = bottom = 0;
            }
        }
        GraphicsControlBlock gcb{};
        // The old picture must stay on screen, because later frames hold only the changed
        // rectangle.
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.UserInputFlag = false;
        gcb.DelayTime = delayCs;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        const size_t extLength = EGifGCBToExtension(&gcb, ext);
        check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extLength), ext),
              "frame control");
        const int fw = right - left + 1;
        const int fh = bottom - top + 1;
        check(EGifPutImageDesc(gif, left, top, fw, fh, false, nullptr), "image descriptor");
        std::vector<GifPixelType> row(fw);
        for (int y = top; y <= bottom; ++y) {
            std::copy_n(frame.begin() + y * w + left, fw, row.begin());
            check(EGifPutLine(gif, row.data(), fw), "pixels");
        }
        previous = &frame;
    }
    // Closing writes the end of the stream, so bytes is complete only after this. The target file
    // is opened later still, so a failed encode leaves an existing file as it was.
    if (EGifCloseFile(gif, &error) != GIF_OK) {
        throw std::runtime_error("giflib: cannot finish the file");
    }
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

} // namespace gen
