// SPDX-License-Identifier: GPL-3.0-or-later
// The program's time line from the loading window to the open menu, and the width check.
#include "FormFixture.h"

#include "app/TeskraEarthUnit2.h"
#include "core/SoundLibrary.h"
#include "ui/Handler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <fstream>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// A small valid sound library with the eleven sounds the game addresses.
void writeSoundLibrary(const QString& path) {
    std::vector<core::LibrarySound> sounds(11);
    for (core::LibrarySound& s : sounds) {
        s.Format = {1, 2, 44100, 176400, 4, 16, 0, 0};
        s.Name[0] = 1;
        s.Name[1] = 's';
        s.Data.assign(400, 0);
    }
    const std::vector<std::uint8_t> bytes = core::serializeSoundLibrary(sounds);
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Records, with exact times, every showing and hiding of the two windows.
class WindowLog : public QObject {
  public:
    struct State {
        qint64 ms;
        bool loading, main;
    };
    std::vector<State> states;

    explicit WindowLog(const QElapsedTimer& clock) : clock_(clock) { qApp->installEventFilter(this); }
    ~WindowLog() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide) {
            return false;
        }
        const bool shown = event->type() == QEvent::Show;
        State next = states.empty() ? State{0, false, false} : states.back();
        if (watched->objectName() == QLatin1String("Form2")) {
            next.loading = shown;
        } else if (watched->objectName() == QLatin1String("Form1")) {
            next.main = shown;
        } else {
            return false;
        }
        next.ms = clock_.elapsed();
        if (states.empty() || states.back().loading != next.loading || states.back().main != next.main) {
            states.push_back(next);
        }
        return false;
    }

  private:
    const QElapsedTimer& clock_;
};

QString screensConfig(const QString& dir, int width) {
    const QString path = dir + QStringLiteral("/screens-%1.json").arg(width);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false,
 "screens": [{"name": "S", "x": 0, "y": 0, "width": %1, "height": 600,
              "logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]})")
                   .arg(width)
                   .toUtf8());
    return path;
}

// Counts the openings of one file in a folder while it lives (inotify).
class OpenCounter {
  public:
    OpenCounter(const QString& dir, const QString& name) : name_(name.toStdString()) {
        fd_ = inotify_init1(IN_NONBLOCK);
        if (fd_ >= 0) {
            // Closings are watched too: two openings in a row would be reported as one event.
            inotify_add_watch(fd_, dir.toLocal8Bit().constData(), IN_OPEN | IN_CLOSE);
        }
    }
    ~OpenCounter() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    // The openings seen so far; -1 when the counter could not watch.
    int count() {
        if (fd_ < 0) {
            return -1;
        }
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t got = read(fd_, buffer, sizeof buffer);
            if (got <= 0) {
                return opens_;
            }
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_OPEN) != 0 && event->len > 0 && name_ == event->name) {
                    ++opens_;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

  private:
    int fd_ = -1;
    int opens_ = 0;
    std::string name_;
};

struct ChildRun {
    int width = 800;
    QByteArray highScoreFile; // written as teskra.qwe when not empty
    int holdFirstBoxMs = 0;   // the first message box is left open this long
    int runMs = 7000;         // the child gives up after this long
};

struct ChildResult {
    QString output;
    bool ended = false;
    int soundLibraryReads = -1;
};

// Runs the whole program in a child process on a screen of the given width.
ChildResult runProgram(const ChildRun& run) {
    testing_support::TempWorkingDir dir;
    writeSoundLibrary(testing_support::qPath(dir.file("snd.sdl")));
    if (!run.highScoreFile.isEmpty()) {
        QFile file(testing_support::qPath(dir.file("teskra.qwe")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(run.highScoreFile);
    }
    OpenCounter reads(testing_support::qPath(dir.path()), QStringLiteral("snd.sdl"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               QStringLiteral("offscreen:configfile=") +
                   screensConfig(testing_support::qPath(dir.path()), run.width));
    env.insert(QStringLiteral("TESKRA_TEST_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("TESKRA_TEST_HOLD_BOX_MS"), QString::number(run.holdFirstBoxMs));
    env.insert(QStringLiteral("TESKRA_TEST_RUN_MS"), QString::number(run.runMs));
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(testing_support::qPath(dir.path()));
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=Startup.DISABLED_Child")});
    child.waitForFinished(run.runMs + 30000);
    ChildResult result;
    result.output = QString::fromUtf8(child.readAll());
    result.ended = result.output.contains(QStringLiteral("PROGRAM ENDED"));
    result.soundLibraryReads = reads.count();
    return result;
}

QString runProgramOnScreen(int width, bool* ended) {
    ChildRun run;
    run.width = width;
    const ChildResult result = runProgram(run);
    *ended = result.ended;
    return result.output;
}

const QString widthMessage =
    QStringLiteral("Använd upplösning 800x600 eller högre. Ändra upplösningen och starta om spelet!");

} // namespace

// The program as the child process runs it: until the loading window closes, or the run time
// is over. Every message box is answered at once, except that the first one may be left open
// for a while, as a player might.
TEST(Startup, DISABLED_Child) {
    ASSERT_TRUE(qEnvironmentVariableIsSet("TESKRA_TEST_CHILD"));
    const int holdMs = qEnvironmentVariableIntValue("TESKRA_TEST_HOLD_BOX_MS");
    const int runMs = qEnvironmentVariableIsSet("TESKRA_TEST_RUN_MS")
                          ? qEnvironmentVariableIntValue("TESKRA_TEST_RUN_MS")
                          : 7000;
    QPointer<QMessageBox> held;
    QElapsedTimer heldFor;
    const testing_support::ExpectBoxes closedHere; // by the closer below, the first one late
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        if (!box->property("reported").toBool()) {
            std::printf("BOX: %s\n", box->text().toUtf8().constData());
            std::fflush(stdout);
            box->setProperty("reported", true);
            if (holdMs > 0 && !heldFor.isValid()) {
                held = box;
                heldFor.start();
                return;
            }
            box->accept();
        } else if (box == held && heldFor.elapsed() >= holdMs) {
            box->accept();
        }
    });
    closer.start();
    auto form2 = StartProgram();
    bool timedOut = false;
    QTimer::singleShot(runMs, [&timedOut] {
        timedOut = true;
        std::printf("STILL RUNNING\n");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    QApplication::exec();
    if (!timedOut) {
        std::printf("PROGRAM ENDED width=%d\n", form2->Form1() != nullptr ? form2->Form1()->width() : -1);
    }
}

TEST(Startup, ScreenOf799PixelsShowsTheMessageThenEnds) {
    bool ended = false;
    const QString output = runProgramOnScreen(799, &ended);
    EXPECT_TRUE(output.contains(QStringLiteral(
        "BOX: Använd upplösning 800x600 eller högre. Ändra upplösningen och starta om spelet!")))
        << output.toStdString();
    EXPECT_TRUE(ended) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("width=799"))) << output.toStdString();
}

// Start-up goes on inside an error box of the window's creation, before the window has been
// shown: the width check still measures the window as it is shown on its screen.
TEST(Startup, WidthCheckAfterAnErrorBoxLeftOpenSeesTheScreen) {
    ChildRun run;
    run.width = 799;
    run.highScoreFile = "bad\r\n";
    run.holdFirstBoxMs = 7000;
    run.runMs = 12000;
    const ChildResult result = runProgram(run);
    const QStringList boxes = result.output.split(QLatin1Char('\n')).filter(QStringLiteral("BOX: "));
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("BOX: 'bad' is not a valid integer value."),
                                  QStringLiteral("BOX: ") + widthMessage}))
        << result.output.toStdString();
    EXPECT_TRUE(result.ended) << result.output.toStdString();
}

// Each activation reads the sound library once: the two of start-up, and a third after the
// width message.
TEST(Startup, SoundLibraryIsReadOncePerActivation) {
    for (const int width : {800, 799}) {
        SCOPED_TRACE(width);
        ChildRun run;
        run.width = width;
        const ChildResult result = runProgram(run);
        EXPECT_EQ(result.soundLibraryReads, width == 800 ? 2 : 3) << result.output.toStdString();
    }
}

TEST(Startup, ScreenOf800PixelsPassesTheCheck) {
    bool ended = false;
    const QString output = runProgramOnScreen(800, &ended);
    EXPECT_FALSE(output.contains(QStringLiteral("Använd upplösning"))) << output.toStdString();
    EXPECT_FALSE(ended) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("STILL RUNNING"))) << output.toStdString();
}

TEST(Startup, TimeLineFromLoadingWindowToOpenMenu) {
    testing_support::TempWorkingDir dir;
    writeSoundLibrary(testing_support::qPath(dir.file("snd.sdl")));
    testing_support::BoxCloser closer;

    QElapsedTimer clock;
    clock.start();
    WindowLog log(clock);
    auto form2 = StartProgram();
    // One taskbar entry, "Teskra Dunmira": the loading window's until the main window exists.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Teskra Dunmira"));
    EXPECT_EQ(form2->windowTitle(), QStringLiteral("Teskra Dunmira"));
    EXPECT_EQ(form2->windowType(), Qt::Window);
    // The desktop ties the windows to the menu entry: the Wayland app id is the entry's name,
    // the WM_CLASS class the application name (the entry's StartupWMClass).
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("org.teskra.TeskraEarth"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("TeskraEarth"));
    QTest::qWait(4800); // the time line itself is what is tested

    // Timers never fire early, so every step comes at or after its nominal time.
    const std::vector<WindowLog::State>& shown = log.states;
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_TRUE(shown[0].loading && !shown[0].main);
    // After one second the main window is shown and the loading window is hidden (it hands the
    // taskbar entry over to the main window, and the first activation keeps it hidden).
    EXPECT_TRUE(!shown[1].loading && !shown[1].main);
    EXPECT_GE(shown[1].ms, 1000);
    EXPECT_TRUE(!shown[2].loading && shown[2].main);
    // One second after the main window was built the loading window is shown above it again...
    EXPECT_TRUE(shown[3].loading && shown[3].main);
    EXPECT_GE(shown[3].ms, 2000);
    // ...for two seconds; then the menu opens.
    EXPECT_TRUE(!shown[4].loading && shown[4].main);
    EXPECT_GE(shown[4].ms - shown[3].ms, 2000);

    TForm1* main = form2->Form1();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(form2->Timer1->enabled());
    EXPECT_FALSE(main->Timer2->enabled());
    EXPECT_FALSE(main->TimerStart->enabled());
    EXPECT_TRUE(main->TimerOm->enabled());
    EXPECT_TRUE(main->ButtonHigh->enabled());
    EXPECT_EQ(main->GameState.SlideTick >= 1, true);
    EXPECT_TRUE(closer.boxes.empty()) << closer.texts().join(" | ").toStdString();
    // Then the main window's: the loading window is a splash window kept above it.
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Teskra Dunmira"));
    // Full screen over any panel, maximised beneath for when it leaves full screen, and sized to
    // the whole screen where no window manager does it.
    EXPECT_EQ(main->windowState(), Qt::WindowFullScreen | Qt::WindowMaximized);
    EXPECT_EQ(main->geometry(), main->screen()->geometry());
    EXPECT_EQ(form2->windowType(), Qt::SplashScreen);
    ASSERT_NE(form2->windowHandle(), nullptr);
    EXPECT_EQ(form2->windowHandle()->transientParent(), main->windowHandle());
    EXPECT_EQ(ui::boxOwner(), main);
    main->hide();
}

// The first activation, as the loading window's timer runs it: with a sound library the loading
// window is hidden; without one it stays in view the whole time, also while the error box is
// open (it is hidden only for the moment it becomes a splash window, before the box opens).
TEST(Startup, FirstActivationErrorKeepsTheLoadingWindowInViewBehindTheBox) {
    for (const bool library : {false, true}) {
        SCOPED_TRACE(library ? "with snd.sdl" : "without snd.sdl");
        testing_support::TempWorkingDir dir;
        if (library) {
            writeSoundLibrary(testing_support::qPath(dir.file("snd.sdl")));
        }
        auto form2 = StartProgram();
        form2->Timer1->setEnabled(false); // its tick is run here
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form2.get()));
        std::vector<bool> inViewBehindBox;
        testing_support::BoxCloser closer([&](const testing_support::BoxCloser::Box&) {
            inViewBehindBox.push_back(form2->isVisible() && form2->windowHandle()->isVisible());
        });
        QElapsedTimer clock;
        clock.start();
        WindowLog log(clock);
        form2->Timer1Timer();
        ASSERT_NE(form2->Form1(), nullptr);
        form2->Form1()->Timer2->setEnabled(false);

        EXPECT_EQ(closer.texts(), library ? QStringList{} : QStringList{"Cannot open file snd.sdl."});
        EXPECT_EQ(inViewBehindBox, library ? std::vector<bool>{} : std::vector<bool>{true});
        EXPECT_EQ(form2->isVisible(), !library);
        EXPECT_EQ(form2->windowType(), Qt::SplashScreen);
        // Shown and hidden: the main window once; the loading window as it becomes a splash
        // window, and once more without a library.
        std::string changes;
        for (const WindowLog::State& s : log.states) {
            changes += std::string(s.loading ? "L" : "-") + (s.main ? "M" : "-") + " ";
        }
        EXPECT_EQ(changes, library ? "-- -M " : "-- -M LM ") << "loading window, main window";
        form2->Form1()->hide();
        form2->hide();
    }
}

// The activation steps in their order: the sound library first, then the loading window hidden
// and the panels placed. An error in the first steps leaves the loading window in view and the
// panels where they were.
TEST(Startup, ActivationErrorLeavesTheLoadingWindowInViewAndThePanelsUnplaced) {
    for (const bool library : {false, true}) {
        SCOPED_TRACE(library ? "with snd.sdl" : "without snd.sdl");
        testing_support::TempWorkingDir dir;
        if (library) {
            writeSoundLibrary(testing_support::qPath(dir.file("snd.sdl")));
        }
        testing_support::BoxCloser closer;
        TForm2 form2;
        form2.Timer1->setEnabled(false);
        form2.show();
        TForm1 form1(&form2);
        form1.Timer2->setEnabled(false);
        form1.setGeometry(0, 0, 1024, 768);
        for (QWidget* panel : std::initializer_list<QWidget*>{
                 form1.NewPanel, form1.SpelPanel, form1.imageanim, form1.PanelError, form1.PanelPlayer,
                 form1.PanelStrack, form1.PanelVal}) {
            panel->move(3, 3);
        }
        ui::runHandler([&form1] { form1.FormActivate(); });

        EXPECT_EQ(closer.texts(), library ? QStringList{} : QStringList{"Cannot open file snd.sdl."});
        EXPECT_EQ(form2.isVisible(), !library);
        const QPoint unplaced(3, 3);
        EXPECT_EQ(form1.NewPanel->pos(), library ? QPoint(12, 128) : unplaced);
        EXPECT_EQ(form1.SpelPanel->pos(), library ? QPoint(12, 128) : unplaced);
        EXPECT_EQ(form1.imageanim->pos(), library ? QPoint(312, 3) : unplaced);
        EXPECT_EQ(form1.PanelVal->pos(), library ? QPoint(12, 85) : unplaced);
        EXPECT_EQ(form1.PanelStrack->pos(), library ? QPoint(21, 165) : unplaced);
        form2.hide();
    }
}
