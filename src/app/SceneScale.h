// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scene's one scale factor at run time. Qt's own high-DPI scaling (a device-pixel ratio for
// the whole program) carries factors of 1 and above, so placement, stacking and hit-testing keep
// their logical numbers. Qt's painter does not draw at a ratio under 1, so a smaller factor is
// carried by a host view instead: the main window is laid out on a logical screen of
// W / s x H / s and drawn shrunk into a borderless view the size of the screen, which maps
// every click and key back into the window.

#include <QWidget>

#include <memory>

class QGraphicsView;

namespace app {

// Runs before the QApplication exists: measures the primary screen in physical pixels (with a
// short-lived QGuiApplication whose scaling is off), chooses the factor from it and a --scale=F
// argument (a refused value is reported on stderr), and sets Qt's scaling for the program.
double prepareSceneScale(int argc, char** argv);

// The factor chosen for this run; 1 when prepareSceneScale has not run (the tests).
double sceneScale();
// The part of the factor that the host view carries (1 at factors of 1 and above).
double hostScale();

// Below a host scale of 1: the host view that shows the main window shrunk, with the window
// embedded and shown in it; the caller shows the view full screen in its place and keeps it while
// the window lives. At 1 and above there is none (nullptr): the window is shown itself.
std::unique_ptr<QWidget> hostFor(QWidget* mainWindow);
// The host view at a given factor below 1, whatever this run's factor (hostFor uses it).
std::unique_ptr<QWidget> hostAtScale(QWidget* mainWindow, double scale);

// Maps the 2x and 3x pictures (TeskraEarth-hidpi.rcc next to the program, or in
// ../share/teskra-earth from it) when the device-pixel ratio is above 1; without them the 1x
// pictures are drawn smooth-scaled. Runs once the QApplication exists.
void loadPictureVariants();

// The host view that draws the main window shrunk, or nullptr when the window is shown itself.
QGraphicsView* hostOf(const QWidget* mainWindow);

// Gives the focus to the main window's top-level window (the host view when there is one).
void activateMainWindow(QWidget* mainWindow);

// The main window's width in the screen's physical pixels.
int physicalWidth(const QWidget* mainWindow);

} // namespace app
