// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loading window: a small borderless black window that shows the game's picture while
// the main window is built. It is the program's main window: closing it ends the program.

#include "ui/Components.h"

#include <QWidget>

#include <memory>

class TForm1;

class TForm2 : public QWidget {
    Q_OBJECT
  public:
    TForm2();
    ~TForm2() override;

    ui::Picture* StorBild1 = nullptr;
    // 1000 ms, enabled from creation, one-shot: Timer1Timer builds the main window and
    // disables it. The main window's timers are listed beside their declarations in TForm1.
    ui::Timer* Timer1 = nullptr;

    // The main window, once Timer1Timer has built it.
    TForm1* Form1() const { return form1_.get(); }

    void Timer1Timer();
    // Shows the window centred on the screen.
    void ShowCentred();
    // Makes this window a splash window kept above the main window, without a taskbar entry
    // of its own. It is hidden by the change.
    void StandBy(QWidget* main);
    // Hides the window (the activation step that does so).
    void HideLoading();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Shows the window again when StandBy hid it and the activation did not.
    void keepInView();

    // The view that shows the main window shrunk, below a scale of 1 (destroyed after it).
    std::unique_ptr<QWidget> host_;
    std::unique_ptr<TForm1> form1_;
    bool ended_ = false;     // closed: the program is ending
    bool showAgain_ = false; // hidden by StandBy while in view, not yet hidden by activation
};

// Names the program for the desktop (app id, WM_CLASS, the windows' text).
void NameProgram();
// Program entry without the message loop: title, fonts, and the loading window, shown. It also
// makes writes beyond a file-size limit fail with an error instead of ending the program.
std::unique_ptr<TForm2> StartProgram();
