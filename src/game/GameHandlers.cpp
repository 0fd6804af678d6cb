// SPDX-License-Identifier: GPL-3.0-or-later
// Start and the deal, revealing cards, resolving turns and the computer opponent. The rules
// live in core; these handlers run their steps in order and set the components.
#include "app/TeskraEarthunit.h"

#include "core/Announcements.h"
#include "core/Assert.h"
#include "core/Computer.h"
#include "core/Deal.h"
#include "core/Turn.h"
#include "ui/Accessible.h"
#include "ui/Memory.h"

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

void TForm1::showScoreboard() {
    Player->setCaption(text(core::holderCaption(Scoreboard.holder)));
    ScOne->setCaption(QString::number(Scoreboard.scOne));
    ScTwo->setCaption(QString::number(Scoreboard.scTwo));
    Errors->setCaption(QString::number(Scoreboard.errors));
}

bool TForm1::computerHoldsTurn() const {
    return Scoreboard.holder == core::Holder::Computer;
}

void TForm1::OKClick() {
    Imagemenu->show();
    PanelVal->hide();
    Paneltext->show();
    Bakgrund2->show();

    core::clearComputerTurn(GameState);

    stopSlideshow();

    playStartCues();

    OK->setEnabled(false);
    New->setEnabled(true);
    RaGrCards->setEnabled(false);
    RaGrGame->setEnabled(false);
    RaGrLevel->setEnabled(false);

    SpelPanel->setCaption(QString());

    GameState.SetsFound = 0;
    Player->show();

    for (int n = 1; n <= core::SpotCount; ++n) {
        GameState.SeenFace[n] = 0;
    }

    GameState.GameType = core::gameTypeForItem(RaGrGame->itemIndex());
    core::startScoreboard(Scoreboard, GameState.GameType);
    showScoreboard();

    setUpScoreBoxes();
    // The computer's games were given sets of two by setUpScoreBoxes.
    GameState.SetSize = core::setSizeForItem(RaGrCards->itemIndex());
    const std::string title =
        core::titleStart(GameState.GameType, RaGrLevel->itemIndex()) + core::titleEnd(GameState.SetSize);
    Paneltext->setCaption(text(title));
    setUpSpots();

    NewPanel->hide();
    // A high-score list left open from the menu would cover the middle of the new board (an
    // open name entry cannot be here: the menu is out of reach until it is saved).
    if (!nameEntryOpen()) {
        HighPanel->hide();
    }
    TurnAllFaceDown();
    DealCards();
    ui::giveBackFreedMemorySoon();
    ui::announce(text(core::startAnnouncement(GameState.GameType, title, Scoreboard.holder)));
}

void TForm1::playStartCues() {
    cues().Play(core::CueClick);
    if (core::musicOn(RaGrMusic->itemIndex())) {
        cues().Replay(core::CueGameMusic);
    } else {
        cues().Stop(core::CueGameMusic);
    }
    cues().Stop(core::CueMenuMusic);
    cues().Replay(core::CueTransition);
}

void TForm1::setUpScoreBoxes() {
    switch (GameState.GameType) {
    case core::GameType::OnePlayer:
        PanelError->show();
        PanelPlayer->hide();
        Player->hide();
        break;
    case core::GameType::TwoPlayers:
        PanelError->hide();
        PanelPlayer->show();
        Label4->setCaption(text(core::holderCaption(core::Holder::PlayerTwo)));
        break;
    case core::GameType::AgainstComputer:
    case core::GameType::None:
        RaGrCards->setItemIndex(core::cardsItemFor(2));
        PanelError->hide();
        PanelPlayer->show();
        Label4->setCaption(text(core::holderCaption(core::Holder::Computer)));
        break;
    }
}

void TForm1::setUpSpots() {
    for (int n = 1; n <= core::SpotCount; ++n) {
        Panel[n]->setColor(Qt::black);
        Panel[n]->resize(135, 120);
        Panel[n]->show();
        // A card revealed in a game left through the menu was never resolved: every card of
        // the new game takes clicks.
        Image[n]->setEnabled(true);
    }
    const int spotRange = core::boardSize(GameState.SetSize).SpotRange;
    for (int n = spotRange + 1; n <= core::SpotCount; ++n) {
        Panel[n]->hide();
    }
}

void TForm1::TurnAllFaceDown() {
    for (int n = 1; n <= core::SpotCount; ++n) {
        Panel[n]->setBevelInner(ui::Bevel::None);
    }
    for (int n = 1; n <= core::SpotCount; ++n) {
        Image[n]->assignFrom(*Back);
    }
}

void TForm1::DealCards() {
    // Each face's picture is the holder Rb<PictureNo>, looked up where the face is shown.
    core::dealCards(GameState, Random);
}

void TForm1::ImageClick(int spot) {
    TESKRA_ASSERT(spot >= 1 && spot <= core::SpotCount); // only the board's own spots click
    Image[spot]->setEnabled(false);
    RevealSpot(spot);
    Panel[spot]->setBevelInner(ui::Bevel::Lowered);
    Panel[spot]->raise();
}

void TForm1::RevealSpot(int spot) {
    const bool computerTurn = computerHoldsTurn();
    if (computerTurn) {
        SpelPanel->setEnabled(false);
    }
    cues().Replay(core::CueCardTurned);
    core::recordTurnSpot(GameState, spot);

    // Only spots with a card can be clicked, and the deal gave every face a photograph.
    const int face = GameState.CardFace[spot];
    TESKRA_ASSERT(face >= 1 && face <= core::MaxFaces);
    const int pictureNo = GameState.FaceSlots[face].PictureNo;
    TESKRA_ASSERT(pictureNo >= 1 && pictureNo <= core::PictureCount);
    Image[spot]->assignFrom(*Rb[pictureNo]);
    GameState.SeenFace[spot] = GameState.CardFace[spot];

    if (!core::turnComplete(GameState)) {
        stopAwaitingResolution();
    } else if (!computerTurn) {
        awaitResolution();
    }
    // A complete computer turn waits for the computer's next step to start Timer1.
}

void TForm1::Timer1Timer() {
    if (computerHoldsTurn()) {
        SpelPanel->setEnabled(false);
    }
    core::clearComputerTurn(GameState);
    if (core::musicOn(RaGrMusic->itemIndex()) && New->enabled()) {
        cues().Play(core::CueGameMusic);
    }

    const bool match = core::isMatch(GameState);
    if (match) {
        ++GameState.SetsFound;
        cues().Replay(core::CueSetFound);
    } else {
        cues().Replay(core::CueNoSet);
    }
    const core::TurnOutcome outcome =
        core::turnOutcome(GameState.GameType, Scoreboard.holder, match, GameState.SetsFound);
    core::applyOutcome(Scoreboard, outcome);
    showScoreboard();
    if (match) {
        for (const int spot : core::removeFoundSet(GameState)) {
            Panel[spot]->hide();
        }
    }
    if (outcome.startComputer) {
        startComputerTurn();
    }
    if (outcome.lockBoard) {
        SpelPanel->setEnabled(false);
    }
    if (!match) {
        TurnAllFaceDown();
    }

    stopAwaitingResolution();

    const bool over = core::gameOver(GameState);
    if (over) {
        finishGame();
    }

    if (!computerHoldsTurn()) {
        SpelPanel->setEnabled(true);
    }
    core::clearTurn(GameState);
    for (int n = 1; n <= core::SpotCount; ++n) {
        Image[n]->setEnabled(true);
    }
    const std::string result = over ? core::resultText(GameState.GameType, Scoreboard) : std::string();
    ui::announce(text(core::turnAnnouncement(GameState.GameType, match, Scoreboard.holder, over, result)));
}

void TForm1::finishGame() {
    cues().Replay(core::CueTransition);
    core::endGame(Scoreboard);
    showScoreboard();
    Bakgrund2->hide();
    SpelPanel->setCaption(text(core::resultText(GameState.GameType, Scoreboard)));
    if (GameState.GameType == core::GameType::OnePlayer) {
        CheckHighScore();
    }
}

void TForm1::TimerCompTimer() {
    ui::setNoEntryCursor(this, true);
    if (GameState.CompFlips == GameState.SetSize) {
        finishComputerTurn();
        return;
    }
    if (GameState.SetSize != 2) {
        return;
    }
    // The computer picks only spots in play, and with sets of two every spot in play shows.
    const int spot = core::nextComputerCard(GameState, RaGrLevel->itemIndex(), Random);
    TESKRA_ASSERT(spot >= 1 && spot <= core::SpotCount && !Panel[spot]->isHidden());
    ImageClick(spot);
    // A player hears the computer's cards as others would see them turn.
    ui::announce(text(core::computerCardAnnouncement(spot, core::spotPlace(GameState, spot))));
}

// ---- Timer steps (the table beside the timers in TeskraEarthunit.h) ---------------------------

void TForm1::awaitResolution() {
    SpelPanel->setEnabled(false);
    Timer1->setEnabled(true);
}

void TForm1::stopAwaitingResolution() {
    Timer1->setEnabled(false);
}

void TForm1::startComputerTurn() {
    TimerComp->setEnabled(true);
}

void TForm1::finishComputerTurn() {
    ui::setNoEntryCursor(this, false);
    awaitResolution();
    TimerComp->setEnabled(false);
}
