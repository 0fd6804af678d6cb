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

struct Sample {
    qint64 ms;
    bool loadingVisible;
    bool mainVisible;
};

// Accepts every message box that opens, and remembers the texts.
class BoxCloser : public QObject {
public:
    QStringList texts;
    BoxCloser() { startTimer(20); }

protected:
    void timerEvent(QTimerEvent*) override {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts << box->text();
            std::printf("BOX: %s\n", box->text().toUtf8().constData());
            std::fflush(stdout);
            box->accept();
        }
    }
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
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screensConfig(dir.path(), width));
    env.insert(QStringLiteral("TESKRA_TEST_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(dir.path());
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=Startup.DISABLED_Child")});
    child.waitForFinished(30000);
    const QString output = QString::fromUtf8(child.readAll());
    *ended = output.contains(QStringLiteral("PROGRAM ENDED"));
    return output;
}

} // namespace

// The program as the child process runs it: until the loading window closes, or 7 s.
TEST(Startup, DISABLED_Child) {
    ASSERT_TRUE(qEnvironmentVariableIsSet("TESKRA_TEST_CHILD"));
    BoxCloser closer;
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
    EXPECT_TRUE(output.contains(
        QStringLiteral("BOX: Använd upplösning 800x600 eller högre. Ändra upplösningen och starta om spelet!")))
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
    BoxCloser closer;

    QElapsedTimer clock;
    clock.start();
    auto form2 = StartProgram();
    std::vector<Sample> samples;
    auto sample = [&] {
        TForm1* main = form2->Form1();
        samples.push_back({clock.elapsed(), form2->isVisible(), main != nullptr && main->isVisible()});
    };
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, sample);
    poll.start(10);
    sample();
    QTest::qWait(4800); // the time line itself is what is tested
    poll.stop();

    // Collapse the samples into the changes of what is shown.
    struct Change {
        qint64 ms;
        bool loading, main;
    };
    std::vector<Change> changes;
    for (const Sample& s : samples) {
        if (changes.empty() || changes.back().loading != s.loadingVisible || changes.back().main != s.mainVisible) {
            changes.push_back({s.ms, s.loadingVisible, s.mainVisible});
        }
    }
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_TRUE(changes[0].loading && !changes[0].main);
    // The main window takes over after one second, and the first activation hides the loading window.
    EXPECT_TRUE(!changes[1].loading && changes[1].main);
    EXPECT_GE(changes[1].ms, 1000);
    // One second later the loading window is shown again above the main window...
    EXPECT_TRUE(changes[2].loading && changes[2].main);
    EXPECT_GE(changes[2].ms - changes[1].ms, 1000);
    // ...for two seconds; then the menu opens.
    EXPECT_TRUE(!changes[3].loading && changes[3].main);
    EXPECT_GE(changes[3].ms - changes[2].ms, 2000);

    TForm1* main = form2->Form1();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(form2->Timer1->enabled());
    EXPECT_FALSE(main->Timer2->enabled());
    EXPECT_FALSE(main->TimerStart->enabled());
    EXPECT_TRUE(main->TimerOm->enabled());
    EXPECT_TRUE(main->ButtonHigh->enabled());
    EXPECT_EQ(main->GameState.SlideTick >= 1, true);
    EXPECT_TRUE(closer.texts.isEmpty()) << closer.texts.join(" | ").toStdString();
    main->hide();
}
