// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: the scene's scale, the application object, the loading window, the message loop.
#include "app/SceneScale.h"
#include "app/StartMessage.h"
#include "app/TeskraEarthUnit2.h"

#include <QApplication>

int main(int argc, char** argv) {
    app::prepareSceneScale(argc, argv);
    QApplication app(argc, argv);
    if (const auto message = startMessage(QCoreApplication::arguments())) {
        return showStartMessage(*message);
    }
    app::loadPictureVariants();
    const auto form2 = StartProgram();
    return QApplication::exec();
}
