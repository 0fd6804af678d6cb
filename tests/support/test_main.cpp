// SPDX-License-Identifier: GPL-3.0-or-later
// One main for every test program: GoogleTest inside a headless QApplication.
#include <QApplication>
#include <QByteArray>

#include "BoxGuard.h"
#include "ui/Handler.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    ui::setErrorRecording(true); // the tests read back what the boxes said
    testing_support::installUnexpectedBoxGuard();
    return RUN_ALL_TESTS();
}
