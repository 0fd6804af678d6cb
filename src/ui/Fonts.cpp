// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QResource>

namespace ui {

// Registers the fonts found in the resource directory with Qt's font database, and builds each
// requested QFont by family name against that database, so registration has to come before the
// first lookup.
void loadFonts() {
    static bool loaded = false;
    if (loaded) {
        return;
    }
    // Set before the loop and never reset, so a font that fails to register is not tried again.
    loaded = true;
    const QDir fonts(QStringLiteral(":/fonts"));
    for (const QString& file : fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")})) {
        const QResource resource(fonts.filePath(file));
        // For a compressed resource data() points at the packed bytes, which are no font; such a
        // file goes through its path instead, where Qt unpacks it.
        if (resource.compressionAlgorithm() == QResource::NoCompression && resource.data() != nullptr) {
            // Read in place: the font engine keeps the bytes for as long as the program runs.
            QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                reinterpret_cast<const char*>(resource.data()), static_cast<qsizetype>(resource.size())));
        } else {
            QFontDatabase::addApplicationFont(fonts.filePath(file));
        }
    }
}

QFont layoutFont(FontFace face, int pixelSize, bool bold, bool italic) {
    loadFonts();
    QString family;
    QFont::StyleHint hint = QFont::SansSerif;
    switch (face) {
    case FontFace::SansSerif:
        family = QStringLiteral("Liberation Sans");
        break;
    case FontFace::Comic:
        family = QStringLiteral("Comic Neue");
        hint = QFont::Cursive;
        break;
    case FontFace::Brush:
        family = QStringLiteral("Kaushan Script");
        hint = QFont::Cursive;
        break;
    case FontFace::Mono:
        family = QStringLiteral("Liberation Mono");
        hint = QFont::Monospace;
        break;
    }
    QFont font(family);
    // The hint matters only when the family is not found: it steers Qt's choice of a substitute.
    font.setStyleHint(hint);
    // Pixels, unlike points, do not scale with the screen's DPI; Qt rejects a size of zero or
    // less.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace ui
