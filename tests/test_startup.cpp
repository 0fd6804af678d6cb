// The program's time line from the loading window to the open menu, and the width check.
#include "FormFixture.h"

#include "app/TeskraEarthUnit2.h"
#include "core/SoundLibrary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <fstream>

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

// Runs the whole program in a child process on a screen of the given width; returns its output.
QString runProgramOnScreen(int width, bool* ended) {
    testing_support::TempWorkingDir dir;
    writeSoundLibrary(dir.file(QStringLiteral("snd.sdl")));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               QStringLiteral("offscreen:configfile=") + screensConfig(dir.path(), width));
    env.insert(QStringLiteral("TESKRA_TEST_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(dir.path());
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=Startup.DISABLED_Child")});
    child.waitForFinished(30000);
    const QString output = QString::fromUtf8(child.readAll());
    *ended = output.contains(QStringLiteral("PROGRAM ENDED"));
    return output;
}

} // namespace

// The program as the child process runs it: until the loading window closes, or 7 s.
TEST(Startup, DISABLED_Child) {
    ASSERT_TRUE(qEnvironmentVariableIsSet("TESKRA_TEST_CHILD"));
    testing_support::BoxCloser closer([](const testing_support::BoxCloser::Box& box) {
        std::printf("BOX: %s\n", box.text.toUtf8().constData());
        std::fflush(stdout);
    });
    auto form2 = StartProgram();
    bool timedOut = false;
    QTimer::singleShot(7000, [&timedOut] {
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

TEST(Startup, ScreenOf800PixelsPassesTheCheck) {
    bool ended = false;
    const QString output = runProgramOnScreen(800, &ended);
    EXPECT_FALSE(output.contains(QStringLiteral("Använd upplösning"))) << output.toStdString();
    EXPECT_FALSE(ended) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("STILL RUNNING"))) << output.toStdString();
}

TEST(Startup, TimeLineFromLoadingWindowToOpenMenu) {
    testing_support::TempWorkingDir dir;
    writeSoundLibrary(dir.file(QStringLiteral("snd.sdl")));
    testing_support::BoxCloser closer;

    QElapsedTimer clock;
    clock.start();
    WindowLog log(clock);
    auto form2 = StartProgram();
    QTest::qWait(4800); // the time line itself is what is tested

    // Timers never fire early, so every step comes at or after its nominal time.
    const std::vector<WindowLog::State>& shown = log.states;
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_TRUE(shown[0].loading && !shown[0].main);
    // After one second the main window is shown, and its first activation hides the loading window.
    EXPECT_TRUE(shown[1].loading && shown[1].main);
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
    main->hide();
}
