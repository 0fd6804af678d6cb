// SPDX-License-Identifier: GPL-3.0-or-later
// The high-score list, its name entry and its file.
//
// The list's keys and texts live in GameState.HighScores; HighList only shows the texts and is
// written from the record after every change (showHighScores), never read back.
#include "app/TeskraEarthunit.h"

#include "core/Error.h"
#include "core/HighScores.h"
#include "core/Turn.h"

#include <QColor>

#include <filesystem>
#include <string>

namespace {

const QColor white(0xFF, 0xFF, 0xFF);
const QColor black(0x00, 0x00, 0x00);
const QColor grey(0x80, 0x80, 0x80);

bool isWhite(const QColor& color) {
    return (color.rgb() & 0xFFFFFFu) == 0xFFFFFFu;
}

QString fromFileText(const std::string& bytes) {
    const std::u32string text = core::decodeWindows1252(bytes);
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// Names typed into the name box are made only of characters the file can hold; anything else
// (which cannot get there) would be written as '?'.
std::string toFileText(const QString& text) {
    std::string bytes;
    for (const char32_t c : text.toUcs4()) {
        bytes += static_cast<char>(core::toWindows1252(c).value_or('?'));
    }
    return bytes;
}

// The file's working-directory location: plain names, relative to the current directory.
const std::filesystem::path workingDirectory;

} // namespace

void TForm1::LoadHighScores() {
    core::HighScoreList list = core::defaultHighScores();
    core::FileIdentity identity;
    DamagedHighScoreFile.reset();
    try {
        if (const auto data = core::readHighScoreFile(core::HighScoreFileName, &identity)) {
            list = core::parseHighScoreFile(*data);
        }
    } catch (const core::Error& error) {
        // A damaged file: say so, then start from the default list whole, so keys and texts
        // agree and the rest of the window's creation still runs. The first save keeps the
        // damaged file beside the new list.
        DamagedHighScoreFile = identity;
        ui::showError(QString::fromUtf8(error.what()));
        list = core::defaultHighScores();
    }
    GameState.HighScores = list;
    showHighScores();
}

void TForm1::showHighScores() {
    QStringList texts;
    for (int k = 1; k <= core::RankCount; ++k) {
        texts << fromFileText(GameState.HighScores.texts[k]);
    }
    HighList->setItems(texts);
}

void TForm1::CheckHighScore() {
    HighPanel->show();
    if (!core::qualifies(GameState.HighScores.keys[core::RankCount], GameState.SetSize, Scoreboard.errors)) {
        return;
    }
    HighScoreEntryRank = 0;
    SaveNote->setCaption(QString());
    PanelOK->hide();
    // The board's result of the one-player game, from the scoreboard (captions are not read back).
    ResultLabel->setCaption(QString::fromStdString(core::resultText(core::GameType::OnePlayer, Scoreboard)));
    ResultLabel->show();
    Hightext->setEnabled(true);
    Hightext->setFocus();
    New->setEnabled(false);
    ButtonHigh->setEnabled(false);
    Quit->setEnabled(false);
}

void TForm1::HightextKeyDown(int key, Qt::KeyboardModifiers /*modifiers*/) {
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !nameEntryOpen()) {
        return;
    }
    core::HighScoreList& list = GameState.HighScores;
    const std::string name = toFileText(Hightext->text());
    if (HighScoreEntryRank == 0) {
        HighScoresBeforeEntry = list;
        const int errors = Scoreboard.errors;
        const std::string text = core::displayText(GameState.SetSize, std::to_string(errors), errors, name);
        HighScoreEntryRank = core::fileEntry(list, core::ScoreKey{GameState.SetSize, errors}, text);
    } else {
        // A retry after a failed save: the result is already in the list; only the name may
        // have been corrected in the box meanwhile.
        const int rank = HighScoreEntryRank;
        const core::ScoreKey filed = list.keys[rank];
        list.texts[rank] = core::displayText(filed.Cards, std::to_string(filed.Errors), filed.Errors, name);
    }
    showHighScores();
    HighPanel->repaint();

    // On failure the error is shown and the entry stays open: Enter tries again, MENU leaves
    // without the result.
    std::string kept;
    try {
        kept = core::saveHighScoreFile(workingDirectory, list, DamagedHighScoreFile);
    } catch (const core::Error&) {
        SaveNote->setCaption(QStringLiteral("Not saved. ENTER: try again. MENU: leave without saving."));
        throw;
    }
    DamagedHighScoreFile.reset();

    New->setEnabled(true);
    closeNameEntry();
    SaveNote->setCaption(
        kept.empty() ? QString()
                     : QStringLiteral("The damaged list was kept as %1.").arg(QString::fromStdString(kept)));
    NewClick();
}

void TForm1::closeNameEntry() {
    HighScoreEntryRank = 0;
    Hightext->clear();
    ButtonHigh->setEnabled(true);
    Quit->setEnabled(true);
    Hightext->setEnabled(false);
    ResultLabel->hide();
    PanelOK->show();
    Buttonok->setEnabled(true);
}

void TForm1::ButtonHighClick() {
    SaveNote->setCaption(QString());
    HighPanel->show();
    PanelOK->show();
    cues().Play(core::CueClick);
}

void TForm1::ButtonokClick() {
    HighPanel->hide();
    cues().Play(core::CueClick);
}

void TForm1::Timer3Timer() {
    // The result of a finished game blinks while the board's background is hidden.
    if (Bakgrund2->isHidden()) {
        SpelPanel->setFontColor(isWhite(SpelPanel->fontColor()) ? black : white);
    }

    // The white rank number moves on by one: 1, 2, ..., 9, then 1 again.
    constexpr std::array<int, core::RankCount> lookOrder = {9, 1, 2, 3, 4, 5, 6, 7, 8};
    for (const int k : lookOrder) {
        ui::Label* label = RankLabel[k];
        if (isWhite(label->fontColor())) {
            label->setFontColor(grey);
            RankLabel[k % core::RankCount + 1]->setFontColor(white);
            break;
        }
    }
}

void TForm1::MenuPictureClick() {
    if (nameEntryOpen()) {
        if (HighScoreEntryRank == 0) {
            return; // nothing tried yet: the entry waits for Enter
        }
        // The save failed: leave the entry, the list and the file as they were before it.
        GameState.HighScores = HighScoresBeforeEntry;
        showHighScores();
        closeNameEntry();
        SaveNote->setCaption(QStringLiteral("The result was not saved."));
        NewClick();
        return;
    }
    NewClick();
}

bool TForm1::nameEntryOpen() const {
    return Hightext->isEnabledTo(HighPanel);
}
