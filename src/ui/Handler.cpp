// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Handler.h"

#include "ui/Accessible.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <exception>

namespace ui {

namespace {
QStringList& errorLog() {
    static QStringList log;
    return log;
}
bool recording = false;

QPointer<QWidget>& owner() {
    static QPointer<QWidget> window;
    return window;
}
} // namespace

QString applicationTitle() {
    return QStringLiteral("Teskra Dunmira");
}

void runHandler(const Handler& handler) {
    if (!handler) {
        return;
    }
    try {
        handler();
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    }
}

void setBoxOwner(QWidget* window) {
    owner() = window;
}

QWidget* boxOwner() {
    return owner().data();
}

void prepareBox(QMessageBox& box) {
    if (QWidget* window = boxOwner(); window != nullptr && box.parentWidget() != window) {
        box.setParent(window, box.windowFlags());
    }
    box.setWindowTitle(applicationTitle());
    // The loading window is shown again above the main window during start-up: a box keeps
    // in front of it whenever that happens.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
}

void showError(const QString& text) {
    QString message = text;
    if (!message.endsWith(QLatin1Char('.'))) {
        message += QLatin1Char('.');
    }
    if (recording) {
        errorLog().append(message);
    }
    announce(message);
    QMessageBox box(QMessageBox::Critical, applicationTitle(), message, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    prepareBox(box);
    box.exec();
}

void setErrorRecording(bool on) {
    recording = on;
    if (!on) {
        errorLog().clear();
    }
}

const QStringList& shownErrors() {
    return errorLog();
}

} // namespace ui
