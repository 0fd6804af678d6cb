// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's message mode, used by the desktop launcher when the game cannot start (an
// unwritable data folder): `TeskraEarth --message=TEXT` shows TEXT in the game's error box,
// so the player sees it on the screen, and ends with exit status 1 without opening a window.

#include <QString>
#include <QStringList>

#include <optional>

// The TEXT of a --message=TEXT argument (arguments as QCoreApplication::arguments(): the
// program first), or nothing when there is none.
std::optional<QString> startMessage(const QStringList& arguments);

// Shows the error box with the text and returns the program's exit status, 1.
int showStartMessage(const QString& text);
