// SPDX-License-Identifier: GPL-3.0-or-later
// The scene's one scale factor: the factor for each screen and for --scale, real clicks at one
// and a half that reach the same components as at one, the pictures at the 2x pixel ratio, and
// the whole program on an 800 x 600 screen, where the scene shrinks so that QUIT can be clicked.
//
// This program has its own main: the window tests need Qt's scaling set before the application
// object exists (1.5 on a 1536 x 1152 offscreen screen), and the child runs start-up as the
// program's own entry does.
#include "FormFixture.h"

#include "app/KeyFocus.h"
#include "app/SceneScale.h"
#include "app/TeskraEarthUnit2.h"
#include "core/SceneScale.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::widgetAt;

constexpr double kWindowScale = 1.5;

QString screensConfig(const QString& dir, int width, int height) {
    const QString path = dir + QStringLiteral("/screens-%1x%2.json").arg(width).arg(height);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QStringLiteral(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false,
 "screens": [{"name": "S", "x": 0, "y": 0, "width": %1, "height": %2,
              "logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]})")
                       .arg(width)
                       .arg(height)
                       .toUtf8());
    }
    return path;
}

// ---------------------------------------------------------------------------------------------
// The factor.

TEST(SceneScale, FactorIsTheLargestAtWhichTheDesignAreaFitsOrOneJustAboveOne) {
    struct Case {
        int w, h;
        double factor;
    };
    const std::vector<Case> cases = {
        {800, 600, 0.78125},
        {1024, 768, 1.0},
        {1366, 768, 1.0},
        {1920, 1080, 1.40625},
        {2560, 1440, 1.875},
        {3840, 2160, 2.8125},
        {799, 600, 799.0 / 1024},
        {1000, 700, 1000.0 / 1024 < 700.0 / 768 ? 1000.0 / 1024 : 700.0 / 768},
        // Up to an eighth above 1 the scene is drawn pixel for pixel, the rest a margin.
        {1280, 800, 1.0},
        {1200, 800, 1.0},
        {1280, 1024, 1.25},
        {1152, 864, 1.0}, // fits at exactly 1.125
        {1153, 865, 1153.0 / 1024 < 865.0 / 768 ? 1153.0 / 1024 : 865.0 / 768},
        {1440, 900, 900.0 / 768},
    };
    for (const Case& c : cases) {
        const double s = core::chooseScale(c.w, c.h, std::nullopt).factor;
        EXPECT_DOUBLE_EQ(s, c.factor) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(core::automaticScale(c.w, c.h), c.factor) << c.w << "x" << c.h;
        // The logical screen holds the design area. Where the factor is the largest that fits,
        // one of its sides is the design's; at 1:1 the design still fills 8/9 of a side.
        const double lw = c.w / s, lh = c.h / s;
        EXPECT_GE(lw + 1e-9, core::DesignWidth) << c.w << "x" << c.h;
        EXPECT_GE(lh + 1e-9, core::DesignHeight) << c.w << "x" << c.h;
        const double fill = std::max(core::DesignWidth / lw, core::DesignHeight / lh);
        if (s == core::fitScale(c.w, c.h)) {
            EXPECT_NEAR(fill, 1.0, 1e-9) << c.w << "x" << c.h;
        } else {
            EXPECT_EQ(s, 1.0) << c.w << "x" << c.h;
            EXPECT_GE(fill + 1e-9, 1.0 / core::OneToOneUpTo) << c.w << "x" << c.h;
        }
    }
    EXPECT_EQ(core::fitScale(0, 0), 1.0);
}

TEST(SceneScale, ForcedFactorsGoodAndBad) {
    struct Case {
        int w, h;
        const char* value;
        double factor;
        const char* problem; // nullptr: accepted
    };
    const std::vector<Case> cases = {
        {1920, 1080, "1", 1.0, nullptr},
        {1920, 1080, "0.5", 0.5, nullptr},
        {1920, 1080, "1.25", 1.25, nullptr},
        {1920, 1080, "1.40625", 1.40625, nullptr}, // exactly fits
        {1280, 800, "1.0416", 1.0416, nullptr},    // fits, though the automatic factor is 1
        {1280, 800, "1.05", 1.0, "too large"},
        {800, 600, "1", 1.0, nullptr},             // up to 1 is always taken: the 1:1 layout
        {800, 600, "0.75", 0.75, nullptr},
        {1920, 1080, "1.5", 1.40625, "too large"},
        {800, 600, "1.2", 0.78125, "too large"},
        {1920, 1080, "inf", 1.40625, "too large"},
        {1920, 1080, "abc", 1.40625, "not a number"},
        {1920, 1080, "", 1.40625, "not a number"},
        {1920, 1080, "1.5x", 1.40625, "not a number"},
        {1920, 1080, "1,5", 1.40625, "not a number"},
        {1920, 1080, "nan", 1.40625, "not a number"},
        {1920, 1080, "0", 1.40625, "above 0"},
        {1920, 1080, "-2", 1.40625, "above 0"},
        {1920, 1080, "0.01", 1.40625, "too small"},
    };
    for (const Case& c : cases) {
        const core::ScaleChoice choice = core::chooseScale(c.w, c.h, std::string(c.value));
        EXPECT_DOUBLE_EQ(choice.factor, c.factor) << c.value;
        if (c.problem == nullptr) {
            EXPECT_TRUE(choice.warning.empty()) << c.value << ": " << choice.warning;
            continue;
        }
        // One line that names the value, the problem and the factor used instead.
        EXPECT_NE(choice.warning.find(std::string("--scale=") + c.value + " "), std::string::npos)
            << choice.warning;
        EXPECT_NE(choice.warning.find(c.problem), std::string::npos) << choice.warning;
        EXPECT_EQ(choice.warning.find('\n'), std::string::npos) << choice.warning;
        const char* automatic = c.w == 800 ? "scale 0.78125." : c.w == 1280 ? "scale 1." : "scale 1.40625.";
        EXPECT_NE(choice.warning.find(automatic), std::string::npos) << choice.warning;
    }
}

TEST(SceneScale, TheLastScaleOptionCountsAndOtherArgumentsAreLeftAlone) {
    struct Case {
        std::vector<const char*> args; // args[0] is the program
        std::optional<std::string> value;
    };
    const std::vector<Case> cases = {
        {{"TeskraEarth"}, std::nullopt},
        {{"--scale=9"}, std::nullopt}, // the program's own name is never an option
        {{"TeskraEarth", "--scale=0.9", "--scale=1.25"}, "1.25"},
        {{"TeskraEarth", "--scale=1.25", "--message=hello", "--scale", "--scale=0.9", "-platform", "xcb"},
         "0.9"},
        {{"TeskraEarth", "--scale=2", "--scale"}, "2"}, // a bare --scale is no value
        {{"TeskraEarth", "--scale=3", "--scale="}, ""},
        {{"TeskraEarth", "--scales=2", "-scale=2", "scale=2"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(core::scaleOption(static_cast<int>(c.args.size()), c.args.data()), c.value)
            << c.args.size() << " arguments";
    }
}

// ---------------------------------------------------------------------------------------------
// Real clicks at one and a half: the window system's physical pixels, mapped by Qt.

// Records the first widget a mouse press reaches.
class PressLog : public QObject {
  public:
    PressLog() { qApp->installEventFilter(this); }
    ~PressLog() override { qApp->removeEventFilter(this); }
    QString first;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && first.isEmpty() && watched->isWidgetType()) {
            first = watched->objectName();
        }
        return false;
    }
};

class ScaledClicks : public testing_support::FormTest {
  protected:
    // A left click at a physical pixel of the window, as the window system delivers it.
    QString clickAtPhysical(QPoint physical) {
        PressLog log;
        QWindow* window = form->windowHandle();
        const QPointF local = QPointF(physical) / window->devicePixelRatio();
        const QPointF global = window->mapToGlobal(local.toPoint());
        static int timestamp = 0;
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            timestamp += 1000; // never a double click
            qt_handleMouseEvent(window, local, global,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::LeftButton, type, Qt::NoModifier, timestamp);
        }
        QApplication::processEvents();
        return log.first;
    }

    // Checks that the logical point hits the component there, then clicks its physical pixel.
    void expectClickReaches(QWidget* target, QPoint inTarget) {
        const QPoint logical = target->mapTo(form.get(), inTarget);
        ASSERT_EQ(widgetAt(form.get(), logical), target)
            << "at 1x the point lies on " << target->objectName().toStdString();
        const QPoint physical(static_cast<int>(std::lround(logical.x() * kWindowScale)),
                              static_cast<int>(std::lround(logical.y() * kWindowScale)));
        EXPECT_EQ(clickAtPhysical(physical), target->objectName())
            << "physical " << physical.x() << "," << physical.y();
    }
};

TEST_F(ScaledClicks, WindowRunsAtTheScaleWithItsLogicalLayout) {
    EXPECT_DOUBLE_EQ(form->devicePixelRatioF(), kWindowScale);
    EXPECT_EQ(form->size(), QSize(1024, 768));
    // The placement keeps its logical numbers.
    EXPECT_EQ(form->NewPanel->pos(), QPoint(12, 128));
    EXPECT_EQ(form->PanelVal->pos(), QPoint(12, 85));
    EXPECT_EQ(app::physicalWidth(form.get()), 1536);
}

TEST_F(ScaledClicks, AStripWordStartMenuASpotOverlapHighScoreAndOkReachTheirComponents) {
    openMenuQuietly();
    form->ButtonHigh->setEnabled(true);

    // A strip word: PLAYER / PLAYER, at an odd point whose physical pixel is not on the grid.
    expectClickReaches(form->Imageplayerplayertom, QPoint(45, 9));
    EXPECT_FALSE(form->Imageplayerplayer->isHidden());
    expectClickReaches(form->Imagestart, form->Imagestart->rect().center());
    ASSERT_TRUE(form->NewPanel->isHidden()) << "Start did not run";

    // Spot 12 covers spot 6 where they overlap.
    ASSERT_EQ(form->Panel[12]->size(), QSize(135, 120));
    const QPoint overlap = form->Panel[6]->mapTo(form->SpelPanel, QPoint(30, 20));
    ASSERT_TRUE(form->Panel[12]->geometry().contains(overlap));
    expectClickReaches(form->Image[12], form->Image[12]->mapFrom(form->SpelPanel, overlap));
    EXPECT_FALSE(form->Image[12]->isEnabled()) << "the card was not revealed";

    expectClickReaches(form->Imagemenu, QPoint(40, 16));
    ASSERT_FALSE(form->NewPanel->isHidden()) << "MENU did not open the menu";
    expectClickReaches(form->Imagehigh, form->Imagehigh->rect().center());
    ASSERT_FALSE(form->HighPanel->isHidden());
    expectClickReaches(form->Imageok, QPoint(33, 13));
    EXPECT_TRUE(form->HighPanel->isHidden()) << "OK did not close the high-score panel";
}

TEST_F(ScaledClicks, PicturesUseTheTwoTimesVariantAtTheirLogicalSize) {
    if (!QFile::exists(QStringLiteral(":/pictures/StorBild1@2x.png"))) {
        GTEST_SKIP() << "the 2x and 3x pictures were not built";
    }
    EXPECT_EQ(ui::pictureScaleFor(kWindowScale), 2);
    const QPixmap menu = form->StorBild1->pixmap();
    EXPECT_EQ(menu.devicePixelRatio(), 2.0);
    EXPECT_EQ(menu.size(), QSize(2000, 1066));
    EXPECT_EQ(form->StorBild1->size(), QSize(1000, 533));
    // Animations too: a frame of static has twice the pixels and the same logical size.
    openMenuQuietly();
    QApplication::processEvents();
    ASSERT_NE(form->Imagenoise->animation(), nullptr);
    const QImage frame = form->Imagenoise->animation()->currentImage();
    EXPECT_EQ(frame.size(), QSize(270, 240));
    EXPECT_EQ(frame.deviceIndependentSize().toSize(), QSize(135, 120));
    EXPECT_EQ(form->Imagenoise->size(), QSize(135, 120));
    // A picture without a variant is the 1x file.
    EXPECT_EQ(ui::pictureVariant(QStringLiteral(":/pictures/icon32.png")),
              QStringLiteral(":/pictures/icon32.png"));
}

TEST(PictureVariants, ChosenByThePixelRatio) {
    const std::map<double, int> cases = {{0.78, 1}, {1.0, 1}, {1.0417, 1}, {1.125, 1}, {1.2, 2},
                                         {1.25, 2}, {1.5, 2}, {2.0, 2},    {2.1, 3},   {2.8125, 3}};
    for (const auto& [ratio, k] : cases) {
        EXPECT_EQ(ui::pictureScaleFor(ratio), k) << ratio;
    }
}

// ---------------------------------------------------------------------------------------------
// The whole program on a small screen, in a child process.

struct ChildRun {
    QString output;
    bool ended = false;
};

ChildRun runChild(int width, int height, const QStringList& args = {}) {
    testing_support::TempWorkingDir dir;
    const QString path = QString::fromStdString(dir.path().string());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               QStringLiteral("offscreen:configfile=") + screensConfig(path, width, height));
    env.insert(QStringLiteral("TESKRA_SCALE_CHILD"), QStringLiteral("1"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(path);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), args);
    child.waitForFinished(30000);
    ChildRun run;
    run.output = QString::fromUtf8(child.readAll());
    run.ended = run.output.contains(QStringLiteral("PROGRAM ENDED"));
    return run;
}

// "RECT name x y w h" lines: where the child saw each control, in the screen's pixels.
std::map<QString, QRect> rectsIn(const QString& output) {
    std::map<QString, QRect> rects;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        const QStringList f = line.trimmed().split(QLatin1Char(' '));
        if (f.size() == 6 && f[0] == QLatin1String("RECT")) {
            rects[f[1]] = QRect(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt());
        }
    }
    return rects;
}

TEST(SmallScreen, At800x600EveryControlIsOnTheScreenAndQuitEndsTheProgram) {
    const ChildRun run = runChild(800, 600);
    const std::string out = run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("SCALE 0.78125"))) << out;
    EXPECT_FALSE(run.output.contains(QStringLiteral("Använd upplösning"))) << out;
    const std::map<QString, QRect> rects = rectsIn(run.output);
    for (const char* name : {"Imagequit", "Imagestart", "Imagehigh", "ImageOnePlayerTom",
                             "Imageplayercomputertom", "Imageplayerplayertom", "Imagec7tom",
                             "ImageOffMusicTom", "Imagemenu", "PanelError", "Panel5", "Panel20", "Panel24"}) {
        ASSERT_TRUE(rects.count(name)) << name << "\n" << out;
        const QRect r = rects.at(name);
        EXPECT_TRUE(QRect(0, 0, 800, 600).contains(r))
            << name << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_GT(r.width(), 5) << name;
    }
    EXPECT_TRUE(run.output.contains(QStringLiteral("CURSOR %1").arg(int(Qt::PointingHandCursor)))) << out;
    EXPECT_TRUE(run.ended) << "the click on QUIT did not end the program\n" << out;
}

TEST(SmallScreen, JustAboveTheDesignSizeTheSceneIsDrawnOneToOneWithTheMarginSplitAroundIt) {
    const ChildRun design = runChild(1024, 768, {QStringLiteral("--report-only")});
    const ChildRun wider = runChild(1280, 800, {QStringLiteral("--report-only")});
    EXPECT_TRUE(wider.output.contains(QStringLiteral("SCALE 1\n"))) << wider.output.toStdString();
    const std::map<QString, QRect> at1024 = rectsIn(design.output);
    const std::map<QString, QRect> at1280 = rectsIn(wider.output);
    ASSERT_FALSE(at1024.empty()) << design.output.toStdString();
    for (const auto& [name, r] : at1024) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(at1280.count(name)) << wider.output.toStdString();
        // Pixel for pixel, in the middle of the larger screen.
        EXPECT_EQ(at1280.at(name), r.translated((1280 - 1024) / 2, (800 - 768) / 2));
    }
}

TEST(SmallScreen, TheWidthCheckMeasuresPhysicalPixels) {
    const ChildRun narrow = runChild(799, 600);
    EXPECT_TRUE(narrow.output.contains(QStringLiteral(
        "BOX: Använd upplösning 800x600 eller högre. Ändra upplösningen och starta om spelet!")))
        << narrow.output.toStdString();
    EXPECT_TRUE(narrow.ended) << narrow.output.toStdString();
}

TEST(SmallScreen, ScaleOneGivesTheExactLayoutABadValueIsReportedAndKeysReachTheNameBox) {
    // 1:1 on 800 x 600: the layout as designed, cut off at the sides, QUIT beyond the edge.
    const ChildRun one = runChild(800, 600, {QStringLiteral("--scale=1"), QStringLiteral("--report-only")});
    EXPECT_TRUE(one.output.contains(QStringLiteral("SCALE 1\n"))) << one.output.toStdString();
    const std::map<QString, QRect> rects = rectsIn(one.output);
    ASSERT_TRUE(rects.count(QStringLiteral("Imagequit"))) << one.output.toStdString();
    EXPECT_EQ(rects.at(QStringLiteral("Imagequit")), QRect(829, 19, 39, 32));

    const ChildRun bad =
        runChild(800, 600, {QStringLiteral("--scale=huge"), QStringLiteral("--report-only")});
    EXPECT_TRUE(bad.output.contains(
        QStringLiteral("TeskraEarth: --scale=huge is not a number; using the automatic scale 0.78125.")))
        << bad.output.toStdString();
    EXPECT_TRUE(bad.output.contains(QStringLiteral("SCALE 0.78125"))) << bad.output.toStdString();
    EXPECT_TRUE(bad.output.contains(QStringLiteral("TYPED Ann"))) << bad.output.toStdString();
    EXPECT_TRUE(one.output.contains(QStringLiteral("TYPED Ann"))) << one.output.toStdString();
    // Keys and the focus ring, drawn shrunk through the host view and pixel for pixel.
    for (const ChildRun* run : {&bad, &one}) {
        EXPECT_TRUE(run->output.contains(QStringLiteral("FOCUS Imagec3tom\n"))) << run->output.toStdString();
        const std::map<QString, QRect> shown = rectsIn(run->output);
        ASSERT_TRUE(shown.count(QStringLiteral("FocusRing")) && shown.count(QStringLiteral("Imagec3")))
            << "no ring shown\n"
            << run->output.toStdString();
        const QRect ring = shown.at(QStringLiteral("FocusRing")), digit = shown.at(QStringLiteral("Imagec3"));
        EXPECT_TRUE(ring.contains(digit) && ring.adjusted(2, 2, -2, -2).contains(digit))
            << "the ring does not go round the digit with room for its bands";
        EXPECT_LE(ring.width() - digit.width(), 20) << "the ring lies far from the digit";
    }
}

// The rectangle of a widget of the main window in the screen's pixels.
QRect onScreen(TForm1* form, QWidget* widget) {
    const QRect inWindow(widget->mapTo(form, QPoint(0, 0)), widget->size());
    if (const QGraphicsProxyWidget* proxy = form->graphicsProxyWidget()) {
        const QGraphicsView* view = proxy->scene()->views().constFirst();
        return view->mapFromScene(proxy->mapToScene(QRectF(inWindow))).boundingRect();
    }
    const double r = form->devicePixelRatioF();
    return QRect(QPoint(static_cast<int>(std::lround(inWindow.x() * r)),
                        static_cast<int>(std::lround(inWindow.y() * r))),
                 QSize(static_cast<int>(std::lround(inWindow.width() * r)),
                       static_cast<int>(std::lround(inWindow.height() * r))));
}

// The program as its entry starts it; once the menu is open the child reports where the
// controls lie, starts a game to do the same for the board, opens the menu again and clicks QUIT
// at its place on the screen (with --report-only it just ends).
int childMain(int argc, char** argv) {
    const double scale = app::prepareSceneScale(argc, argv);
    QApplication application(argc, argv);
    app::loadPictureVariants();
    std::printf("SCALE %s\n", QByteArray::number(scale, 'g', 10).constData());
    const bool quit = !QCoreApplication::arguments().contains(QStringLiteral("--report-only"));
    testing_support::BoxCloser closer([](const testing_support::BoxCloser::Box& box) {
        std::printf("BOX: %s\n", box.text.toUtf8().constData());
        std::fflush(stdout);
    });
    auto form2 = StartProgram();
    bool timedOut = false;
    QTimer::singleShot(4800, [&] {
        TForm1* form = form2->Form1();
        auto report = [form](QWidget* w) {
            const QRect r = onScreen(form, w);
            std::printf("RECT %s %d %d %d %d\n", w->objectName().toUtf8().constData(), r.x(), r.y(),
                        r.width(), r.height());
        };
        for (QWidget* w : {form->Imagequit, form->Imagestart, form->Imagehigh, form->ImageOnePlayerTom,
                           form->Imageplayercomputertom, form->Imageplayerplayertom, form->Imagectom[7],
                           form->ImageOffMusicTom}) {
            report(w);
        }
        form->OKClick();
        for (QWidget* w : {static_cast<QWidget*>(form->Imagemenu), static_cast<QWidget*>(form->PanelError),
                           static_cast<QWidget*>(form->Panel[5]), static_cast<QWidget*>(form->Panel[20]),
                           static_cast<QWidget*>(form->Panel[24])}) {
            report(w);
        }
        form->NewClick();
        std::fflush(stdout);
        if (!quit) {
            QWidget* top = form->graphicsProxyWidget() != nullptr
                               ? form->graphicsProxyWidget()->scene()->views().constFirst()->window()
                               : form;
            // The game's keys reach the window (through the host view, if any): the focus moves
            // to the digit 3 and the ring goes round it.
            QTest::keyClick(top->windowHandle(), Qt::Key_Tab);
            QTest::keyClick(top->windowHandle(), Qt::Key_Right);
            QApplication::processEvents();
            if (QWidget* item = form->keyFocus->focusedItem()) {
                std::printf("FOCUS %s\n", item->objectName().toUtf8().constData());
            }
            if (auto* ring = form->findChild<QWidget*>(QStringLiteral("FocusRing"));
                ring != nullptr && ring->isVisible()) {
                report(ring);
                report(form->Imagec[3]);
            }
            // A name typed at the window reaches the name box.
            form->CheckHighScore();
            for (const char c : {'A', 'n', 'n'}) {
                QTest::keyClick(top->windowHandle(), c);
            }
            std::printf("TYPED %s\n", form->Hightext->text().toUtf8().constData());
            QCoreApplication::quit();
        } else {
            QWidget* top = form->graphicsProxyWidget() != nullptr
                               ? form->graphicsProxyWidget()->scene()->views().constFirst()->window()
                               : form;
            const QPoint at = onScreen(form, form->Imagequit).center() - top->geometry().topLeft();
            const QPoint local = QPointF(QPointF(at) / top->devicePixelRatioF()).toPoint();
            // The pointing hand over QUIT, as the window shows it.
            QTest::mouseMove(top->windowHandle(), local);
            QApplication::processEvents();
            const auto* view = qobject_cast<QGraphicsView*>(top);
            const QWidget* shown = view != nullptr ? view->viewport() : form->Imagequit;
            std::printf("CURSOR %d\n", static_cast<int>(shown->cursor().shape()));
            std::fflush(stdout);
            QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, local);
        }
    });
    QTimer::singleShot(9000, [&timedOut] {
        timedOut = true;
        std::printf("STILL RUNNING\n");
        QCoreApplication::quit();
    });
    QApplication::exec();
    if (!timedOut) {
        std::printf("PROGRAM ENDED\n");
    }
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("TESKRA_SCALE_CHILD")) {
        return childMain(argc, argv);
    }
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir dir;
    qputenv("QT_QPA_PLATFORM",
            (QStringLiteral("offscreen:configfile=") + screensConfig(dir.path(), 1536, 1152)).toUtf8());
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(kWindowScale));
    QApplication application(argc, argv);
    ui::registerPictureVariants(QStringLiteral(TESKRA_BINARY_DIR "/TeskraEarth-hidpi.rcc"));
    testing_support::installUnexpectedBoxGuard();
    return RUN_ALL_TESTS();
}
