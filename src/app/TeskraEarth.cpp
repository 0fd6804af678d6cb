// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: --help and --version, the scene's scale, the application object, the loading
// window, the message loop.
#include "app/SceneScale.h"
#include "app/StartMessage.h"
#include "app/TeskraEarthUnit2.h"
#include "core/ProgramInfo.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    // Answered before anything opens the screen, so they work without one.
    if (const auto text = core::programInfoRequest(argc, argv)) {
        return std::fputs(text->c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
    }
    app::prepareSceneScale(argc, argv);
    QApplication app(argc, argv);
    NameProgram();
    if (const auto message = startMessage(QCoreApplication::arguments())) {
        return showStartMessage(*message);
    }
    app::loadPictureVariants();
    const auto form2 = StartProgram();
    return QApplication::exec();
}
