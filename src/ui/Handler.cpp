#include "ui/Handler.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

#include <exception>

namespace ui {

namespace {
QStringList& errorLog() {
    static QStringList log;
    return log;
}
bool recording = false;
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

void showError(const QString& text) {
    QString message = text;
    if (!message.endsWith(QLatin1Char('.'))) {
        message += QLatin1Char('.');
    }
    if (recording) {
        errorLog().append(message);
    }
    QMessageBox box(QMessageBox::Critical, applicationTitle(), message, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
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
