// Start-up, activation, placement and shutdown of the main window.
#include "app/TeskraEarthUnit2.h"
#include "app/TeskraEarthunit.h"

#include "core/Placement.h"

#include <QMessageBox>

namespace {
void moveTo(QWidget* widget, core::Position at) {
    widget->move(at.x, at.y);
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
        Form2->hide();
    }
    ActivationPlacement();
}

void TForm1::FormResize() {
    const core::Placement p = core::placeFor(width(), height());
    moveTo(NewPanel, p.NewPanel);
    moveTo(HighPanel, p.HighPanel);
    moveTo(SpelPanel, p.SpelPanel);
    moveTo(PanelError, p.PanelError);
    moveTo(PanelPlayer, p.PanelPlayer);
    moveTo(PanelStrack, p.PanelStrack);
    moveTo(PanelVal, p.PanelVal);
    moveTo(Paneltext, p.Paneltext);
}

void TForm1::ActivationPlacement() {
    const core::Placement p = core::placeFor(width(), height());
    moveTo(NewPanel, p.NewPanel);
    moveTo(SpelPanel, p.SpelPanel);
    moveTo(imageanim, p.imageanim);
    moveTo(PanelError, p.PanelError);
    moveTo(PanelPlayer, p.PanelPlayer);
    moveTo(PanelStrack, p.PanelStrack);
    moveTo(PanelVal, p.PanelVal);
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
    activateWindow();
    ui::runHandler([this] { FormActivate(); });
    TimerStart->setEnabled(false);
    New->Click();
    startSlideshow();
    ButtonHigh->setEnabled(true);
    if (width() < MinimumWidth) {
        QMessageBox box(
            QMessageBox::NoIcon, ui::applicationTitle(),
            QStringLiteral("Använd upplösning 800x600 eller högre. Ändra upplösningen och starta om spelet!"),
            QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("WidthMessage"));
        box.exec();
        ui::runHandler([this] { FormActivate(); });
        close();
    }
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
