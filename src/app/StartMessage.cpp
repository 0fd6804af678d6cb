// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartMessage.h"

#include "ui/Handler.h"

#include <QApplication>

// The scan starts at index 1 to pass over the program's name, and the first match wins; a bare
// "--message=" gives an empty text, not nullopt.
std::optional<QString> startMessage(const QStringList& arguments) {
    const QString option = QStringLiteral("--message=");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(option)) {
            return arguments[i].mid(option.size());
        }
    }
    return std::nullopt;
}

int showStartMessage(const QString& text) {
    ui::showError(text);
    return 1;
}
