// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: every component of the four screens stacked in one borderless window (the
// menu screen, the menu strip above it, the board under the menu screen and the high-score
// panel on top), the shared game state, and the event handlers of every subsystem. Handlers
// are defined in the folder of their subsystem (app, game, menu, scores, sound).

#include "core/GameState.h"
#include "core/HighScores.h"
#include "core/Random.h"
#include "core/SoundCues.h"
#include "core/Turn.h"
#include "sound/DGCSound.h"
#include "ui/Components.h"

#include <QWidget>

class TForm2;
namespace app {
class KeyFocus;
}

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(TForm2* loadingWindow = nullptr);
    ~TForm1() override;

    // ---- Shared state -----------------------------------------------------------------------
    core::GameState GameState;
    core::Scoreboard Scoreboard; // shown by Player, ScOne, ScTwo and Errors
    core::Random Random;
    TForm2* Form2 = nullptr;

    // The cue player the handlers call; the real player unless a test puts another in.
    core::CuePlayer& cues() { return *cues_; }
    void setCuePlayer(core::CuePlayer* player) { cues_ = player != nullptr ? player : &DGCAudio1; }

    // The keyboard: the focused item, the keys and the focus ring (app/KeyFocus.h).
    app::KeyFocus* keyFocus = nullptr;

    // ---- Components, bottom to top within each parent ---------------------------------------
    ui::Picture* imageanim = nullptr;
    ui::Panel* Paneltext = nullptr;

    ui::Panel* SpelPanel = nullptr;
    ui::Picture* Bakgrund2 = nullptr;
    ui::Label* Player = nullptr;
    ui::Picture* Imagemenu = nullptr;
    core::OneBased<ui::Panel*, core::SpotCount> Panel;   // Panel1..Panel28
    core::OneBased<ui::Picture*, core::SpotCount> Image; // Image1..Image28

    ui::Panel* PanelPlayer = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* ScOne = nullptr;
    ui::Label* Label4 = nullptr;
    ui::Label* Label5 = nullptr;
    ui::Label* ScTwo = nullptr;
    ui::Panel* PanelStrack = nullptr;
    ui::Panel* PanelError = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* Errors = nullptr;

    ui::Panel* NewPanel = nullptr;
    ui::Picture* StorBild1 = nullptr;
    core::OneBased<ui::Picture*, core::PictureCount> Rb; // Rb1..Rb50
    ui::Picture* Back = nullptr;
    ui::Panel* PanelOm = nullptr;
    ui::Panel* Panelmove1 = nullptr;
    ui::Picture* ImageMove1 = nullptr;
    ui::Picture* Imagenoise = nullptr;
    ui::Panel* Panelfakta = nullptr;
    ui::Picture* Imagenoisewide = nullptr;

    ui::Panel* PanelVal = nullptr;
    ui::Picture* Imagemeny = nullptr;
    ui::Picture* ImageLevelmeny = nullptr;
    ui::Picture* Imagehigh = nullptr;
    ui::Picture* Imagestart = nullptr;
    ui::Picture* Imagequit = nullptr;
    ui::Picture* ImageOnMusic = nullptr;
    ui::Picture* ImageOffMusic = nullptr;
    ui::Picture* ImageOnMusictom = nullptr;
    ui::Picture* ImageOffMusicTom = nullptr;
    ui::Picture* ImageOnePlayerTom = nullptr;
    ui::Picture* ImageOnePlayer = nullptr;
    ui::Picture* Imageplayercomputertom = nullptr;
    ui::Picture* Imageplayerplayertom = nullptr;
    ui::Picture* Imageplayercomputer = nullptr;
    ui::Picture* Imageplayerplayer = nullptr;
    core::OneBased<ui::Picture*, 7> Imagec;    // lit digits Imagec1..Imagec7
    core::OneBased<ui::Picture*, 7> Imagectom; // click areas Imagec1tom, imagec2tom, Imagec3tom..Imagec7tom

    ui::Panel* HighPanel = nullptr;
    ui::Picture* Imagehighscoreback = nullptr;
    ui::Label* Label12 = nullptr;
    // The finished game's result, shown above the name box while the name is typed: the board
    // that carries it lies under the panel then.
    ui::Label* ResultLabel = nullptr;
    ui::EditBox* Hightext = nullptr;
    ui::Panel* PanelOK = nullptr;
    ui::Picture* Imageok = nullptr;
    ui::HiddenButton* Buttonok = nullptr;
    ui::Panel* Panelr = nullptr;
    core::OneBased<ui::Label*, core::RankCount> RankLabel; // RankLabel[k] is Label(12 + k): Label13..Label21
    ui::ListBox* HighList = nullptr;
    ui::Label* SaveNote = nullptr;

    // Hidden controls.
    ui::HiddenButton* New = nullptr;
    ui::HiddenButton* OK = nullptr;
    ui::HiddenButton* Quit = nullptr;
    ui::HiddenButton* ButtonHigh = nullptr;
    ui::ChoiceHolder* RaGrGame = nullptr;
    ui::ChoiceHolder* RaGrCards = nullptr;
    ui::ChoiceHolder* RaGrMusic = nullptr;
    ui::ChoiceHolder* RaGrLevel = nullptr;

    // Timers. Each runs its handler once per interval while it is enabled. The two start-up
    // timers are one-shot: their handlers disable them. The others are switched by the named
    // steps below and by nothing else.
    //
    //  timer       ms    handler           enabled by                  disabled by
    //  Timer2      1000  Timer2Timer       creation                    Timer2Timer
    //  TimerStart  2000  TimerStartTimer   Timer2Timer                 TimerStartTimer
    //  TimerOm       50  TimerOmTimer      startSlideshow:             stopSlideshow:
    //                                        NewClick, TimerStartTimer   OKClick, FormClose
    //  Timer1      2000  Timer1Timer       awaitResolution:            stopAwaitingResolution:
    //                                        RevealSpot (a player's      RevealSpot (turn not
    //                                        complete turn),             complete), Timer1Timer,
    //                                        finishComputerTurn          FormClose
    //  TimerComp    500  TimerCompTimer    startComputerTurn:          finishComputerTurn:
    //                                        Timer1Timer                 TimerCompTimer
    //  Timer3       200  Timer3Timer       creation                    never
    ui::Timer* Timer1 = nullptr;
    ui::Timer* TimerOm = nullptr;
    ui::Timer* TimerStart = nullptr;
    ui::Timer* Timer2 = nullptr;
    ui::Timer* Timer3 = nullptr;
    ui::Timer* TimerComp = nullptr;

    // Timer steps.
    void startSlideshow();         // TimerOm on: the menu's slideshow runs
    void stopSlideshow();          // TimerOm off
    void awaitResolution();        // a complete turn: the board locked, Timer1 on
    void stopAwaitingResolution(); // Timer1 off: no complete turn waits
    void startComputerTurn();      // TimerComp on: the computer reveals a card per tick
    void finishComputerTurn();     // the computer's cards are up: cursor back, await resolution,
                                   // TimerComp off

    // Sound.
    sound::DGCSoundLib DGCSoundLib1;
    sound::DGCAudio DGCAudio1{DGCSoundLib1};

    // ---- Application shell (app/) -----------------------------------------------------------
    void FormCreate();
    void FormActivate();
    void FormResize();
    void ActivationPlacement();
    void Timer2Timer();
    void TimerStartTimer();
    void QuitClick();
    void FormClose();
    // The smallest main-window width the game accepts.
    static constexpr int MinimumWidth = 800;
    // The area the window takes when shown full screen (the whole screen), and its width as
    // shown (or as it will be shown, before it has been).
    QRect ScreenGeometry() const;
    int ShownWidth() const;

    // ---- Game engine (game/) ----------------------------------------------------------------
    void OKClick();
    // Steps of Start: the start cues, the score boxes of the game type, the 28 spots.
    void playStartCues();
    void setUpScoreBoxes();
    void setUpSpots();
    void TurnAllFaceDown();
    void DealCards();
    void ImageClick(int spot); // Image1Click .. Image28Click
    void RevealSpot(int spot);
    void Timer1Timer();
    // The last set is found: the result on the board, the high-score check in a one-player game.
    void finishGame();
    void TimerCompTimer();
    // Writes the scoreboard's captions (Player, ScOne, ScTwo, Errors) from Scoreboard: the one
    // place they are written, after every change of the record.
    void showScoreboard();
    bool computerHoldsTurn() const;

    // ---- Menu screen (menu/) ----------------------------------------------------------------
    void NewClick();
    void ImageOnePlayerTomClick();
    void ImageplayercomputertomClick();
    void ImageplayerplayertomClick();
    void RaGrGameClick();
    void ImagecTomClick(int digit); // Imagec1tomClick, imagec2tomClick, Imagec3tomClick .. Imagec7tomClick
    void RaGrCardsClick();
    void RaGrLevelClick();
    void RaGrMusicClick();
    void TimerOmTimer();
    // True while stopping the game music on slideshow ticks keeps failing: the failure has
    // been reported once and is reported again only after a stop has succeeded.
    bool slideMusicStopFailing = false;

    // ---- High scores (scores/) --------------------------------------------------------------
    void LoadHighScores();
    void CheckHighScore();
    void HightextKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void ButtonHighClick();
    void ButtonokClick();
    void Timer3Timer();
    // Writes HighList's nine items from GameState.HighScores.
    void showHighScores();
    // The board's MENU picture: opens the menu, except while a name entry is open (the entry
    // would otherwise be filed later with the values of another game).
    void MenuPictureClick();
    // Whether the name entry is open: the name box is enabled from the qualifying check until
    // the entry has been saved.
    bool nameEntryOpen() const;
    // The rank where the open entry's result came to rest once Enter has filed it; 0 while it
    // is not filed. A save that failed keeps it, so a retry files nothing twice.
    int HighScoreEntryRank = 0;
    // The list as it was before the open entry was filed: MENU after a failed save goes back
    // to it, so a result that could not be saved is not kept either.
    core::HighScoreList HighScoresBeforeEntry;
    // The damaged high-score file read at start-up, until a save has kept it beside the list.
    std::optional<core::FileIdentity> DamagedHighScoreFile;
    // Closes the name entry: the panel shows the list with the OK picture again.
    void closeNameEntry();

    // ---- Sound (sound/) ---------------------------------------------------------------------
    // The two sound steps that open every activation: read "snd.sdl", then rebuild the sounds.
    void LoadSoundLibrary();

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildBoard();
    void buildScoreBoxes();
    void buildMenuScreen();
    void buildMenuStrip();
    void buildDigitRow(); // the strip's digits, on top of its other pictures
    void buildHighScorePanel();
    void buildRankList(); // the rank numbers and the list, on the high-score panel
    void buildHiddenControls();
    void buildTimers();
    void connectHandlers();

    core::CuePlayer* cues_ = &DGCAudio1;
    bool closing_ = false;
};
