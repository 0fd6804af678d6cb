// Program entry: the application object, the loading window, the message loop.
#include "app/TeskraEarthUnit2.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const auto form2 = StartProgram();
    return QApplication::exec();
}
