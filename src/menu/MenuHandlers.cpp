// SPDX-License-Identifier: GPL-3.0-or-later
// The picture menu on the menu strip and the photograph slideshow of the menu screen.
#include "app/TeskraEarthunit.h"

#include "core/Captions.h"
#include "core/Choices.h"
#include "core/Slideshow.h"
#include "ui/Memory.h"

#include <QFile>

#include <exception>
#include <initializer_list>
#include <optional>

namespace {

// The photographs' credits, read once from the compiled-in credits file.
const core::Credits& photoCredits() {
    static const core::Credits credits = [] {
        QFile file(QStringLiteral(":/pictures/credits.txt"));
        if (!file.open(QIODevice::ReadOnly)) {
            return core::Credits{};
        }
        const QByteArray text = file.readAll();
        return core::parseCredits(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    }();
    return credits;
}

QString captionOf(int k) {
    return QString::fromStdString(core::photoCaption(k, photoCredits()[k]));
}

// Of the digits first..last, digit `lit` shows lit and the others as click areas.
void lightDigit(TForm1& form, int first, int last, int lit) {
    for (int e = first; e <= last; ++e) {
        form.Imagec[e]->setVisible(e == lit);
        form.Imagectom[e]->setVisible(e != lit);
    }
}

void hideDigit(TForm1& form, int digit) {
    form.Imagec[digit]->hide();
    form.Imagectom[digit]->hide();
}

// A component's own visible flag, whatever its parents show.
bool shown(const QWidget* widget) {
    return !widget->isHidden();
}

} // namespace

void TForm1::NewClick() {
    cues().Play(core::CueClick);
    Imagemenu->hide();
    Paneltext->hide();
    PanelVal->show();
    cues().Replay(core::CueTransition);
    cues().Stop(core::CueGameMusic);
    startSlideshow();
    cues().Replay(core::CueMenuMusic);
    OK->setEnabled(true);
    New->setEnabled(false);
    Quit->setEnabled(true);
    RaGrCards->setEnabled(true);
    RaGrMusic->setEnabled(true);
    RaGrGame->setEnabled(true);
    RaGrLevel->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{SpelPanel, NewPanel, imageanim, Imagestart, Imagehigh,
                                                      Imagequit, Imageok}) {
        w->show();
    }
    ui::giveBackFreedMemorySoon();
}

void TForm1::ImageOnePlayerTomClick() {
    GameState.GameChoice = core::GamePick::OnePlayer;
    RaGrGameClick();
}

void TForm1::ImageplayercomputertomClick() {
    GameState.GameChoice = core::GamePick::AgainstComputer;
    RaGrGameClick();
}

void TForm1::ImageplayerplayertomClick() {
    GameState.GameChoice = core::GamePick::TwoPlayers;
    RaGrGameClick();
}

void TForm1::RaGrGameClick() {
    cues().Play(core::CueClick);

    // Lit pictures and click areas of the three game types, in the holder's item order.
    const std::array<ui::Picture*, 3> lit = {ImageOnePlayer, Imageplayercomputer, Imageplayerplayer};
    const std::array<ui::Picture*, 3> area = {ImageOnePlayerTom, Imageplayercomputertom,
                                              Imageplayerplayertom};
    if (const std::optional<core::GameItem> picked = core::itemForPick(GameState.GameChoice)) {
        const int item = core::itemIndex(*picked);
        RaGrGame->setItemIndex(item);
        for (int i = 0; i < 3; ++i) {
            lit[static_cast<std::size_t>(i)]->setVisible(i == item);
            area[static_cast<std::size_t>(i)]->setVisible(i != item);
        }
    }

    // Every change of game type resets the digit row to its first entry.
    if (RaGrGame->itemIndex() == core::itemIndex(core::GameItem::AgainstComputer)) {
        ImageLevelmeny->show();
        GameState.CardsChoice = 1;
        RaGrLevelClick();
    } else {
        ImageLevelmeny->hide();
        GameState.CardsChoice = 2;
        RaGrCardsClick();
    }
}

void TForm1::ImagecTomClick(int digit) {
    GameState.CardsChoice = digit;
    const bool levelMode = shown(ImageLevelmeny);
    if (levelMode && digit >= 1 && digit <= core::LevelCount) {
        RaGrLevelClick();
    } else if (digit >= core::MinSetSize && digit <= core::MaxSetSize) {
        RaGrCardsClick();
    }
}

void TForm1::RaGrCardsClick() {
    cues().Play(core::CueClick);
    hideDigit(*this, 1);
    const int d = GameState.CardsChoice;
    if (d < core::MinSetSize || d > core::MaxSetSize) {
        return;
    }
    RaGrCards->setItemIndex(core::cardsItemFor(d));
    lightDigit(*this, core::MinSetSize, core::MaxSetSize, d);
}

void TForm1::RaGrLevelClick() {
    cues().Play(core::CueClick);
    for (int e = core::LevelCount + 1; e <= core::MaxSetSize; ++e) {
        hideDigit(*this, e);
    }
    // The computer plays with sets of two cards only.
    GameState.SetSize = 2;
    RaGrCards->setItemIndex(core::cardsItemFor(GameState.SetSize));
    const int d = GameState.CardsChoice;
    if (d < 1 || d > core::LevelCount) {
        return;
    }
    RaGrLevel->setItemIndex(core::levelItemFor(d));
    lightDigit(*this, 1, core::LevelCount, d);
}

void TForm1::RaGrMusicClick() {
    // Only the current state matters, not which of the four music pictures was clicked.
    if (shown(ImageOffMusicTom)) {
        RaGrMusic->setItemIndex(core::itemIndex(core::MusicItem::Off));
        ImageOffMusicTom->hide();
        ImageOffMusic->show();
        ImageOnMusictom->show();
        ImageOnMusic->hide();
    } else if (shown(ImageOnMusictom)) {
        RaGrMusic->setItemIndex(core::itemIndex(core::MusicItem::On));
        ImageOffMusicTom->show();
        ImageOffMusic->hide();
        ImageOnMusictom->hide();
        ImageOnMusic->show();
    }
    cues().Play(core::CueClick);
    if (core::musicOn(RaGrMusic->itemIndex()) && New->enabled()) {
        cues().Replay(core::CueGameMusic);
    } else {
        cues().Stop(core::CueGameMusic);
    }
}

void TForm1::startSlideshow() {
    TimerOm->setEnabled(true);
}

void TForm1::stopSlideshow() {
    TimerOm->setEnabled(false);
}

void TForm1::TimerOmTimer() {
    // Keep the game music silent while the menu is open. A failing stop (no sound library,
    // a broken device) would fail again on every tick, twenty times a second: it is reported
    // on the first tick of a run of failures only, and the slideshow goes on regardless.
    std::exception_ptr failure;
    try {
        cues().Stop(core::CueGameMusic);
        slideMusicStopFailing = false;
    } catch (const std::exception&) {
        if (!slideMusicStopFailing) {
            slideMusicStopFailing = true;
            failure = std::current_exception();
        }
    }

    if (shown(NewPanel)) {
        const core::SlideStep step = core::advanceSlide(GameState.SlideTick, Random);
        if (step.showPhoto) {
            ImageMove1->show();
            Imagenoise->hide();
            Imagenoisewide->hide();
            ImageMove1->assignFrom(*Rb[step.photo]);
            Panelfakta->setCaption(captionOf(step.photo));
        }
        if (step.showStatic) {
            Imagenoise->show();
            Imagenoisewide->show();
            ImageMove1->hide();
        }
    }

    // The error box comes last, so the slideshow is in a finished state while it is open.
    if (failure) {
        std::rethrow_exception(failure);
    }
}
