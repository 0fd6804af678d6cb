// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures and fonts compiled into the program: sizes, animations, distinct card faces,
// lit menu words that line up with the base strip, credits and fonts.
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QResource>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "Contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

QImage picture(const QString& name) {
    return QImage(":/pictures/" + name);
}

struct SizeCase {
    const char* file;
    int w;
    int h;
};

TEST(Pictures, EveryPictureExistsWithItsSize) {
    std::vector<SizeCase> cases = {
        {"Form2_StorBild1.png", 200, 200},
        {"StorBild1.png", 1000, 533},
        {"Bakgrund2.png", 1000, 533},
        {"Back.png", 135, 120},
        {"imageanim.gif", 400, 100},
        {"Imagenoise.gif", 135, 120},
        {"Imagenoisewide.gif", 380, 23},
        {"Imagemeny.png", 1000, 50},
        {"ImageLevelmeny.png", 280, 43},
        {"Imagehigh.png", 91, 31},
        {"Imagestart.png", 49, 34},
        {"Imagequit.png", 39, 32},
        {"ImageOnMusic.png", 26, 21},
        {"ImageOffMusic.png", 28, 20},
        {"ImageOnePlayer.png", 90, 21},
        {"Imageplayercomputer.png", 143, 21},
        {"Imageplayerplayer.png", 120, 21},
        {"Imagec1.png", 15, 20},
        {"Imagec2.png", 15, 20},
        {"Imagec3.png", 14, 20},
        {"Imagec4.png", 15, 21},
        {"Imagec5.png", 14, 20},
        {"Imagec6.png", 14, 21},
        {"Imagec7.png", 13, 21},
        {"Imagemenu.png", 81, 33},
        {"Imageok.png", 67, 28},
        {"Imagehighscoreback.png", 530, 283},
        {"icon32.png", 32, 32},
        {"icon64.png", 64, 64},
        {"icon128.png", 128, 128},
        {"icon256.png", 256, 256},
    };
    static std::vector<QByteArray> faceNames;
    for (int k = 1; k <= 50; ++k) {
        faceNames.push_back(QString("Rb%1.png").arg(k).toLatin1());
    }
    for (const QByteArray& n : faceNames) {
        cases.push_back({n.constData(), 135, 120});
    }
    for (const SizeCase& c : cases) {
        QImageReader reader(QString(":/pictures/") + c.file);
        ASSERT_TRUE(reader.canRead()) << c.file;
        EXPECT_EQ(reader.size(), QSize(c.w, c.h)) << c.file;
    }
}

// The 2x and 3x variants are drawn at build time into the build folder; they must hold exactly
// k times the pixels of their 1x picture each way, so that they are drawn at the same logical size.
TEST(Pictures, VariantsHoldTwiceAndThreeTimesThePixels) {
    const QString rcc = QStringLiteral(TESKRA_BINARY_DIR "/TeskraEarth-hidpi.rcc");
    if (!QFile::exists(rcc)) {
        GTEST_SKIP() << "the 2x and 3x pictures were not built (giflib or the Blue Marble texture missing)";
    }
    ASSERT_TRUE(QResource::registerResource(rcc));
    const QStringList pictures =
        QDir(QStringLiteral(":/pictures")).entryList({QStringLiteral("*.png"), QStringLiteral("*.gif")});
    int checked = 0;
    for (const QString& file : pictures) {
        if (file.contains(QLatin1Char('@')) || file.startsWith(QLatin1String("icon"))) {
            continue; // a variant itself, or an icon (drawn at each of its sizes instead)
        }
        QImageReader one(QStringLiteral(":/pictures/") + file);
        ASSERT_TRUE(one.canRead()) << file.toStdString();
        const QSize size = one.size();
        const int frames = one.imageCount();
        for (const int k : {2, 3}) {
            const QString name =
                QString(file).insert(file.lastIndexOf(QLatin1Char('.')), QStringLiteral("@%1x").arg(k));
            QImageReader variant(QStringLiteral(":/pictures/") + name);
            ASSERT_TRUE(variant.canRead()) << name.toStdString() << " is missing";
            EXPECT_EQ(variant.size(), size * k) << name.toStdString();
            EXPECT_EQ(variant.imageCount(), frames) << name.toStdString();
            EXPECT_EQ(variant.supportsAnimation(), one.supportsAnimation()) << name.toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 2 * 50) << "the faces and the window pictures";
    EXPECT_TRUE(QResource::unregisterResource(rcc));
}

TEST(Pictures, BitmapsAreOpaqueAndTheHighScoreBackIsPaletteBased) {
    for (const char* f : {"Form2_StorBild1.png", "StorBild1.png", "Bakgrund2.png", "Back.png", "Rb1.png",
                          "Imagemeny.png", "ImageLevelmeny.png"}) {
        EXPECT_FALSE(picture(f).hasAlphaChannel()) << f;
    }
    const QImage high = picture("Imagehighscoreback.png");
    EXPECT_EQ(high.format(), QImage::Format_Indexed8);
    EXPECT_LE(high.colorCount(), 256);
}

struct GifCase {
    const char* file;
    int frames;
    int maxColours;
};

TEST(Pictures, AnimationsLoopWithTheirFramesAndDelaysAndStayOpaque) {
    for (const GifCase& c : {GifCase{"imageanim.gif", 40, 256}, GifCase{"Imagenoise.gif", 10, 32},
                             GifCase{"Imagenoisewide.gif", 10, 32}}) {
        QImageReader reader(QString(":/pictures/") + c.file);
        ASSERT_TRUE(reader.supportsAnimation()) << c.file;
        EXPECT_EQ(reader.imageCount(), c.frames) << c.file;
        EXPECT_EQ(reader.loopCount(), -1) << c.file << " must loop forever";
        int frames = 0;
        QImage first;
        bool changes = false;
        while (reader.canRead()) {
            const QImage frame = reader.read();
            if (frame.isNull()) {
                break;
            }
            // The delay of the frame just read (Qt reports it once the frame is decoded).
            const int delay = reader.nextImageDelay();
            ++frames;
            EXPECT_EQ(delay, 50) << c.file << " frame " << frames;
            QSet<QRgb> colours;
            for (int y = 0; y < frame.height(); ++y) {
                for (int x = 0; x < frame.width(); ++x) {
                    const QRgb p = frame.pixel(x, y);
                    ASSERT_EQ(qAlpha(p), 255) << c.file << " frame " << frames << " at " << x << "," << y;
                    colours.insert(p);
                }
            }
            EXPECT_LE(colours.size(), c.maxColours) << c.file;
            if (first.isNull()) {
                first = frame;
            } else if (frame != first) {
                changes = true;
            }
        }
        EXPECT_EQ(frames, c.frames) << c.file;
        EXPECT_TRUE(changes) << c.file << " must animate";
    }
}

double meanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int j = 0; j < x.height(); ++j) {
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * x.width() * x.height());
}

TEST(Pictures, CardFacesDifferPairwiseByAClearMargin) {
    // Mean absolute difference per channel, 0..255. Two drawings of one place must be as far
    // apart as two different places, so the same-place rows have no lower bar.
    constexpr double kMargin = 25.0;
    std::vector<QImage> faces;
    for (int k = 1; k <= 50; ++k) {
        faces.push_back(picture(QString("Rb%1.png").arg(k)));
        ASSERT_FALSE(faces.back().isNull()) << k;
    }
    const QImage back = picture("Back.png");
    for (int i = 0; i < 50; ++i) {
        EXPECT_GT(meanDifference(faces[i], back), kMargin) << "Rb" << i + 1 << " looks like the back";
        for (int j = i + 1; j < 50; ++j) {
            EXPECT_GT(meanDifference(faces[i], faces[j]), kMargin) << "Rb" << i + 1 << " and Rb" << j + 1;
        }
    }
    for (auto [a, b] : {std::pair{2, 3}, std::pair{31, 32}, std::pair{38, 39}, std::pair{41, 45}}) {
        EXPECT_GT(meanDifference(faces[a - 1], faces[b - 1]), kMargin)
            << "same place, Rb" << a << " and Rb" << b;
    }
}

// A face as the eye takes it in at a glance: the picture above its caption band (135 x 104)
// averaged down to 8 x 8 cells of colour, each cell the exact area-weighted mean of the pixels
// it covers (a cell is 16.875 pixels wide and 13 high), as 192 values from 0 to 255.
std::vector<double> glanceThumbnail(const QImage& face) {
    constexpr int cells = 8, pictureHeight = 104;
    const QImage img = face.convertToFormat(QImage::Format_RGB32);
    const double cw = double(img.width()) / cells, ch = double(pictureHeight) / cells;
    std::vector<double> out;
    for (int cy = 0; cy < cells; ++cy) {
        for (int cx = 0; cx < cells; ++cx) {
            const double x0 = cx * cw, x1 = x0 + cw, y0 = cy * ch, y1 = y0 + ch;
            double sum[3] = {0, 0, 0}, area = 0;
            for (int y = int(y0); y < std::ceil(y1); ++y) {
                const double wy = std::min(y1, y + 1.0) - std::max(y0, double(y));
                for (int x = int(x0); x < std::ceil(x1); ++x) {
                    const double w = wy * (std::min(x1, x + 1.0) - std::max(x0, double(x)));
                    const QRgb p = img.pixel(x, y);
                    sum[0] += w * qRed(p);
                    sum[1] += w * qGreen(p);
                    sum[2] += w * qBlue(p);
                    area += w;
                }
            }
            for (const double v : sum) {
                out.push_back(v / area);
            }
        }
    }
    return out;
}

// Mean absolute difference of two thumbnails per channel and cell, 0..255.
double glanceDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += std::abs(a[i] - b[i]);
    }
    return sum / double(a.size());
}

TEST(Pictures, CardFacesCanBeToldApartAtAGlance) {
    // On a board of small cards two faces must not look alike at a glance: their coarse colour
    // thumbnails differ by at least 30 (half the median of all pairs, which is about 63). This
    // holds for two photographs of one place as well (2 / 3, 31 / 32, 38 / 39, 41 / 45).
    constexpr double kMinimum = 30.0;
    std::vector<std::vector<double>> thumbs;
    for (int k = 1; k <= 50; ++k) {
        const QImage face = picture(QString("Rb%1.png").arg(k));
        ASSERT_EQ(face.size(), QSize(135, 120)) << k;
        thumbs.push_back(glanceThumbnail(face));
    }
    std::vector<double> all;
    for (int i = 0; i < 50; ++i) {
        for (int j = i + 1; j < 50; ++j) {
            const double d = glanceDifference(thumbs[i], thumbs[j]);
            all.push_back(d);
            EXPECT_GE(d, kMinimum) << "Rb" << i + 1 << " and Rb" << j + 1 << " look alike at a glance";
        }
    }
    ASSERT_EQ(all.size(), 1225u);
    // The measure itself: the faces as a whole are far apart, so a bar of 30 singles out pairs.
    std::sort(all.begin(), all.end());
    EXPECT_GT((all[611] + all[612]) / 2, 2 * kMinimum);
}

// The measure on pictures made for it: equal pictures are 0 apart, black and white 255, and a
// change in the caption band below the picture does not count.
TEST(Pictures, GlanceDifferenceMeasuresThePictureAboveTheCaption) {
    QImage black(135, 120, QImage::Format_RGB32), white(135, 120, QImage::Format_RGB32);
    black.fill(Qt::black);
    white.fill(Qt::white);
    QImage band = black.copy();
    for (int y = 104; y < 120; ++y) {
        for (int x = 0; x < 135; ++x) {
            band.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    // The left half of the picture red: half the cells differ by 255 in one of three channels.
    QImage half = black.copy();
    for (int y = 0; y < 104; ++y) {
        for (int x = 0; x < 68; ++x) {
            half.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    const auto t = [](const QImage& i) { return glanceThumbnail(i); };
    EXPECT_DOUBLE_EQ(glanceDifference(t(black), t(black)), 0.0);
    EXPECT_NEAR(glanceDifference(t(black), t(white)), 255.0, 1e-9);
    EXPECT_NEAR(glanceDifference(t(black), t(band)), 0.0, 1e-9);
    EXPECT_NEAR(glanceDifference(t(black), t(half)), 255.0 / 6, 0.5);
}

int luminance(QRgb p) {
    return (qRed(p) * 299 + qGreen(p) * 587 + qBlue(p) * 114) / 1000;
}
bool isMarkerGreen(QRgb p) {
    return qGreen(p) > 150 && qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 50;
}

struct LitCase {
    const char* file;
    QRect strip;     // where the lit picture lies in the 1000 x 52 strip
    QRect clickArea; // the click area over the same word, empty for the commands
    bool overLevel;  // shown over the level picture (digit 1)
};

const std::vector<LitCase>& litCases() {
    static const std::vector<LitCase> cases = {
        {"Imagehigh.png", {836, 19, 91, 31}, {}, false},
        {"Imagestart.png", {786, 16, 49, 34}, {}, false},
        {"Imagequit.png", {929, 18, 39, 32}, {}, false},
        {"ImageOnMusic.png", {679, 29, 26, 21}, {679, 29, 26, 21}, false},
        {"ImageOffMusic.png", {707, 30, 28, 20}, {707, 30, 28, 20}, false},
        {"ImageOnePlayer.png", {24, 30, 90, 21}, {32, 30, 69, 17}, false},
        {"Imageplayercomputer.png", {98, 29, 143, 21}, {115, 27, 108, 21}, false},
        {"Imageplayerplayer.png", {223, 29, 120, 21}, {239, 27, 90, 21}, false},
        {"Imagec1.png", {381, 30, 15, 20}, {381, 29, 13, 18}, true},
        {"Imagec2.png", {394, 30, 15, 20}, {394, 29, 13, 18}, false},
        {"Imagec3.png", {407, 30, 14, 20}, {407, 29, 13, 18}, false},
        {"Imagec4.png", {420, 29, 15, 21}, {420, 29, 13, 18}, false},
        {"Imagec5.png", {433, 30, 14, 20}, {434, 29, 13, 18}, false},
        {"Imagec6.png", {447, 29, 14, 21}, {447, 29, 13, 18}, false},
        {"Imagec7.png", {460, 29, 13, 21}, {459, 28, 13, 18}, false},
    };
    return cases;
}

// The strip as the window shows it (1000 x 52, the base picture one row down), in card mode or
// with the level picture laid over it.
QImage stripImage(bool levelMode) {
    QImage strip(1000, 52, QImage::Format_RGB32);
    strip.fill(Qt::black);
    const QImage base = picture("Imagemeny.png").convertToFormat(QImage::Format_RGB32);
    const QImage level = picture("ImageLevelmeny.png").convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < base.height(); ++y) {
        for (int x = 0; x < base.width(); ++x) {
            strip.setPixel(x, y + 1, base.pixel(x, y));
        }
    }
    if (levelMode) {
        for (int y = 0; y < level.height(); ++y) {
            for (int x = 0; x < level.width(); ++x) {
                strip.setPixel(355 + x, 3 + y, level.pixel(x, y));
            }
        }
    }
    return strip;
}

bool close(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Pixels of the strip's word ink (brighter than the black strip) inside a rectangle.
QRect inkBox(const QImage& img, const QRect& r, int threshold = 60) {
    QRect box;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (luminance(img.pixel(x, y)) > threshold) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

TEST(Pictures, LitPicturesLineUpWithTheirWordsInTheStrip) {
    const QImage cardMode = stripImage(false), levelMode = stripImage(true);
    for (const LitCase& c : litCases()) {
        SCOPED_TRACE(c.file);
        const QImage lit = picture(c.file).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(lit.size(), c.strip.size());
        const QImage& backdrop = c.overLevel ? levelMode : cardMode;
        // The unlit word under the lit picture.
        const QRect word = inkBox(backdrop, c.clickArea.isNull() ? c.strip : c.clickArea);
        ASSERT_FALSE(word.isEmpty()) << "no word under the lit picture";

        // What the lit picture changes, and the colour it mostly changes to: the highlight.
        bool changes = false;
        QRect changed;
        int marker = 0;
        for (int y = 0; y < lit.height(); ++y) {
            for (int x = 0; x < lit.width(); ++x) {
                const QRgb l = lit.pixel(x, y);
                if (l != backdrop.pixel(c.strip.x() + x, c.strip.y() + y)) {
                    changes = true;
                    changed |= QRect(c.strip.x() + x, c.strip.y() + y, 1, 1);
                    marker += isMarkerGreen(l);
                }
            }
        }
        ASSERT_TRUE(changes) << "does not light its word";
        EXPECT_GE(marker, 8) << "no green marker";
        // The highlight's colour: what the lit picture shows right above the word.
        std::map<QRgb, int> above;
        for (int y = word.top() - 2; y < word.top(); ++y) {
            for (int x = word.left(); x <= word.right(); ++x) {
                ++above[lit.pixel(x - c.strip.x(), y - c.strip.y())];
            }
        }
        QRgb highlight = above.begin()->first;
        for (const auto& [colour, n] : above) {
            if (n > above[highlight]) {
                highlight = colour;
            }
        }
        QRect highlightBox;
        for (int y = 0; y < lit.height(); ++y) {
            for (int x = 0; x < lit.width(); ++x) {
                if (close(lit.pixel(x, y), highlight, 40)) {
                    highlightBox |= QRect(c.strip.x() + x, c.strip.y() + y, 1, 1);
                }
            }
        }
        // The highlight lies behind the word and changes nothing beyond itself.
        auto text = [](const QRect& r) {
            return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
                   "x" + std::to_string(r.height());
        };
        SCOPED_TRACE("word " + text(word) + ", highlight " + text(highlightBox) + ", changes " +
                     text(changed));
        EXPECT_TRUE(highlightBox.contains(word)) << "the highlight does not hold the word";
        EXPECT_TRUE(highlightBox.adjusted(-1, -1, 1, 1).contains(changed)) << "changes outside the highlight";

        // The lit word: the pixels inside the highlight that stand out from it.
        QRect litWord;
        double strongest = 0;
        const QRect inside = highlightBox.adjusted(1, 1, -1, -1);
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QRgb l = lit.pixel(x - c.strip.x(), y - c.strip.y());
                const double against = testing_support::contrastRatio(
                    testing_support::relativeLuminance(l), testing_support::relativeLuminance(highlight));
                if (against > 2.0) {
                    litWord |= QRect(x, y, 1, 1);
                }
                strongest = std::max(strongest, against);
            }
        }
        ASSERT_FALSE(litWord.isEmpty()) << "no word on the highlight";
        EXPECT_LE(std::abs(litWord.left() - word.left()), 1);
        EXPECT_LE(std::abs(litWord.right() - word.right()), 1);
        EXPECT_LE(std::abs(litWord.top() - word.top()), 1);
        EXPECT_LE(std::abs(litWord.bottom() - word.bottom()), 1);
        EXPECT_GE(strongest, 7.0) << "the lit word is faint on its highlight";
        if (!c.clickArea.isNull()) {
            EXPECT_TRUE(c.clickArea.contains(litWord))
                << "word at " << litWord.x() << "," << litWord.y() << " " << litWord.width() << "x"
                << litWord.height() << " outside its click area";
            EXPECT_TRUE(c.clickArea.contains(word)) << "unlit word outside its click area";
        }
    }
}

struct Rows {
    int count = 0; // rows of the capitals
    int last = -1; // the lowest of them: the baseline's row
};

// Rows of a word's capitals: the rows whose ink is at least a quarter of the fullest row's,
// so the overshoot of O and S, the tail of Q and the slash's ends do not count (share 4); for
// a digit every row with ink counts (share 0).
Rows capitalRows(const QImage& img, const QRect& r, const std::function<bool(QRgb)>& isInk, int share = 4) {
    std::vector<int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        int n = 0;
        for (int x = r.left(); x <= r.right(); ++x) {
            n += isInk(img.pixel(x, y));
        }
        counts.push_back(n);
    }
    const int fullest = *std::max_element(counts.begin(), counts.end());
    Rows rows;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] > 0 && (share == 0 || share * counts[i] >= fullest)) {
            ++rows.count;
            rows.last = r.top() + static_cast<int>(i);
        }
    }
    return rows;
}

TEST(Pictures, StripWordsAreLargeAndStandOutFromTheStrip) {
    const QImage cardMode = stripImage(false), levelMode = stripImage(true);
    auto bright = [](QRgb p) { return luminance(p) > 110; };
    struct Region {
        const char* what;
        QRect rect;
        bool level;
        int minCapitals;
    };
    std::vector<Region> regions = {
        {"TYPE OF GAME", {0, 3, 349, 22}, false, 8},
        {"NO. OF CARDS", {350, 3, 306, 22}, false, 8},
        {"CHOOSE LEVEL", {355, 3, 280, 22}, true, 8},
        {"MUSIC IN GAME", {657, 3, 103, 22}, false, 8},
    };
    for (const LitCase& c : litCases()) {
        if (!c.clickArea.isNull()) {
            regions.push_back({c.file, c.clickArea, c.overLevel, 9});
        }
    }
    for (const Region& r : regions) {
        SCOPED_TRACE(r.what);
        const QImage& strip = r.level ? levelMode : cardMode;
        const bool digit = std::string(r.what).rfind("Imagec", 0) == 0;
        EXPECT_GE(capitalRows(strip, r.rect, bright, digit ? 0 : 4).count, r.minCapitals);
        // The unlit words' full-strength strokes against the black strip.
        std::vector<double> ink;
        for (int y = r.rect.top(); y <= r.rect.bottom(); ++y) {
            for (int x = r.rect.left(); x <= r.rect.right(); ++x) {
                if (bright(strip.pixel(x, y))) {
                    ink.push_back(testing_support::relativeLuminance(strip.pixel(x, y)));
                }
            }
        }
        ASSERT_FALSE(ink.empty());
        std::sort(ink.begin(), ink.end());
        EXPECT_GE(testing_support::contrastRatio(ink[ink.size() * 4 / 5], 0.0), 7.0);
    }

    // The commands: capitals of 11 pixels, on one baseline, their buttons on one row.
    std::vector<int> baselines, buttonBottoms;
    for (const char* file : {"Imagestart.png", "Imagehigh.png", "Imagequit.png"}) {
        SCOPED_TRACE(file);
        const LitCase& c = *std::find_if(litCases().begin(), litCases().end(),
                                         [&](const LitCase& l) { return std::string(l.file) == file; });
        QImage shown = cardMode.copy();
        const QImage lit = picture(file).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < lit.height(); ++y) {
            for (int x = 0; x < lit.width(); ++x) {
                shown.setPixel(c.strip.x() + x, c.strip.y() + y, lit.pixel(x, y));
            }
        }
        auto white = [](QRgb p) { return luminance(p) > 200 && !isMarkerGreen(p); };
        const Rows capitals = capitalRows(shown, c.strip, white);
        EXPECT_GE(capitals.count, 11);
        const int baseline = capitals.last;
        int rim = -1;
        for (int y = c.strip.top(); y <= c.strip.bottom(); ++y) {
            for (int x = c.strip.left(); x <= c.strip.right(); ++x) {
                if (isMarkerGreen(shown.pixel(x, y))) {
                    rim = y;
                }
            }
        }
        baselines.push_back(baseline);
        buttonBottoms.push_back(rim);
    }
    EXPECT_EQ(baselines[0], baselines[1]);
    EXPECT_EQ(baselines[1], baselines[2]);
    EXPECT_EQ(buttonBottoms[0], buttonBottoms[1]);
    EXPECT_EQ(buttonBottoms[1], buttonBottoms[2]);
}

TEST(Pictures, DigitsOneToFiveLookTheSameInBothModesAndSixAndSevenAreCovered) {
    const QImage base = picture("Imagemeny.png").convertToFormat(QImage::Format_RGB32);
    const QImage level = picture("ImageLevelmeny.png").convertToFormat(QImage::Format_RGB32);
    // Digits 2 to 5: the level picture repeats the base pixels, so their lit pictures fit both.
    for (int x = 394; x < 447; ++x) {
        for (int y = 28; y < 45; ++y) {
            ASSERT_EQ(level.pixel(x - 355, y - 2), base.pixel(x, y)) << x << "," << y;
        }
    }
    // Digits 6 and 7 are drawn in the base and hidden in level mode.
    int baseInk = 0, levelInk = 0;
    for (int x = 447; x < 473; ++x) {
        for (int y = 28; y < 45; ++y) {
            baseInk += luminance(base.pixel(x, y)) > 80;
            levelInk += luminance(level.pixel(x - 355, y - 2)) > 80;
        }
    }
    EXPECT_GT(baseInk, 10);
    EXPECT_EQ(levelInk, 0);
}

TEST(Pictures, EveryFaceLabelHasCapitalsOfSevenPixels) {
    // The label band: the rows under the accent line, inside the postcard frame.
    auto white = [](QRgb p) { return std::min({qRed(p), qGreen(p), qBlue(p)}) >= 170; };
    for (int k = 1; k <= 50; ++k) {
        const QImage face = picture(QString("Rb%1.png").arg(k)).convertToFormat(QImage::Format_RGB32);
        EXPECT_GE(capitalRows(face, QRect(2, 105, 131, 14), white).count, 7) << "Rb" << k;
    }
}

TEST(Pictures, TheMenuGlobesGlowEndsBeforeThePicturesBottomEdge) {
    // Below the menu picture lies a black strip: a glow still lit in the last rows would end
    // there at a hard edge. Under the globe (x 470 to 980) the last rows are the night sky.
    const QImage menu = picture("StorBild1.png").convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    int n = 0;
    for (int y = menu.height() - 3; y < menu.height(); ++y) {
        for (int x = 470; x < 980; ++x) {
            sum += luminance(menu.pixel(x, y));
            ++n;
        }
    }
    EXPECT_LT(sum / n, 4.0);
}

TEST(Pictures, CreditsHaveOneLinePerFaceAndRepeatForRepeatedCaptions) {
    QFile f(":/pictures/credits.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains('\r'));
    ASSERT_TRUE(bytes.endsWith('\n'));
    const QStringList lines = QString::fromUtf8(bytes.chopped(1)).split('\n');
    ASSERT_EQ(lines.size(), 50);
    for (int k = 0; k < 50; ++k) {
        EXPECT_FALSE(lines[k].trimmed().isEmpty()) << "line " << k + 1;
    }
    EXPECT_EQ(lines[1], lines[2]);
    EXPECT_EQ(lines[37], lines[38]);
    EXPECT_EQ(lines[40], lines[44]);
    EXPECT_NE(lines[30], lines[31]);
}

TEST(Pictures, LayoutFontsAreEmbedded) {
    struct FontCase {
        const char* file;
        const char* family;
    };
    for (const FontCase& c :
         {FontCase{"LiberationSans-Regular.ttf", "Liberation Sans"},
          FontCase{"LiberationSans-Bold.ttf", "Liberation Sans"},
          FontCase{"LiberationSans-BoldItalic.ttf", "Liberation Sans"},
          FontCase{"LiberationMono-Regular.ttf", "Liberation Mono"},
          FontCase{"ComicNeue-Regular.otf", "Comic Neue"}, FontCase{"ComicNeue-Bold.otf", "Comic Neue"},
          FontCase{"KaushanScript-Regular.otf", "Kaushan Script"}}) {
        const int id = QFontDatabase::addApplicationFont(QString(":/fonts/") + c.file);
        ASSERT_GE(id, 0) << c.file;
        EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(c.family)) << c.file;
        // Stored as they are, so the game hands the font engine the program's own bytes
        // instead of a copy of each font.
        EXPECT_EQ(QResource(QString(":/fonts/") + c.file).compressionAlgorithm(), QResource::NoCompression)
            << c.file;
    }
}

} // namespace
