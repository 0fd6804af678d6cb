// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up figures: the time to build the main window (construction plus its creation steps),
// the time from process start to the main window shown, and the resident memory after start-up.
// Run it from a working directory that holds snd.sdl (bench/README.md).
#include "ResidentMemory.h"
#include "app/TeskraEarthUnit2.h"
#include "app/TeskraEarthunit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Seconds since the process started, from /proc.
double secondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 1; i <= 22 && stat >> field; ++i) {
        if (i == 22) {
            startTicks = std::stoull(field);
        }
    }
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    uptimeFile >> uptime;
    return uptime - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);

    // The first build decodes every picture; later builds find them in Qt's pixmap cache.
    double coldBuild = 0;
    {
        QElapsedTimer clock;
        clock.start();
        TForm1 form;
        form.FormCreate();
        coldBuild = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }

    auto form2 = StartProgram();

    double shownAt = -1;
    long rss = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TForm1* main = form2->Form1();
        if (shownAt < 0 && main != nullptr && main->isVisible()) {
            shownAt = secondsSinceProcessStart();
        }
        if (main != nullptr && main->TimerOm->enabled()) {
            rss = bench::residentKiB(); // the menu is open: start-up is over
            QCoreApplication::quit();
        }
    });
    poll.start(5);
    QTimer::singleShot(15000, [] { QCoreApplication::quit(); });
    QApplication::exec();
    poll.stop();

    // Building the window again, several times, for a stable figure.
    std::vector<double> builds;
    for (int i = 0; i < 15; ++i) {
        QElapsedTimer clock;
        clock.start();
        {
            TForm1 form;
            form.FormCreate();
            builds.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(builds.begin(), builds.end());

    std::printf(
        "main window build (construction + FormCreate): first %.1f ms, then median %.1f ms (target <= 50)\n",
        coldBuild, builds[builds.size() / 2]);
    std::printf("process start to main window shown: %.0f ms (includes the loading window's 1000 ms)\n",
                shownAt * 1000.0);
    std::printf("resident memory after start-up: %.1f MiB (target <= 60)\n",
                static_cast<double>(rss) / 1024.0);
    return 0;
}
