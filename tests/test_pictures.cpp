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

#include <cmath>
#include <cstdlib>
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

TEST(Pictures, LitPicturesLineUpWithTheirWordsInTheStrip) {
    const QImage base = picture("Imagemeny.png").convertToFormat(QImage::Format_RGB32);
    const QImage level = picture("ImageLevelmeny.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(base.isNull());
    ASSERT_FALSE(level.isNull());
    // The strip as it looks in level mode: the level picture lies at 355,3 in the strip.
    QImage levelMode = base.copy();
    for (int y = 0; y < level.height(); ++y) {
        for (int x = 0; x < level.width(); ++x) {
            levelMode.setPixel(355 + x, 2 + y, level.pixel(x, y));
        }
    }
    const std::vector<LitCase> cases = {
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
    for (const LitCase& c : cases) {
        const QImage lit = picture(c.file).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(lit.size(), c.strip.size()) << c.file;
        const QImage& backdrop = c.overLevel ? levelMode : base;
        const QPoint origin = c.strip.topLeft() - QPoint(0, 1); // strip row y is base row y - 1
        int marker = 0;
        QRect brightened;
        for (int y = 0; y < lit.height(); ++y) {
            for (int x = 0; x < lit.width(); ++x) {
                const QRgb l = lit.pixel(x, y);
                const QRgb b = backdrop.pixel(origin.x() + x, origin.y() + y);
                if (l == b) {
                    continue;
                }
                if (isMarkerGreen(l) && !isMarkerGreen(b)) {
                    ++marker;
                    continue;
                }
                // Otherwise only the word's own ink may change, and only to brighter.
                ASSERT_GT(luminance(b), 0) << c.file << ": changed background at " << x << "," << y;
                ASSERT_GE(luminance(l), luminance(b)) << c.file << ": darker word pixel at " << x << "," << y;
                brightened |= QRect(origin.x() + x, origin.y() + y + 1, 1, 1); // back to strip rows
            }
        }
        EXPECT_GE(marker, 8) << c.file << " has no green marker";
        ASSERT_FALSE(brightened.isEmpty()) << c.file << " does not light its word";
        if (!c.clickArea.isNull()) {
            EXPECT_TRUE(c.clickArea.contains(brightened))
                << c.file << ": word at " << brightened.x() << "," << brightened.y() << " "
                << brightened.width() << "x" << brightened.height() << " outside its click area";
        }
    }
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
    }
}

} // namespace
