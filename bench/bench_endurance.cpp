// SPDX-License-Identifier: GPL-3.0-or-later
// Endurance: 200 whole games of every type and set size in one process, played through the
// game's own handlers and timers (cards clicked, turns resolved, the computer's turns, the
// name entry and its save, the menu between games). Prints the resident memory before the
// first game, after the first 10 (pictures decoded, caches filled) and after the last.
// Target: growth after the first 10 games under 2 MiB. Run it from a working directory that
// holds snd.sdl (bench/README.md); the list is saved there as the game saves it.
//   bench_endurance [GAMES]
#include "ResidentMemory.h"
#include "app/TeskraEarthunit.h"
#include "core/GameState.h"
#include "ui/Handler.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <malloc.h>

namespace {

// Resident memory in KiB, after handing freed memory back to the system (what stays is what
// the game holds).
long residentKiB() {
    malloc_trim(0);
    return bench::residentKiB();
}

double mib(long kib) {
    return static_cast<double>(kib) / 1024.0;
}

// Plays one game to its end: reveals (mostly of the face already turned this turn, sometimes
// a wrong card), resolutions and the computer's turns, then the name entry if it opens.
void playOneGame(TForm1& form, std::mt19937& random) {
    core::GameState& s = form.GameState;
    const int faces = core::boardSize(s.SetSize).FaceCount;
    for (int step = 0; s.SetsFound < faces && step < 100000; ++step) {
        if (form.TimerComp->enabled()) {
            ui::runHandler([&] { form.TimerComp->fire(); });
        } else if (form.Timer1->enabled()) {
            ui::runHandler([&] { form.Timer1->fire(); });
        } else {
            const int first = s.TurnSpots[1];
            std::vector<int> candidates;
            for (int n = 1; n <= core::SpotCount; ++n) {
                const bool open =
                    form.Panel[n]->isVisibleTo(&form) && form.Image[n]->isEnabledTo(form.Panel[n]);
                if (open && (first == 0 || s.CardFace[n] == s.CardFace[first] || random() % 8 == 0)) {
                    candidates.push_back(n);
                }
            }
            if (candidates.empty()) {
                break;
            }
            const int spot = candidates[random() % candidates.size()];
            ui::runHandler([&] { form.ImageClick(spot); });
        }
        QApplication::processEvents();
    }
    if (form.nameEntryOpen()) {
        form.Hightext->setText(QStringLiteral("endurance"));
        ui::runHandler([&] { form.HightextKeyDown(Qt::Key_Return, Qt::NoModifier); });
    } else {
        ui::runHandler([&] { form.MenuPictureClick(); });
    }
    ui::runHandler([&] { form.ButtonokClick(); });
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const int games = argc > 1 ? std::atoi(argv[1]) : 200;

    // Boxes (a missing snd.sdl, a failed save) are counted and closed, as a player would.
    int boxes = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "box: %s\n", box->text().toUtf8().constData());
            ++boxes;
            box->accept();
        }
    });
    closer.start(5);

    TForm1 form;
    form.DGCAudio1.openDevice(sound::SoundDevice::loopback());
    form.FormCreate();
    form.setGeometry(0, 0, 1024, 768);
    form.show();
    form.FormActivate();
    form.Timer2->setEnabled(false); // start-up's own steps are not part of the games
    form.TimerStart->setEnabled(false);
    form.Timer3->setEnabled(false);
    ui::runHandler([&] { form.NewClick(); });
    QApplication::processEvents();

    // Every type with every set size it allows, and every level against the computer.
    struct Choice {
        int game, cards, level;
    };
    std::vector<Choice> choices;
    for (int cards = 0; cards <= 5; ++cards) {
        choices.push_back({0, cards, 0});
        choices.push_back({2, cards, 0});
    }
    for (int level = 0; level <= 4; ++level) {
        choices.push_back({1, 0, level});
    }

    std::mt19937 random(20261221);
    const long before = residentKiB();
    long warm = before;
    int finished = 0;
    for (int game = 0; game < games; ++game) {
        const Choice& c = choices[static_cast<std::size_t>(game) % choices.size()];
        form.RaGrGame->setItemIndex(c.game);
        form.RaGrCards->setItemIndex(c.cards);
        form.RaGrLevel->setItemIndex(c.level);
        form.RaGrMusic->setItemIndex(game % 2);
        ui::runHandler([&] { form.OKClick(); });
        form.TimerOm->setEnabled(false);
        playOneGame(form, random);
        finished += form.GameState.SetsFound == core::boardSize(form.GameState.SetSize).FaceCount ? 1 : 0;
        form.TimerOm->setEnabled(false);
        if (game + 1 == 10) {
            warm = residentKiB();
        }
    }
    const long after = residentKiB();
    std::printf("games played: %d (%d to their end), boxes: %d\n", games, finished, boxes);
    std::printf("resident memory: before %.1f MiB, after 10 games %.1f MiB, after %d games %.1f MiB\n",
                mib(before), mib(warm), games, mib(after));
    std::printf("growth after the first 10 games: %.2f MiB (target < 2 MiB); from the start: %.2f MiB\n",
                mib(after - warm), mib(after - before));
    return after - warm < 2048 ? 0 : 1;
}
