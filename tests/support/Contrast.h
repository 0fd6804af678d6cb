// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Contrast as readers see it: relative luminance of sRGB colours and the ratio of two of them
// (1:1 for equal colours, 21:1 for black on white).

#include <QImage>
#include <QRgb>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace testing_support {

inline double relativeLuminance(QRgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

inline double contrastRatio(double luminanceA, double luminanceB) {
    return (std::max(luminanceA, luminanceB) + 0.05) / (std::min(luminanceA, luminanceB) + 0.05);
}

// The contrast of a label's text against what lies right around its letters, measured from a
// grab of the window: the letters' full-strength pixels against the pixels within two pixels
// of them that the letters themselves do not touch. Where the label lies under something
// else, the grab shows that instead, and the contrast tells.
inline double textContrastInWindow(QWidget* window, QWidget* label) {
    // Where the letters are: the label painted alone on black.
    QImage alone(label->size(), QImage::Format_RGB32);
    alone.fill(Qt::black);
    label->render(&alone, QPoint(), QRegion(), QWidget::DrawChildren);
    double strongest = 0;
    for (int y = 0; y < alone.height(); ++y) {
        for (int x = 0; x < alone.width(); ++x) {
            strongest = std::max(strongest, relativeLuminance(alone.pixel(x, y)));
        }
    }
    if (strongest <= 0) {
        return 1.0; // nothing drawn
    }
    const QImage shown = window->grab(QRect(label->mapTo(window, QPoint(0, 0)), label->size()))
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    if (shown.size() != alone.size()) {
        return 0.0;
    }
    auto level = [&](int x, int y) { return relativeLuminance(alone.pixel(x, y)) / strongest; };
    double letters = 0, around = 0;
    int letterCount = 0, aroundCount = 0;
    for (int y = 0; y < alone.height(); ++y) {
        for (int x = 0; x < alone.width(); ++x) {
            const double here = level(x, y);
            if (here >= 0.7) {
                letters += relativeLuminance(shown.pixel(x, y));
                ++letterCount;
                continue;
            }
            if (here > 0.05) {
                continue; // the letters' soft edges
            }
            bool nearLetter = false;
            for (int dy = -2; dy <= 2 && !nearLetter; ++dy) {
                for (int dx = -2; dx <= 2 && !nearLetter; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    nearLetter = nx >= 0 && ny >= 0 && nx < alone.width() && ny < alone.height() &&
                                 level(nx, ny) >= 0.7;
                }
            }
            if (nearLetter) {
                around += relativeLuminance(shown.pixel(x, y));
                ++aroundCount;
            }
        }
    }
    if (letterCount == 0 || aroundCount == 0) {
        return 1.0;
    }
    return contrastRatio(letters / letterCount, around / aroundCount);
}

} // namespace testing_support
