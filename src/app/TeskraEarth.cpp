// Program entry: the scene's scale, the application object, the loading window, the message loop.
#include "app/SceneScale.h"
#include "app/StartMessage.h"
#include "app/TeskraEarthUnit2.h"

#include <QApplication>

int main(int argc, char** argv) {
    // On X the screen gets what was painted through the connection instead of shared memory:
    // with shared memory Qt waits for the X server before it paints the same pixels again, a
    // round trip for every frame of the animations, whose changes are a few kilobytes each.
    // A setting of the player's own stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
    app::prepareSceneScale(argc, argv);
    QApplication app(argc, argv);
    if (const auto message = startMessage(QCoreApplication::arguments())) {
        return showStartMessage(*message);
    }
    app::loadPictureVariants();
    const auto form2 = StartProgram();
    return QApplication::exec();
}
