// SPDX-License-Identifier: GPL-3.0-or-later
// What the components paint and when: opaque painters, no repaint when the board is locked,
// stretched pictures that look as a direct smooth paint does, animations that repaint only
// the pixels a frame changes, and labels that take a colour given while they were hidden.
#include "ui/Components.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Counts the paint events of every widget it watches.
class PaintCounter : public QObject {
  public:
    // An entry starts at 0 in watch(), but the filter also makes one when it is missing. A test
    // may therefore clear the map between steps and go on counting without watching the widgets
    // again.
    std::map<QObject*, int> paints;
    void watch(QWidget* w) {
        w->installEventFilter(this);
        paints[w] = 0;
    }
    int total() const {
        int n = 0;
        for (const auto& [w, count] : paints) {
            n += count;
        }
        return n;
    }

  protected:
    // Returning false passes the event on, so the widget still paints; returning true would
    // swallow the paint and change what is being measured.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints[watched];
        }
        return false;
    }
};

// Handling one event often posts others, as when showing a window leads to a paint, so one round
// may not be enough. The fixed number of rounds also means that a running animation cannot hold
// the test here for ever.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The window as a screen at scale dpr shows it, on magenta where nothing painted.
QImage renderAt(QWidget& window, qreal dpr) {
    QImage screen((QSizeF(window.size()) * dpr).toSize(), QImage::Format_RGB32);
    screen.setDevicePixelRatio(dpr);
    screen.fill(Qt::magenta);
    window.render(&screen);
    return screen;
}

void paintBlackBehind(QWidget& window) {
    window.setAutoFillBackground(true);
    QPalette black = window.palette();
    black.setColor(QPalette::Window, Qt::black);
    window.setPalette(black);
}

// The menu's picture, 1000 x 533 from the game's files, at the window's top left.
ui::Picture* addMenuPicture(QWidget& window) {
    auto* menu = new ui::Picture(&window, "menu", QRect(0, 0, 1000, 533));
    menu->setAutoSize(true);
    menu->setPictureResource("StorBild1.png");
    return menu;
}

// Filling with a colour that has alpha gives the pixmap an alpha channel, so Qt::transparent
// yields a picture that is not opaque and Qt::red one that is.
QPixmap solid(QSize size, QColor colour) {
    QPixmap p(size);
    p.fill(colour);
    return p;
}

// A picture with fine detail (busy) or a smooth one.
QPixmap gradient(QSize size, bool busy = true) {
    // RGB32 has no alpha, so the pictures made here count as opaque.
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // In the busy form neighbours differ strongly: at y = 100, x = 100 gives 10000 % 256 =
            // 16 and x = 101 gives 116, so a slight shift or a different filter shows up. In the
            // smooth form of 270 by 240 the same two pixels both get 100.
            const int blue = busy ? (x * y) % 256 : (x + y) * 255 / (size.width() + size.height());
            img.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), blue));
        }
    }
    return QPixmap::fromImage(img);
}

// WA_OpaquePaintEvent promises Qt that the widget fills its whole rectangle, so what lies behind
// need not be painted first. Set wrongly, it leaves stale pixels in the gaps; left out, it only
// costs extra painting.
TEST(Painting, OpaqueOnlyWhereAnOpaquePictureCoversTheComponent) {
    QWidget window;
    window.resize(300, 300);
    auto* panel = new ui::Panel(&window, "panel", QRect(0, 0, 200, 200));
    struct Case {
        const char* what;
        QPixmap pixmap;
        bool stretch;
        bool opaque;
    };
    // The component is 50 by 40. A picture of 30 by 40 leaves 20 columns open and so is not
    // opaque, while one of 30 by 20 is when stretched over the whole. Stretching does not help a
    // transparent picture.
    const Case cases[] = {
        {"an opaque picture of its size", solid({50, 40}, Qt::red), false, true},
        {"an opaque picture larger than it", solid({80, 60}, Qt::red), false, true},
        {"an opaque picture smaller than it", solid({30, 40}, Qt::red), false, false},
        {"a smaller opaque picture stretched", solid({30, 20}, Qt::red), true, true},
        {"a picture with transparency", solid({50, 40}, Qt::transparent), true, false},
        {"no picture (a click area)", QPixmap(), false, false},
    };
    for (const Case& c : cases) {
        // Built on the stack with a parent: it leaves the panel when the round ends, before the
        // panel could delete it, so each case starts with no picture from the last one.
        ui::Picture picture(panel, "picture", QRect(10, 10, 50, 40));
        picture.setStretch(c.stretch);
        picture.setPixmap(c.pixmap);
        EXPECT_EQ(picture.testAttribute(Qt::WA_OpaquePaintEvent), c.opaque) << c.what;
    }
    EXPECT_TRUE(panel->testAttribute(Qt::WA_OpaquePaintEvent)) << "a panel fills its rectangle";

    // A picture from a resource is opaque once it has been painted (it is decoded then); one
    // that lies under an opaque one is never painted, so never decoded.
    ui::Picture back(panel, "back", QRect(0, 0, 135, 120));
    back.setPictureResource("Back.png");
    ui::Picture under(panel, "under", QRect(150, 150, 20, 20));
    under.setPictureResource("Back.png");
    // Covers 140 to 189 in both directions and so the whole of "under", which ends at 169. It lies
    // on top because it was created later.
    ui::Panel cover(panel, "cover", QRect(140, 140, 50, 50));
    EXPECT_FALSE(back.testAttribute(Qt::WA_OpaquePaintEvent));
    PaintCounter counter;
    counter.watch(&under);
    window.show();
    settle();
    EXPECT_TRUE(back.testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(counter.total(), 0) << "a picture under an opaque panel is painted";
}

// A plain QWidget updates itself when it is enabled or disabled, and setEnabled() on the board
// reaches the children too, so one call could repaint every spot, card and label.
TEST(Painting, LockingABoardRepaintsNothing) {
    QWidget window;
    window.resize(400, 300);
    auto* board = new ui::Panel(&window, "board", QRect(0, 0, 400, 300));
    PaintCounter counter;
    counter.watch(board);
    for (int n = 0; n < 4; ++n) {
        auto* spot = new ui::Panel(board, QString("spot%1").arg(n), QRect(10 + n * 90, 10, 80, 70));
        auto* card = new ui::Picture(spot, QString("card%1").arg(n), QRect());
        card->setStretch(true);
        card->setPixmap(gradient({135, 120}));
        // The card was created with an empty rectangle; its place comes from the spot here.
        spot->fillWith(card);
        counter.watch(spot);
        counter.watch(card);
    }
    auto* label = new ui::Label(board, "label", {10, 200}, "Player One", QFont(), Qt::white);
    counter.watch(label);
    window.show();
    settle();
    // grab() sends paint events of its own, which the counter sees as well. That is why the counts
    // are cleared at the start of each round and checked before the next grab.
    const QImage before = window.grab().toImage();
    // Proves that the counter does see paints; without it the zeros below would say nothing.
    ASSERT_GT(counter.total(), 0);

    // Locking comes first because the board starts enabled, and setting the state it already has
    // would change nothing.
    for (const bool enabled : {false, true}) {
        counter.paints.clear();
        board->setEnabled(enabled);
        settle();
        EXPECT_EQ(counter.total(), 0) << (enabled ? "unlocking" : "locking") << " repainted";
        EXPECT_EQ(window.grab().toImage(), before) << "a locked board looks as before";
    }
}

TEST(Painting, StretchedPicturesLookAsADirectSmoothPaint) {
    const QPixmap source = gradient({135, 120});
    // Two sizes just below the source of 135 by 120, one much larger with other proportions, and
    // the source's own size, where nothing needs scaling.
    for (const QSize size : {QSize(133, 118), QSize(131, 116), QSize(530, 283), QSize(135, 120)}) {
        ui::Picture picture(nullptr, "picture", QRect(QPoint(0, 0), size));
        picture.setStretch(true);
        picture.setPixmap(source);
        QImage expected(size, QImage::Format_RGB32);
        {
            // The inner block ends the painter before the image is read.
            QPainter p(&expected);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(QRect(QPoint(0, 0), size), source);
        }
        // QImage comparison also takes the format into account, so both sides are brought to
        // RGB32. Two grabs are made because the second may use a scaled copy kept from the first,
        // and it has to match just as exactly.
        const QImage first = picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage again = picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(first, expected) << size.width() << "x" << size.height();
        EXPECT_EQ(again, expected) << size.width() << "x" << size.height() << ", painted again";
    }
    // A new picture of the same size is shown, not the one scaled before.
    ui::Picture picture(nullptr, "picture", QRect(0, 0, 60, 50));
    picture.setStretch(true);
    picture.setPixmap(solid({135, 120}, Qt::red));
    // The result is not used: the grab makes the picture scale the red pixmap, so that a scaled
    // copy exists which the blue one must replace. Both pixmaps have the same size, so size alone
    // cannot tell them apart.
    picture.grab();
    picture.setPixmap(solid({135, 120}, Qt::blue));
    EXPECT_EQ(picture.grab().toImage().pixel(30, 25), QColor(Qt::blue).rgb());
}

TEST(Painting, AtAFractionalScaleStillPicturesCoverTheirPlaceAndKeepTheirLook) {
    // A picture with twice the pixels, as for 2x screens; smooth, since it may be placed up to half
    // a screen pixel from where a direct paint would put it.
    const QPixmap source = gradient({270, 240}, false);
    QWidget window;
    window.resize(200, 160);
    paintBlackBehind(window);
    ui::Picture still(&window, "still", QRect(7, 5, 135, 120));
    QPixmap twice = source;
    twice.setDevicePixelRatio(2.0);
    still.setPixmap(twice);
    ui::Picture stretched(&window, "stretched", QRect(150, 3, 33, 29));
    stretched.setStretch(true);
    stretched.setPixmap(source);
    for (const qreal dpr : {1.25, 1.0417, 1.40625}) {
        const QImage screen = renderAt(window, dpr);
        QImage direct = screen.copy();
        {
            QPainter p(&direct);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(QRectF(7, 5, 135, 120), source, source.rect());
        }
        const QRect inside = QRectF(7 * dpr + 1, 5 * dpr + 1, 135 * dpr - 2, 120 * dpr - 2).toAlignedRect();
        long difference = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QRgb shown = screen.pixel(x, y);
                ASSERT_NE(shown, QColor(Qt::magenta).rgb())
                    << "unpainted at " << x << "," << y << " at " << dpr;
                const QRgb expected = direct.pixel(x, y);
                difference += std::abs(qRed(shown) - qRed(expected)) +
                              std::abs(qGreen(shown) - qGreen(expected)) +
                              std::abs(qBlue(shown) - qBlue(expected));
            }
        }
        const double mean = double(difference) / (3.0 * inside.width() * inside.height());
        EXPECT_LT(mean, 4.0) << "at " << dpr << " the picture looks as a direct smooth paint";
        const QRect stretchedInside =
            QRectF(150 * dpr + 1, 3 * dpr + 1, 33 * dpr - 2, 29 * dpr - 2).toAlignedRect();
        for (int y = stretchedInside.top(); y <= stretchedInside.bottom(); ++y) {
            for (int x = stretchedInside.left(); x <= stretchedInside.right(); ++x) {
                ASSERT_NE(screen.pixel(x, y), QColor(Qt::magenta).rgb()) << x << "," << y << " at " << dpr;
            }
        }
    }
}

TEST(Painting, AScaledResourcePictureLooksTheSameAfterGivingUpItsDecodedPixels) {
    // Drawn scaled, a picture of the game's files keeps only its scaled copy: later paints,
    // its opaque painting and a copy of its picture are as before.
    QWidget window;
    window.resize(1000, 533);
    ui::Picture* menu = addMenuPicture(window);
    window.show();
    settle();
    const auto paintAt = [&window](qreal dpr) { return renderAt(window, dpr); };
    const QImage first = paintAt(1.0417);
    settle();
    EXPECT_TRUE(menu->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(paintAt(1.0417), first);
    EXPECT_TRUE(menu->testAttribute(Qt::WA_OpaquePaintEvent));
    const QPixmap copy = menu->pixmap();
    EXPECT_EQ(copy.toImage(), ui::pictureResource("StorBild1.png").toImage());
    EXPECT_EQ(paintAt(1.0417), first);
    EXPECT_EQ(paintAt(1.0).copy(0, 0, 1000, 533), copy.toImage().convertToFormat(QImage::Format_RGB32));
}

// A picture painted at 1.25 and then resized or moved to another sub-pixel position (or both)
// paints as a fresh picture there does: neither its scaled copy nor, for a picture of the game's
// files, the copy it kept after giving up its decoded pixels is reused where it no longer fits.
TEST(Painting, AScaledPictureResizedOrMovedPaintsAsAFreshOne) {
    constexpr qreal dpr = 1.25;
    const QPixmap busy = gradient({135, 120});
    struct Kind {
        const char* what;
        std::function<void(ui::Picture&)> set;
    };
    const std::vector<Kind> kinds = {
        {"a picture of the game's files", [](ui::Picture& p) { p.setPictureResource("Back.png"); }},
        {"a picture given in memory", [&busy](ui::Picture& p) { p.setPixmap(busy); }},
    };
    // At 1.25 the left edge of x = 7 lies at 8.75 screen pixels and of x = 2 at 2.5: both cover
    // 170 pixels for a width of 135, from a different fraction of a pixel.
    struct Change {
        const char* what;
        QRect to;
    };
    const QRect from(7, 5, 135, 120);
    const std::vector<Change> changes = {
        {"resized", QRect(7, 5, 131, 116)},
        {"moved within the pixel grid", QRect(2, 5, 135, 120)},
        {"moved down a fraction of a pixel", QRect(7, 6, 135, 120)},
        {"resized and moved", QRect(2, 6, 140, 124)},
    };
    const auto paintAt = [](QWidget& window) { return renderAt(window, dpr); };
    const auto makeWindow = [](QWidget& window) {
        window.resize(160, 140);
        paintBlackBehind(window);
    };
    for (const Kind& kind : kinds) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(kind.what) + ", " + change.what);
            QWidget window;
            makeWindow(window);
            auto* picture = new ui::Picture(&window, "picture", from);
            picture->setStretch(true);
            kind.set(*picture);
            paintAt(window);
            settle();
            paintAt(window); // from the kept copy
            picture->setGeometry(change.to);
            settle();
            const QImage changed = paintAt(window);

            QWidget freshWindow;
            makeWindow(freshWindow);
            auto* fresh = new ui::Picture(&freshWindow, "fresh", change.to);
            fresh->setStretch(true);
            kind.set(*fresh);
            const QImage expected = paintAt(freshWindow);
            EXPECT_EQ(changed, expected);
            settle();
            EXPECT_EQ(paintAt(window), expected) << "painted once more";
        }
    }
}

TEST(Painting, ALargePictureDrawnOneToOneLetsItsPixelsGoWhenIdleAndLooksTheSameAfter) {
    // The menu's picture (2 MiB decoded) drawn pixel for pixel gives its decoded pixels up a
    // moment after its last paint; the next paint decodes it again, to the same pixels, and so
    // does a copy of it. A small picture keeps its pixels.
    QWidget window;
    window.resize(1000, 583);
    ui::Picture* menu = addMenuPicture(window);
    auto* strip = new ui::Picture(&window, "strip", QRect(0, 533, 1000, 50));
    strip->setAutoSize(true);
    strip->setPictureResource("Imagemeny.png");
    window.show();
    settle();
    const auto paint = [&window] { return renderAt(window, 1.0); };
    const QImage first = paint();
    ASSERT_TRUE(menu->holdsDecodedPixels());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->holdsDecodedPixels(); }, 20000));
    EXPECT_TRUE(strip->holdsDecodedPixels());
    EXPECT_TRUE(menu->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(paint(), first);
    EXPECT_TRUE(menu->holdsDecodedPixels());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->holdsDecodedPixels(); }, 20000));
    EXPECT_EQ(menu->pixmap().toImage(), ui::pictureResource("StorBild1.png").toImage());
}

TEST(Painting, EveryAnimationFrameReachesTheScreenExactly) {
    QWidget window;
    window.resize(420, 120);
    window.setAutoFillBackground(true);
    auto* banner = new ui::Picture(&window, "banner", QRect(10, 10, 400, 100));
    banner->setAnimation(":/pictures/imageanim.gif");
    window.show();
    settle();
    ui::Animation* movie = banner->animation();
    ASSERT_NE(movie, nullptr);
    // From here on only jumpToNextFrame() moves the animation, so the frame on screen and the one
    // it is compared with cannot drift apart.
    movie->setPaused(true);
    PaintCounter counter;
    counter.watch(banner);
    const int frames = movie->frameCount();
    ASSERT_GT(frames, 2);
    int repainted = 0;
    for (int i = 0; i < 2 * frames + 1; ++i) { // twice round: the second from what the first learnt
        movie->jumpToNextFrame();
        const int paintsBefore = counter.total();
        settle();
        // Counts the steps that led to a paint. Not every step is required to, as a frame equal to
        // the one before has nothing to repaint.
        repainted += counter.total() > paintsBefore ? 1 : 0;
        // Reads what is already on the screen. A grab() of the widget would paint it afresh in
        // full and so hide a changed area that was never repainted.
        const QImage screen = window.screen()
                                  ->grabWindow(window.winId(), 10, 10, 400, 100)
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(screen, movie->currentImage().convertToFormat(QImage::Format_RGB32))
            << "frame " << movie->currentFrameNumber();
    }
    EXPECT_GT(repainted, 0);
}

TEST(Painting, AtAFractionalScaleEveryAnimationFrameLooksAsADirectSmoothPaint) {
    // The frames are scaled once and kept as what each changes from the one before: every
    // frame, in the first round and in the rounds put together from the changes, looks as the
    // file's frame smooth-painted in place. The banner changes a few spots a frame, the static
    // every pixel up to its edges (random pixels: half a pixel of placement changes each one, so
    // only the banner is compared with the direct paint).
    for (const auto& [file, compareLook] : std::map<const char*, bool>{
             {":/pictures/imageanim.gif", true}, {":/pictures/Imagenoise.gif", false}}) {
        QWidget window;
        window.resize(420, 140);
        auto* picture = new ui::Picture(&window, "animation", QRect(10, 10, 1, 1));
        picture->setAutoSize(true);
        picture->setAnimation(file);
        window.show();
        settle();
        ui::Animation* animation = picture->animation();
        ASSERT_NE(animation, nullptr) << file;
        animation->setPaused(true);
        const QSize size = animation->frameSize();
        ASSERT_EQ(picture->size(), size) << file;
        for (const qreal dpr : {1.0417, 1.40625}) {
            std::map<int, QImage> firstRound;
            for (int i = 0; i < 2 * animation->frameCount() + 3; ++i) {
                const int number = animation->currentFrameNumber();
                const QImage screen = renderAt(window, dpr);
                const QRect inside =
                    QRectF(10 * dpr + 1, 10 * dpr + 1, size.width() * dpr - 2, size.height() * dpr - 2)
                        .toAlignedRect();
                QImage direct = screen.copy();
                {
                    QPainter p(&direct);
                    p.setRenderHint(QPainter::SmoothPixmapTransform);
                    const QImage frame = animation->frameImage(number);
                    p.drawImage(QRectF(QPointF(10, 10), QSizeF(size)), frame, frame.rect());
                }
                long difference = 0;
                for (int y = inside.top(); y <= inside.bottom(); ++y) {
                    for (int x = inside.left(); x <= inside.right(); ++x) {
                        const QRgb shown = screen.pixel(x, y);
                        ASSERT_NE(shown, QColor(Qt::magenta).rgb()) << "unpainted at " << x << "," << y;
                        const QRgb expected = direct.pixel(x, y);
                        difference += std::abs(qRed(shown) - qRed(expected)) +
                                      std::abs(qGreen(shown) - qGreen(expected)) +
                                      std::abs(qBlue(shown) - qBlue(expected));
                    }
                }
                if (compareLook) {
                    EXPECT_LT(double(difference) / (3.0 * inside.width() * inside.height()), 4.0)
                        << file << " frame " << number << " at " << dpr;
                }
                const QImage drawn = screen.copy(inside);
                if (firstRound.count(number) == 0) {
                    firstRound[number] = drawn;
                } else {
                    ASSERT_EQ(drawn, firstRound[number])
                        << file << " frame " << number << " at " << dpr << " later";
                }
                animation->jumpToNextFrame();
            }
        }
    }
}

TEST(Painting, DrawnAtItsOwnPixelsAnAnimationKeepsAByteAPixelOfItsChanges) {
    // A GIF frame has at most 256 colours: at 1:1 its changed pixels are kept as indices into
    // their colours, a quarter of what the smoothed frames of a fractional scale keep; what the
    // screen shows is the same (the tests above).
    for (const char* file : {":/pictures/imageanim.gif", ":/pictures/Imagenoise.gif"}) {
        std::map<qreal, std::size_t> kept;
        for (const qreal dpr : {1.0, 1.0417}) {
            ui::Animation animation(QString::fromLatin1(file));
            ASSERT_TRUE(animation.isValid()) << file;
            const QSizeF logical(animation.frameSize());
            QImage screen((logical * dpr).toSize() + QSize(1, 1), QImage::Format_RGB32);
            screen.setDevicePixelRatio(dpr);
            for (int i = 0; i <= animation.frameCount(); ++i) { // one round, and back to the first
                QPainter p(&screen);
                animation.paint(p, logical, QRegion(QRect(QPoint(0, 0), animation.frameSize())));
                p.end();
                animation.jumpToNextFrame();
            }
            kept[dpr] = animation.keptBytes();
        }
        EXPECT_GT(kept[1.0], 0u) << file;
        EXPECT_LT(kept[1.0] * 3, kept[1.0417]) << file << ": " << kept[1.0] << " bytes at 1:1, " << kept[1.0417]
                                               << " scaled";
    }
}

TEST(Painting, AHiddenLabelShowsTheColourItWasGiven) {
    QWidget window;
    window.resize(100, 50);
    auto* label = new ui::Label(&window, "rank", {0, 0}, "1 ", QFont(), Qt::gray);
    window.show();
    label->hide();
    // The colours change back and forth while the label is hidden, and the last one has to win.
    // fontColor() must report each at once, whether or not the palette has been touched yet.
    for (const QColor colour : {QColor(Qt::white), QColor(Qt::gray), QColor(Qt::white)}) {
        label->setFontColor(colour);
        EXPECT_EQ(label->fontColor(), colour);
    }
    label->show();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
    // The disabled group is checked as well: a palette can hold another colour there, and the text
    // would then change when the label is disabled.
    EXPECT_EQ(label->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::white));
    label->setFontColor(Qt::gray); // shown: at once
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::gray));
}

} // namespace
