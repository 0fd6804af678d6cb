// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, activation, placement and shutdown of the main window.
#include "app/SceneScale.h"
#include "app/TeskraEarthUnit2.h"
#include "app/TeskraEarthunit.h"

#include "core/Placement.h"
#include "ui/Memory.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <QScreen>
#include <cmath>

#include <initializer_list>
#include <utility>

namespace {
using Move = std::pair<QWidget*, core::Position>;

void moveAll(std::initializer_list<Move> moves) {
    for (const auto& [widget, at] : moves) {
        widget->move(at.x, at.y);
    }
}
} // namespace

void TForm1::FormCreate() {
    LoadHighScores();
    Random.seed(core::clockSeed());
    GameState.SlideTick = 1;
}

void TForm1::FormActivate() {
    LoadSoundLibrary();
    if (Form2 != nullptr) {
        Form2->HideLoading();
    }
    ActivationPlacement();
    ui::giveBackFreedMemorySoon();
}

// The two placement rules move different panels, and that is intended: a size change leaves
// the title banner (imageanim) where activation put it, and activation leaves the high-score
// panel and the title line (HighPanel, Paneltext) where the last size change put them. Start-up
// runs both, so every panel ends up placed. Keep the lists apart.
void TForm1::FormResize() {
    const core::Placement p = core::placeFor(width(), height());
    const std::initializer_list<Move> moves = {
        {NewPanel, p.NewPanel},     {HighPanel, p.HighPanel},     {SpelPanel, p.SpelPanel},
        {PanelError, p.PanelError}, {PanelPlayer, p.PanelPlayer}, {PanelStrack, p.PanelStrack},
        {PanelVal, p.PanelVal},     {Paneltext, p.Paneltext},
    };
    moveAll(moves);
}

void TForm1::ActivationPlacement() {
    const core::Placement p = core::placeFor(width(), height());
    const std::initializer_list<Move> moves = {
        {NewPanel, p.NewPanel},     {SpelPanel, p.SpelPanel},     {imageanim, p.imageanim},
        {PanelError, p.PanelError}, {PanelPlayer, p.PanelPlayer}, {PanelStrack, p.PanelStrack},
        {PanelVal, p.PanelVal},
    };
    moveAll(moves);
}

void TForm1::Timer2Timer() {
    if (Form2 != nullptr) {
        Form2->ShowCentred();
    }
    Timer2->setEnabled(false);
    TimerStart->setEnabled(true);
}

void TForm1::TimerStartTimer() {
    if (Form2 != nullptr) {
        Form2->hide();
    }
    // Activation returns to the main window: its own event, its own error report.
    app::activateMainWindow(this);
    ui::runHandler([this] { FormActivate(); });
    TimerStart->setEnabled(false);
    New->Click();
    startSlideshow();
    ButtonHigh->setEnabled(true);
    // The screen is measured in its physical pixels, whatever the scene's scale.
    if (ShownWidth() < MinimumWidth) {
        QMessageBox box(
            QMessageBox::NoIcon, ui::applicationTitle(),
            QStringLiteral("Använd upplösning 800x600 eller högre. Ändra upplösningen och starta om spelet!"),
            QMessageBox::Ok);
        box.setObjectName(QStringLiteral("WidthMessage"));
        ui::prepareBox(box);
        box.exec();
        ui::runHandler([this] { FormActivate(); });
        close();
    }
}

QRect TForm1::ScreenGeometry() const {
    // The main window is shown on the loading window's screen.
    const QWidget* onScreen = Form2 != nullptr ? static_cast<const QWidget*>(Form2) : this;
    const QScreen* screen =
        onScreen->screen() != nullptr ? onScreen->screen() : QGuiApplication::primaryScreen();
    return screen->geometry();
}

int TForm1::ShownWidth() const {
    // Start-up goes on inside any message box that is open, also one of the window's own
    // creation, before the window has been shown: it is then measured as it will be shown.
    // Measured in the screen's physical pixels, whatever the scene's scale.
    if (isVisible()) {
        return app::physicalWidth(this);
    }
    return static_cast<int>(std::lround(ScreenGeometry().width() * devicePixelRatioF()));
}

void TForm1::QuitClick() {
    close();
}

void TForm1::FormClose() {
    stopAwaitingResolution();
    stopSlideshow();
    if (Form2 != nullptr) {
        Form2->close();
    }
}
