// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's build, placement, click routing, timers and error report.
#include "FormFixture.h"

#include "core/Placement.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

using testing_support::clickOn;
using testing_support::FormTest;
using testing_support::widgetAt;

namespace {

// Rows are filled by position, so the order of the fields matters. Two corners serve two panels
// apiece: newPanel is expected of NewPanel and SpelPanel, scoreBox of PanelPlayer and PanelError.
struct PlacementCase {
    int width, height;
    QPoint newPanel, menuStrip, titleLine, scoreBox, divider, highPanel, banner;
};

// The second row is the first moved by half the difference in window size: (1024 - 800) / 2 = 112
// to the left and (768 - 600) / 2 = 84 up. The menu strip thus goes from 12,85 to -100,1. Negative
// corners are expected results: the layout stays centred and is cut off at the edges.
const PlacementCase placementCases[] = {
    {1024, 768, {12, 128}, {12, 85}, {112, 98}, {13, 129}, {21, 165}, {246, 247}, {312, 3}},
    {800, 600, {-100, 44}, {-100, 1}, {0, 14}, {-99, 45}, {-91, 81}, {134, 163}, {200, -81}},
};

} // namespace

// Checks the pure calculation without a window; the next test runs the same table against the real
// panels, so a failure in that one alone points to the form's use of the numbers.
TEST(Placement, WorkedExamples) {
    for (const PlacementCase& c : placementCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const core::Placement p = core::placeFor(c.width, c.height);
        EXPECT_EQ(QPoint(p.NewPanel.x, p.NewPanel.y), c.newPanel);
        EXPECT_EQ(QPoint(p.SpelPanel.x, p.SpelPanel.y), c.newPanel);
        EXPECT_EQ(QPoint(p.PanelVal.x, p.PanelVal.y), c.menuStrip);
        EXPECT_EQ(QPoint(p.Paneltext.x, p.Paneltext.y), c.titleLine);
        EXPECT_EQ(QPoint(p.PanelPlayer.x, p.PanelPlayer.y), c.scoreBox);
        EXPECT_EQ(QPoint(p.PanelError.x, p.PanelError.y), c.scoreBox);
        EXPECT_EQ(QPoint(p.PanelStrack.x, p.PanelStrack.y), c.divider);
        EXPECT_EQ(QPoint(p.HighPanel.x, p.HighPanel.y), c.highPanel);
        EXPECT_EQ(QPoint(p.imageanim.x, p.imageanim.y), c.banner);
    }
}

TEST_F(FormTest, PlacesPanelsOnTheWindowAtBothSizes) {
    for (const PlacementCase& c : placementCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        form->setGeometry(0, 0, c.width, c.height);
        // Lets pending resize events run first. ActivationPlacement does not move HighPanel and
        // Paneltext, so their new corners have to come from the handling of the resize.
        QApplication::processEvents();
        form->ActivationPlacement();
        EXPECT_EQ(form->NewPanel->pos(), c.newPanel);
        EXPECT_EQ(form->SpelPanel->pos(), c.newPanel);
        EXPECT_EQ(form->PanelVal->pos(), c.menuStrip);
        EXPECT_EQ(form->Paneltext->pos(), c.titleLine);
        EXPECT_EQ(form->PanelPlayer->pos(), c.scoreBox);
        EXPECT_EQ(form->PanelError->pos(), c.scoreBox);
        EXPECT_EQ(form->PanelStrack->pos(), c.divider);
        EXPECT_EQ(form->HighPanel->pos(), c.highPanel);
        EXPECT_EQ(form->imageanim->pos(), c.banner);
    }
}

// The work is split between two methods: FormResize places HighPanel and Paneltext but not the
// banner, while ActivationPlacement places the banner and leaves those two where they are.
TEST_F(FormTest, ResizeAloneLeavesTheBannerAndActivationLeavesHighPanelAndTitleLine) {
    // A corner that no placement yields at this size (the banner's would be 312,3), so a method
    // that moves the banner cannot go unnoticed.
    form->imageanim->move(7, 7);
    form->setGeometry(0, 0, 1024, 768);
    form->FormResize();
    EXPECT_EQ(form->imageanim->pos(), QPoint(7, 7));
    form->HighPanel->move(5, 5);
    form->Paneltext->move(6, 6);
    form->ActivationPlacement();
    EXPECT_EQ(form->HighPanel->pos(), QPoint(5, 5));
    EXPECT_EQ(form->Paneltext->pos(), QPoint(6, 6));
}

TEST_F(FormTest, ComponentsAsBuilt) {
    // One control with its expected own visibility, whatever its ancestors do, and its expected
    // size in logical pixels.
    struct Shown {
        QWidget* widget;
        bool visible;
        QSize size;
    };
    const Shown expected[] = {
        {form->imageanim, false, {400, 100}},
        {form->Paneltext, false, {785, 25}},
        {form->SpelPanel, true, {1000, 537}},
        {form->PanelPlayer, true, {87, 79}},
        {form->PanelStrack, true, {73, 3}},
        {form->PanelError, true, {87, 79}},
        {form->NewPanel, true, {1000, 553}},
        {form->PanelVal, true, {1000, 52}},
        {form->HighPanel, false, {532, 285}},
        {form->Bakgrund2, true, {1000, 533}},
        {form->Imagemenu, false, {81, 33}},
        {form->StorBild1, true, {1000, 533}},
        {form->Back, false, {135, 120}},
        {form->Panelmove1, true, {137, 122}},
        {form->ImageMove1, false, {135, 120}},
        {form->Imagenoise, true, {135, 120}},
        {form->Panelfakta, true, {381, 25}},
        {form->Imagenoisewide, true, {380, 23}},
        {form->Imagemeny, true, {1000, 50}},
        {form->ImageLevelmeny, false, {280, 43}},
        {form->Imagestart, false, {49, 34}},
        {form->Imagehigh, false, {91, 31}},
        {form->Imagequit, false, {39, 32}},
        {form->ImageOnePlayer, true, {90, 21}},
        {form->ImageOnMusic, true, {26, 21}},
        {form->ImageOffMusicTom, true, {28, 20}},
        {form->Imagec[2], true, {15, 20}},
        {form->Imagectom[1], false, {13, 18}},
        {form->Imagehighscoreback, true, {530, 283}},
        {form->Hightext, true, {193, 21}},
        {form->PanelOK, true, {266, 38}},
        {form->Imageok, false, {67, 28}},
        {form->HighList, true, {289, 148}},
    };
    for (const Shown& s : expected) {
        SCOPED_TRACE(s.widget->objectName().toStdString());
        // Asking relative to the parent tells whether the control would show once its parent does.
        // With isVisible(), a control inside a hidden panel would count as hidden whatever its own
        // flag says.
        EXPECT_EQ(s.widget->isVisibleTo(s.widget->parentWidget()), s.visible);
        EXPECT_EQ(s.widget->size(), s.size);
    }
    EXPECT_FALSE(form->Hightext->isEnabled());
    EXPECT_EQ(form->Player->caption(), "Player One");
    EXPECT_EQ(form->Errors->size(), QSize(51, 11));
    EXPECT_EQ(form->Errors->alignment(), Qt::AlignCenter);
    EXPECT_EQ(form->RankLabel[9]->fontColor(), QColor(Qt::white));
    // The rank labels do not all start in one colour: the ninth is white, the first is grey.
    EXPECT_EQ(form->RankLabel[1]->fontColor(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(form->HighList->item(0), ".                            .");
    EXPECT_EQ(form->HighList->item(8), ".........            .........");
    EXPECT_EQ(form->windowTitle(), "Teskra Dunmira");
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
}

// The controls checked here hold state rather than a picture: the enabled flags of the commands,
// the choice holders and the timers, as they stand before any game has begun.
TEST_F(FormTest, HiddenControlsAndTimersAsBuilt) {
    EXPECT_TRUE(form->New->enabled());
    EXPECT_FALSE(form->OK->enabled());
    EXPECT_FALSE(form->Quit->enabled());
    EXPECT_FALSE(form->ButtonHigh->enabled());
    EXPECT_TRUE(form->Buttonok->enabled());
    // The choices start at index 0 whether or not their holder is enabled: RaGrGame is disabled,
    // RaGrLevel is not.
    for (ui::ChoiceHolder* holder : {form->RaGrGame, form->RaGrCards, form->RaGrMusic, form->RaGrLevel}) {
        EXPECT_EQ(holder->itemIndex(), 0) << holder->objectName().toStdString();
    }
    EXPECT_EQ(form->RaGrCards->items().size(), 6);
    EXPECT_FALSE(form->RaGrGame->enabled());
    EXPECT_TRUE(form->RaGrLevel->enabled());

    struct TimerState {
        ui::Timer* timer;
        int interval;
        bool enabled;
        Qt::TimerType type; // the slideshow's ticks come on the animations' coarse clock
    };
    // Just Timer2 and Timer3 run from the start; the other four wait until something enables them.
    // TimerOm is the one with the coarse type.
    const TimerState timers[] = {
        {form->Timer1, 2000, false, Qt::PreciseTimer},    {form->TimerOm, 50, false, Qt::CoarseTimer},
        {form->TimerStart, 2000, false, Qt::PreciseTimer}, {form->Timer2, 1000, true, Qt::PreciseTimer},
        {form->Timer3, 200, true, Qt::PreciseTimer},      {form->TimerComp, 500, false, Qt::PreciseTimer},
    };
    for (const TimerState& t : timers) {
        SCOPED_TRACE(t.timer->objectName().toStdString());
        EXPECT_EQ(t.timer->interval(), t.interval);
        EXPECT_EQ(t.timer->enabled(), t.enabled);
        EXPECT_EQ(t.timer->timerType(), t.type);
    }
}

// Qt keeps sibling widgets in stacking order in children(), the last one on top. The order of this
// list therefore decides which spot covers which, and which one a click in an overlap reaches.
TEST_F(FormTest, SpotsStackPanel2FirstThenPanel1AndTheRestInOrder) {
    QStringList order;
    for (QObject* child : form->SpelPanel->children()) {
        if (child->objectName().startsWith("Panel")) {
            order << child->objectName();
        }
    }
    // Panel2 comes before Panel1, so spot 1 lies above spot 2; from 3 on, a higher number lies
    // above a lower one.
    QStringList expected{"Panel2", "Panel1"};
    for (int n = 3; n <= 28; ++n) {
        expected << QStringLiteral("Panel%1").arg(n);
    }
    EXPECT_EQ(order, expected);
    EXPECT_EQ(form->Panel[12]->pos(), QPoint(25, 104));
    EXPECT_EQ(form->Panel[20]->pos(), QPoint(733, 392));
}

TEST_F(FormTest, ImageFillsItsSpotInsideTheBevels) {
    ui::Panel* spot = form->Panel[20];
    // One bevel is one pixel wide on each side, so a 135 x 120 spot leaves 133 x 118 for its
    // picture, starting at 1,1.
    EXPECT_EQ(form->Image[20]->geometry(), QRect(1, 1, 133, 118));
    spot->setBevelInner(ui::Bevel::Lowered);
    // The inner bevel takes another pixel on each side: 133 - 2 = 131 and 118 - 2 = 116, starting
    // at 2,2. The picture has to follow at once, with no event processing in between, and go back
    // when the bevel is removed.
    EXPECT_EQ(form->Image[20]->geometry(), QRect(2, 2, 131, 116));
    spot->setBevelInner(ui::Bevel::None);
    EXPECT_EQ(form->Image[20]->geometry(), QRect(1, 1, 133, 118));
}

TEST_F(FormTest, ClickInTheOverlapOfSpots12And6ReachesImage12) {
    // NewPanel has the same corner as the board and would take the clicks meant for the spots.
    form->NewPanel->hide();
    // Gives the spots one known size, on which the rectangles quoted below rest: spot 12 starts at
    // 25,104, so it ends at 25 + 134 = 159 and 104 + 119 = 223.
    for (int n = 1; n <= 28; ++n) {
        form->Panel[n]->resize(135, 120);
    }
    int clicked = 0;
    form->Image[6]->setOnClick([&] { clicked = 6; });
    form->Image[12]->setOnClick([&] { clicked = 12; });

    // Spot 12 spans 25..159 x 104..223 and spot 6 48..182 x 184..303 on the board.
    const QPoint overlap = form->SpelPanel->mapTo(form.get(), QPoint(100, 200));
    // Tests the hit alone before a click is sent, so that a wrong stacking order can be told from
    // a handler that does not run.
    EXPECT_EQ(widgetAt(form.get(), overlap), form->Image[12]);
    clickOn(form->SpelPanel, QPoint(100, 200));
    EXPECT_EQ(clicked, 12);

    clickOn(form->SpelPanel, QPoint(60, 250)); // only spot 6 there
    EXPECT_EQ(clicked, 6);

    // Raising a spot changes what the click reaches.
    form->Panel[6]->raise();
    clickOn(form->SpelPanel, QPoint(100, 200));
    EXPECT_EQ(clicked, 6);
}

TEST_F(FormTest, VisiblePictureWithoutHandlerSwallowsTheClick) {
    int areaClicks = 0;
    // The handler sits on the lower of two pictures. While the upper one is visible the count has
    // to stay 0; once it is hidden, the same click counts.
    form->ImageOnePlayerTom->setOnClick([&] { ++areaClicks; });
    clickOn(form->ImageOnePlayerTom); // the lit ONE PLAYER lies on top
    EXPECT_EQ(areaClicks, 0);
    form->ImageOnePlayer->hide();
    clickOn(form->ImageOnePlayerTom);
    EXPECT_EQ(areaClicks, 1);
}

TEST_F(FormTest, DisabledImagePassesItsClickToThePanelWhichDoesNothing) {
    form->NewPanel->hide();
    int clicks = 0;
    form->Image[20]->setOnClick([&] { ++clicks; });
    // On the board a revealed card has its image disabled, so this is what keeps a second click on
    // it from running the card's handler.
    form->Image[20]->setEnabled(false);
    clickOn(form->Image[20]);
    EXPECT_EQ(clicks, 0);
    // Enabling the image again brings the same handler back; it need not be set a second time.
    form->Image[20]->setEnabled(true);
    clickOn(form->Image[20]);
    EXPECT_EQ(clicks, 1);
}

// The 400 ms interval is long beside the 150 ms wait, so no tick falls due during the test and the
// handler's count stays 0 until fire() is called.
TEST(TimerFlag, EnablingAnEnabledTimerChangesNothingAndADisabledOneStartsAFreshInterval) {
    int ticks = 0;
    ui::Timer timer(nullptr, "t", 400, false, [&] { ++ticks; });
    EXPECT_EQ(timer.remainingTime(), -1);
    timer.setEnabled(true);
    QTest::qWait(150);
    const int left = timer.remainingTime();
    // After a wait of 150 ms about 250 ms remain; the limit of 300 leaves room for coarse timing.
    EXPECT_LT(left, 300);
    timer.setEnabled(true); // same value: the running interval goes on
    // Had the second call restarted the interval, close to 400 ms would remain here, well above
    // the value just read.
    EXPECT_LE(timer.remainingTime(), left);
    timer.setEnabled(false);
    EXPECT_EQ(timer.remainingTime(), -1);
    timer.setEnabled(true); // a real change: a fresh interval
    EXPECT_GT(timer.remainingTime(), 350);
    EXPECT_EQ(ticks, 0);
    // Runs the handler directly, without waiting for the interval.
    timer.fire();
    EXPECT_EQ(ticks, 1);
}

namespace {
// How often this thread has slept (given up the processor while waiting) so far.
long sleepsOfThisThread() {
    std::ifstream status("/proc/thread-self/status");
    std::string line;
    while (std::getline(status, line)) {
        // A match at position 0 is required because the file also has a nonvoluntary_ctxt_switches
        // line, which contains the same words.
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
            // The label with its colon is 24 characters long; std::stol skips the blank space
            // before the number.
            return std::stol(line.substr(24));
        }
    }
    // Reached when the file cannot be opened or has no such line; callers have to rule out this
    // value before comparing counts.
    return -1;
}
} // namespace

// A timer on the shared clock ticks in the very wake-up in which the animations step (the
// thread does not sleep between the two), and a box its handler opens leaves the clock and
// the animations running while the timer itself waits for the box.
TEST(SharedWakeUp, ASharedTimerTicksInTheWakeUpOfAnAnimationFrame) {
    // Without this check a system that gives no count would yield -1 for frames and ticks alike,
    // and the comparison below would pass without testing anything.
    ASSERT_GE(sleepsOfThisThread(), 0);
    ui::Animation banner(QStringLiteral(":/pictures/imageanim.gif"));
    ASSERT_TRUE(banner.isValid());
    // The animation's delay equals the timer's interval, so a frame is due for each tick to share.
    ASSERT_EQ(banner.currentDelay(), 50);
    std::vector<long> framesAt;
    // Frames and ticks are marked with the thread's sleep count instead of a time. A frame at 120
    // and a tick at 120 happened in one wake-up; a tick at 121 means the thread slept after that
    // frame.
    QObject::connect(&banner, &ui::Animation::changed, [&] { framesAt.push_back(sleepsOfThisThread()); });
    std::vector<long> ticksAt;
    QEventLoop loop;
    ui::Timer slideshow(nullptr, "t", 50, false, [&] {
        ticksAt.push_back(sleepsOfThisThread());
        if (ticksAt.size() == 10) {
            loop.quit();
        }
    });
    slideshow.shareWakeUps();
    EXPECT_EQ(slideshow.timerType(), Qt::CoarseTimer);
    banner.setPaused(false);
    // Starts the timer about 20 ms after the animation. A timer on a clock of its own would keep
    // that offset and tick between frames.
    QTimer::singleShot(20, &slideshow, [&] { slideshow.setEnabled(true); }); // out of step with the clock
    // Ends the wait if the ticks fail to come; the size check after the loop then fails instead of
    // the test hanging.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(ticksAt.size(), 10u);
    // The comparison is made after the run, so it does not matter whether the frame or the tick
    // came first within a wake-up.
    for (long at : ticksAt) {
        EXPECT_NE(std::find(framesAt.begin(), framesAt.end(), at), framesAt.end())
            << "a tick after " << at << " sleeps of the thread, with no frame since the last sleep";
    }

    // Its handler opens a box (a loop of its own): the animation steps on, the timer waits.
    int calls = 0;
    std::size_t framesInBox = 0;
    // The timer is still enabled from the first part, so the new handler is called at its next
    // tick. The first call opens the box and later calls return at once.
    slideshow.setHandler([&] {
        if (++calls > 1) {
            return;
        }
        QEventLoop box;
        const std::size_t before = framesAt.size();
        // With box as the context object the connection ends when the box is destroyed, so later
        // frames do not touch the locals of this handler.
        QObject::connect(&banner, &ui::Animation::changed, &box, [&] {
            if (framesAt.size() >= before + 5) {
                box.quit();
            }
        });
        QTimer::singleShot(20000, &box, &QEventLoop::quit);
        box.exec();
        framesInBox = framesAt.size() - before;
        // Several timer intervals pass while five frames are shown, so a timer that did not wait
        // would have raised the count by now.
        EXPECT_EQ(calls, 1) << "the handler ran again while its box was open";
    });
    // A second call shows that the timer resumed after the box closed. The first call has then
    // returned, so framesInBox is set.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls >= 2; }, 30000));
    EXPECT_GE(framesInBox, 5u);
}

TEST(SharedWakeUp, AHeldSharedTimerDropsItsTicksAndADisabledOneLeavesTheClock) {
    int ticks = 0;
    ui::Timer timer(nullptr, "t", 30, false, [&] { ++ticks; });
    timer.shareWakeUps();
    EXPECT_EQ(timer.remainingTime(), -1);
    // Holding and enabling are separate: the held timer still counts as running, as its remaining
    // time shows, but its handler is not called.
    timer.holdTicks(true);
    timer.setEnabled(true);
    EXPECT_GE(timer.remainingTime(), 0);
    int clockTicks = 0;
    // A second timer with the same interval on the shared clock serves as the measure: once it has
    // ticked four times, the held timer has had its turns as well.
    ui::Timer counter(nullptr, "c", 30, true, [&] { ++clockTicks; });
    counter.shareWakeUps();
    ASSERT_TRUE(QTest::qWaitFor([&] { return clockTicks >= 4; }, 10000));
    EXPECT_EQ(ticks, 0);
    // Releasing is enough for new ticks to arrive; the timer was enabled all along.
    timer.holdTicks(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 10000));
    timer.setEnabled(false);
    EXPECT_EQ(timer.remainingTime(), -1);
    QCoreApplication::processEvents(); // a tick already on its way is dropped too
    // Both counts are taken after the events have been processed, so a late tick is not mistaken
    // for one that came after the timer was disabled.
    const int stopped = ticks;
    const int clockNow = clockTicks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return clockTicks >= clockNow + 4; }, 10000));
    EXPECT_EQ(ticks, stopped);
    // fire() runs the handler even though the timer is disabled.
    timer.fire();
    EXPECT_EQ(ticks, stopped + 1);
}

TEST(ErrorReport, ErrorEndsOnlyItsHandlerAndShowsTheBox) {
    // Has to exist before the handler runs, because the box opens inside runHandler, which returns
    // after the box has closed.
    testing_support::BoxCloser closer;
    bool after = false;
    ui::runHandler([&] {
        throw std::runtime_error("Cannot open file snd.sdl");
        after = true; // never reached
    });
    EXPECT_FALSE(after);
    ASSERT_EQ(closer.boxes.size(), 1u);
    EXPECT_EQ(closer.boxes[0].title, "Teskra Dunmira");
    // The box shows the exception's message with a full stop added.
    EXPECT_EQ(closer.boxes[0].text, "Cannot open file snd.sdl.");
    EXPECT_EQ(closer.boxes[0].icon, QMessageBox::Critical);

    bool next = false; // the program goes on with the next handler
    ui::runHandler([&] { next = true; });
    EXPECT_TRUE(next);
}

TEST(ErrorReport, TimerKeepsFiringAfterItsHandlerRaised) {
    int ticks = 0;
    testing_support::BoxCloser closer;
    ui::Timer timer(nullptr, "t", 30, true, [&] {
        // Just the first tick raises. Ticks two and three show that the error left the timer
        // running, and the single text below shows that they raised nothing.
        if (++ticks == 1) {
            throw std::runtime_error("Stream read error");
        }
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));
    EXPECT_EQ(closer.texts(), QStringList{"Stream read error."});
}

TEST_F(FormTest, CreationSetsSlideTickAndSeedsTheGeneratorPerRun) {
    EXPECT_EQ(form->GameState.SlideTick, 1);
    TForm1 other;
    // FormCreate is called by hand because constructing a form does not run it.
    other.FormCreate();
    std::vector<int> a, b;
    // Each form draws from its own generator. Eight numbers below a million make an equal pair of
    // sequences practically impossible unless both were seeded alike.
    for (int i = 0; i < 8; ++i) {
        a.push_back(form->Random.below(1000000));
        b.push_back(other.Random.below(1000000));
    }
    EXPECT_NE(a, b);
}

TEST_F(FormTest, QuitClosesTheWindowAndStopsTheTurnAndSlideshowTimers) {
    // Both timers are built disabled, so they are switched on first; otherwise the checks at the
    // end would hold even if QuitClick did nothing to them.
    form->Timer1->setEnabled(true);
    form->TimerOm->setEnabled(true);
    form->QuitClick();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Timer1->enabled());
    EXPECT_FALSE(form->TimerOm->enabled());
}

// An error box belongs to the program's window: no taskbar entry of its own, and in front of
// both windows, also when the loading window is shown again above the main window.
TEST(ErrorReport, BoxBelongsToTheProgramWindowAndStaysInFront) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Teskra Dunmira"));
    window.show();
    // The window needs its native handle before the box opens, since the box's transient parent is
    // compared with it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ui::setBoxOwner(&window);
    // The callback sets this at its end. A failed ASSERT returns from the callback alone, and a
    // box that never opens skips it altogether; both leave the flag false.
    bool checked = false;
    testing_support::BoxCloser closer([&](const testing_support::BoxCloser::Box&) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget(), &window);
        ASSERT_NE(box->windowHandle(), nullptr);
        // The widget parent alone is Qt's view; the transient parent is what the window system is
        // told, and it ties the box to the program's window there.
        EXPECT_EQ(box->windowHandle()->transientParent(), window.windowHandle());
        EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(box->windowType(), Qt::Dialog);
        checked = true;
    });
    ui::runHandler([] { throw std::runtime_error("Cannot open file snd.sdl"); });
    // The owner is a local window, so it is cleared before that window is destroyed.
    ui::setBoxOwner(nullptr);
    EXPECT_TRUE(checked);
    EXPECT_EQ(closer.texts(), QStringList{"Cannot open file snd.sdl."});
}

// Where the compositor keeps a full-screen window above every other window (Wayland), the box of
// a full-screen window is drawn inside it, at its centre, and is still modal by itself: a click
// or a key meant for the window behind does nothing, Return closes it, then the window works again.
TEST(ErrorReport, BoxInsideAFullScreenWindowIsCentredModalAndClosesWithReturn) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Teskra Dunmira"));
    window.setGeometry(0, 0, 1024, 768);
    auto* button = new QPushButton(QStringLiteral("Quit"), &window);
    button->setGeometry(20, 20, 100, 30);
    int pressed = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++pressed; });
    window.setWindowState(Qt::WindowFullScreen);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // Key presses and focus changes take effect in an active window, so the later focus checks
    // depend on this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Gives the button behind the box the focus, so that its move to the box's own button can be
    // seen.
    button->setFocus();
    ui::setBoxOwner(&window);
    ui::setBoxesInsideFullScreenWindow(true);
    const testing_support::ExpectBoxes expectBoxes;

    QString text;
    bool closedByReturn = false;
    // Queued before the error is raised: runHandler blocks while the box is open, so this runs
    // from the box's own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(ui::openBox());
        ASSERT_NE(box, nullptr);
        // Whatever fails below, the box closes and the test goes on.
        const auto close = qScopeGuard([box, &closedByReturn] {
            if (!closedByReturn) {
                box->done(0);
            }
        });
        // The box is a child widget here and not a window, so Qt does not report it as modal. That
        // is why it is fetched through ui::openBox().
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(box->isWindow());
        EXPECT_EQ(box->parentWidget(), &window);
        EXPECT_EQ(box->geometry().center(), window.rect().center()) << "the box is not centred";
        EXPECT_GT(box->width(), 100);
        text = box->text();
        // Sent to the window at the button's place, not to the button itself, so that it takes the
        // same route as a real click and the box can stop it.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        EXPECT_EQ(pressed, 0) << "the window behind the box took a click";
        // The keyboard's focus goes to the box's button, and comes back to it when something
        // behind takes it.
        ASSERT_EQ(box->buttons().size(), 1);
        QAbstractButton* ok = box->buttons().constFirst();
        // Focus may move only after events have been processed, so this waits up to a second
        // instead of checking once.
        const auto focusComesToOk = [ok] { return QTest::qWaitFor([ok] { return ok->hasFocus(); }, 1000); };
        EXPECT_TRUE(focusComesToOk());
        button->setFocus();
        EXPECT_TRUE(focusComesToOk());
        // The key too goes to the window; it reaches the box through the focus that was just
        // checked.
        QTest::keyClick(window.windowHandle(), Qt::Key_Return);
        // Set before the guard runs, so that a box already closed by Return is not closed again.
        closedByReturn = !box->isVisible();
    });
    ui::runHandler([] { throw std::runtime_error("Cannot open file snd.sdl"); });
    // Both settings outlive this test, so they are put back for the tests that follow.
    ui::setBoxesInsideFullScreenWindow(false);
    ui::setBoxOwner(nullptr);
    EXPECT_EQ(text, "Cannot open file snd.sdl.");
    EXPECT_TRUE(closedByReturn) << "Return did not close the box";
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(ui::openBox(), nullptr);
    // The same click at the same place as before now counts. This also shows that the earlier 0
    // was due to the box and not to a click that missed the button.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    EXPECT_EQ(pressed, 1) << "the window takes no clicks after the box closed";
}
