// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's test helpers: a main window in a temporary working directory, a cue recorder,
// and real clicks that go through the window's hit-testing. Helpers that need no window are
// in core/CoreFixture.h.

#include "BoxGuard.h"
#include "CoreFixture.h"

#include "app/TeskraEarthunit.h"
#include "core/SoundCues.h"

#include <QDir>
#include <QMessageBox>
#include <QPoint>

#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// Records every cue call as "Play 9", "Replay 7", "Stop 4".
class RecordingCues : public core::CuePlayer {
  public:
    std::vector<std::string> calls;
    void Play(int cue) override { calls.push_back("Play " + std::to_string(cue)); }
    void Replay(int cue) override { calls.push_back("Replay " + std::to_string(cue)); }
    void Stop(int cue) override { calls.push_back("Stop " + std::to_string(cue)); }
    void clear() { calls.clear(); }
};

// A file system path as Qt spells it.
inline QString qPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// A main window built and created (FormCreate) in a temporary working directory, shown at
// 1024 x 768 and placed, with its cues recorded instead of played.
class FormTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the window; called by SetUp. Tests that need files in the working directory
    // first can override SetUp, write them, then call this.
    void buildForm(int width = 1024, int height = 768);
    // Builds the window as the program does below a scale of 1: drawn shrunk into a host view of
    // the screen's size (kept in `host`), on a logical screen of the screen's size / scale.
    void buildHostedForm(double scale, QSize screen);

    // Opens the menu as start-up does, with the window's own timers quiet (start-up, blink and
    // slideshow), so that nothing but the test's own steps runs while events are processed.
    // The cues recorded so far are cleared.
    void openMenuQuietly();

    // A point of the spot's card that no other card covers, in the image's coordinates.
    std::optional<QPoint> visiblePoint(int spot) const;

    // The spots in play that hold the face.
    std::vector<int> spotsOf(int face) const;
    // A face still on the board after `after` (0 when none is).
    int faceInPlay(int after = 0) const;
    // A full set of the first face still on the board.
    std::vector<int> matchSpots() const;
    // A full set of one face but its last card taken from another face.
    std::vector<int> missSpots() const;

    std::unique_ptr<TempWorkingDir> workDir;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<QWidget> host; // the host view of buildHostedForm; it outlives the window
    RecordingCues cues;

  private:
    // A new window, created (FormCreate) in the working directory, its cues recorded and its
    // start-up timers' ticks held; any earlier window and host view are gone first.
    void createForm();
};

// Accepts every message box that opens while it lives, a window of its own or one drawn inside
// the full-screen window (a modal box runs its own loop, in which this timer keeps firing), and
// records what each box said.
class BoxCloser {
  public:
    struct Box {
        QString title, text;
        QMessageBox::Icon icon;
    };
    explicit BoxCloser(std::function<void(const Box&)> onBox = {});
    std::vector<Box> boxes;
    QStringList texts() const;

  private:
    ExpectBoxes expected_;
    QTimer timer_;
    std::function<void(const Box&)> onBox_;
};

// While it lives, the window is full screen and owns the message boxes, which are drawn inside
// it as on Wayland.
class BoxesInsideFullScreenWindow {
  public:
    explicit BoxesInsideFullScreenWindow(QWidget* window);
    ~BoxesInsideFullScreenWindow();
    BoxesInsideFullScreenWindow(const BoxesInsideFullScreenWindow&) = delete;
    BoxesInsideFullScreenWindow& operator=(const BoxesInsideFullScreenWindow&) = delete;
};

// The window the screen shows for a window: the host view that draws it shrunk (below a scale
// of 1), else the window itself.
QWidget* shownWindow(QWidget* window);
// A point of the window in the shown window's own pixels.
QPoint shownPoint(QWidget* window, QPoint windowPoint);

// A left click at a point of a widget (its centre by default), delivered to the shown window so
// it goes through the real hit-testing (and the host view's mapping) and reaches whatever lies
// on top there.
void clickOn(QWidget* widget, QPoint at = QPoint(-1, -1));

// The pointer's cursor as the shown window has it, with the pointer brought to a point of the
// window from the window's top left corner.
Qt::CursorShape cursorAt(QWidget* window, QPoint windowPoint);
// The shown window's cursor where the pointer is now.
Qt::CursorShape shownCursor(QWidget* window);

// The widget that a click at that point of the window would reach (topmost, visible).
QWidget* widgetAt(QWidget* window, QPoint windowPoint);

} // namespace testing_support
