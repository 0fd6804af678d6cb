// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every event handler of the game runs through runHandler: an error raised inside ends that
// handler at the throw and is shown in the application's error box; the program goes on.
// Code that performs a click itself (a hidden button's Click, the computer's card clicks)
// calls the handler directly, so an error ends the outer handler too, as it would in one
// call chain.

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace ui {

using Handler = std::function<void()>;

// The application title shown on the taskbar and on every message box.
QString applicationTitle();

// Runs a handler from an event and reports what it throws.
void runHandler(const Handler& handler);

// Shows the error box: the text followed by a full stop, titled with the application
// title, error icon, one OK button. Modal; timers keep firing while it is open.
void showError(const QString& text);

// The program window that message boxes belong to: the loading window until the main window
// has been shown, then the main window. A box belongs to it (no taskbar entry of its own) and
// stays in front of both windows.
void setBoxOwner(QWidget* window);
QWidget* boxOwner();

// A modal message box of the program: titled with the application title, belonging to the
// box owner, in front of the program's windows.
void prepareBox(QMessageBox& box);

// The message box open in front, or nullptr: the active modal window, or a box drawn inside
// its full-screen window (see below).
QWidget* openBox();

// Whether the program draws through a Wayland compositor (not X11, not offscreen).
bool onWayland();

// On Wayland a box of a full-screen window is drawn inside that window, where nothing can
// cover it, and keeps its modality by itself. Tests turn this on on other platforms.
void setBoxesInsideFullScreenWindow(bool on);

// Errors shown while recording was on, oldest first. Off by default: the game itself keeps no
// message longer than its box; tests turn it on to see what was shown.
void setErrorRecording(bool on);
const QStringList& shownErrors();

} // namespace ui
