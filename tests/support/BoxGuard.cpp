// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxGuard.h"

#include "ui/Handler.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace testing_support {

namespace {
int expected = 0;
}

ExpectBoxes::ExpectBoxes() {
    ++expected;
}

ExpectBoxes::~ExpectBoxes() {
    --expected;
}

bool boxesExpected() {
    return expected > 0;
}

void installUnexpectedBoxGuard() {
    // A modal box runs its own loop, in which this timer keeps firing.
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [] {
        // ui::openBox also finds a box drawn inside the full-screen window, which is no
        // window of its own and so never the active modal widget.
        QWidget* modal = ui::openBox();
        if (modal == nullptr || boxesExpected()) {
            return;
        }
        const auto* box = qobject_cast<QMessageBox*>(modal);
        ADD_FAILURE() << "a modal box opened that the test did not expect: \""
                      << (box != nullptr ? box->text() : modal->windowTitle()).toStdString()
                      << "\" (a test that expects boxes closes them with a BoxCloser)";
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    });
    timer->start();
}

} // namespace testing_support
