// SPDX-License-Identifier: GPL-3.0-or-later
// Every cue call of every handler, in the order the handler makes them, through a recording cue
// player; then the music rule on the real player over the loopback device.
#include "FormFixture.h"
#include "SoundFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::FormTest;
using Calls = std::vector<std::string>;

// These are item indexes of RaGrMusic: start sets them and the toggle test reads them back.
constexpr int MusicOn = 0;
constexpr int MusicOff = 1;

// Tests call the form's handlers directly and read what cues recorded. The recording keeps growing
// until cues.clear(), so a test clears it after its set-up steps to see one handler's calls alone.
class CueTest : public FormTest {
  protected:
    // Starts a game with sets of two cards.
    void start(int music, core::GameItem game = core::GameItem::OnePlayer) {
        form->RaGrMusic->setItemIndex(music);
        form->RaGrGame->setItemIndex(core::itemIndex(game));
        form->RaGrCards->setItemIndex(0);
        // OKClick comes last because the game it starts takes its settings from the three radio
        // groups above.
        form->OKClick();
    }
    // Two spots in play whose faces are equal (or differ).
    std::pair<int, int> spots(bool sameFace) {
        const auto& face = form->GameState.CardFace;
        for (int a = 1; a <= core::SpotCount; ++a) {
            for (int b = a + 1; b <= core::SpotCount; ++b) {
                // Face 0 marks a spot that is not in play, so it must be ruled out first, or two
                // empty spots would pass as an equal pair. Because b starts at a + 1, a spot is
                // never paired with itself.
                if (face[a] != 0 && face[b] != 0 && (face[a] == face[b]) == sameFace) {
                    return {a, b};
                }
            }
        }
        // ASSERT macros need a function returning void, so this records a failure and hands back a
        // dummy pair to let the test go on.
        ADD_FAILURE() << "no such pair of spots";
        return {1, 2};
    }
    // Reveals a complete turn of two cards.
    void turn(bool sameFace) {
        // The turn is left unresolved: the caller runs Timer1Timer itself and can clear the
        // recording or open the menu before that.
        const auto [a, b] = spots(sameFace);
        form->ImageClick(a);
        form->ImageClick(b);
    }
};

TEST_F(CueTest, OpeningTheMenu) {
    form->NewClick();
    EXPECT_EQ(cues.calls, (Calls{"Play 9", "Replay 7", "Stop 4", "Replay 10"}));
}

TEST_F(CueTest, MenuChoicesClick) {
    form->NewClick();
    cues.clear();
    form->GameState.GameChoice = core::GamePick::OnePlayer;
    form->RaGrGameClick();
    // The game-type step runs the set-size step, which clicks again.
    EXPECT_EQ(cues.calls, (Calls{"Play 9", "Play 9"}));
    cues.clear();
    form->GameState.CardsChoice = 3;
    form->RaGrCardsClick();
    EXPECT_EQ(cues.calls, (Calls{"Play 9"}));
    cues.clear();
    form->GameState.CardsChoice = 2;
    form->RaGrLevelClick();
    EXPECT_EQ(cues.calls, (Calls{"Play 9"}));
}

TEST_F(CueTest, MusicToggle) {
    // Before the menu first opens New is enabled: turning music on starts it.
    struct Case {
        bool newEnabled;
        Calls calls; // of the toggle from off to on, then from on to off
    };
    for (const Case& c : {Case{true, {"Play 9", "Replay 4", "Play 9", "Stop 4"}},
                          Case{false, {"Play 9", "Stop 4", "Play 9", "Stop 4"}}}) {
        SCOPED_TRACE(c.newEnabled ? "New enabled" : "New disabled");
        form->New->setEnabled(c.newEnabled);
        cues.clear();
        form->RaGrMusicClick();
        // The handler moves the item index itself, so reading it between the two calls tells which
        // way the first toggle went.
        const int first = form->RaGrMusic->itemIndex();
        form->RaGrMusicClick();
        // Whatever the start state was, the toggle ran off-to-on and on-to-off once each.
        Calls expected = c.calls;
        // If the first toggle switched the music off, the two halves trade places: Play 9, Replay
        // 4, Play 9, Stop 4 becomes Play 9, Stop 4, Play 9, Replay 4.
        if (first == MusicOff) {
            std::swap(expected[0], expected[2]);
            std::swap(expected[1], expected[3]);
        }
        EXPECT_EQ(cues.calls, expected);
    }
}

TEST_F(CueTest, StartWithMusicOnAndOff) {
    start(MusicOn);
    EXPECT_EQ(cues.calls, (Calls{"Play 9", "Replay 4", "Stop 10", "Replay 7"}));
    cues.clear();
    start(MusicOff);
    EXPECT_EQ(cues.calls, (Calls{"Play 9", "Stop 4", "Stop 10", "Replay 7"}));
}

TEST_F(CueTest, RevealingACard) {
    start(MusicOn);
    cues.clear();
    form->ImageClick(spots(true).first);
    EXPECT_EQ(cues.calls, (Calls{"Replay 3"}));
}

TEST_F(CueTest, TurnResolution) {
    struct Case {
        const char* what;
        int music;
        bool sameFace;
        Calls calls;
    };
    // With music on, the resolution asks for the tune with Play, not Replay, and does so before
    // the cue for a set (2) or a miss (6).
    for (const Case& c : {Case{"set, music on", MusicOn, true, {"Play 4", "Replay 2"}},
                          Case{"miss, music on", MusicOn, false, {"Play 4", "Replay 6"}},
                          Case{"set, music off", MusicOff, true, {"Replay 2"}},
                          Case{"miss, music off", MusicOff, false, {"Replay 6"}}}) {
        SCOPED_TRACE(c.what);
        start(c.music);
        turn(c.sameFace);
        // Drops the calls of the start and of both reveals, leaving only those of the resolution.
        cues.clear();
        form->Timer1Timer();
        EXPECT_EQ(cues.calls, c.calls);
    }
}

TEST_F(CueTest, LastSetOfTheGame) {
    start(MusicOn, core::GameItem::TwoPlayers);
    // One set short of the total, so the single set revealed next ends the game.
    form->GameState.SetsFound = core::boardSize(2).FaceCount - 1;
    turn(true);
    cues.clear();
    form->Timer1Timer();
    EXPECT_EQ(cues.calls, (Calls{"Play 4", "Replay 2", "Replay 7"}));
}

TEST_F(CueTest, ResolutionAfterTheMenuOpenedDoesNotStartTheMusic) {
    start(MusicOn);
    turn(false);
    // The menu opens between the second card and its resolution. The miss still sounds, but Play 4
    // is absent although the music setting is on.
    form->NewClick();
    cues.clear();
    form->Timer1Timer();
    EXPECT_EQ(cues.calls, (Calls{"Replay 6"}));
}

TEST_F(CueTest, SlideshowTickStopsTheMusicFirst) {
    form->TimerOmTimer();
    ASSERT_FALSE(cues.calls.empty());
    EXPECT_EQ(cues.calls, (Calls{"Stop 4"}));
    form->NewClick();
    cues.clear();
    form->TimerOmTimer();
    EXPECT_EQ(cues.calls, (Calls{"Stop 4"}));
}

TEST_F(CueTest, HighScoreListButtons) {
    form->ButtonHighClick();
    EXPECT_EQ(cues.calls, (Calls{"Play 9"}));
    cues.clear();
    form->ButtonokClick();
    EXPECT_EQ(cues.calls, (Calls{"Play 9"}));
}

// The music rule on the real player: cue 4 is a short tune (500 frames), rendered on the
// loopback device so that it can end between turns.
class MusicRuleTest : public CueTest {
  protected:
    // Order matters: the library file must exist and the loopback device be open before
    // FormActivate, which reads the file and builds the 11 sounds. Removing the recorder sends the
    // cues to the form's own player.
    void SetUp() override {
        CueTest::SetUp();
        std::vector<core::LibrarySound> sounds = testing_support::gameLibrary();
        sounds[core::CueGameMusic] = testing_support::pcmSound(500, 5000);
        testing_support::writeLibrary(workDir->file("snd.sdl").string(), sounds);
        form->setCuePlayer(nullptr);
        form->DGCAudio1.openDevice(sound::SoundDevice::loopback());
        form->FormActivate();
        ASSERT_EQ(form->DGCAudio1.builtCount(), 11);
    }
    sound::DGCAudio& audio() { return form->DGCAudio1; }
    bool music() { return audio().isPlaying(core::CueGameMusic); }
    int musicAt() { return audio().position(core::CueGameMusic); }
};

TEST_F(MusicRuleTest, StartRestartsTheMusicOrStopsIt) {
    start(MusicOn);
    ASSERT_TRUE(music());
    // Leaves the 500-frame tune at frame 200, so position 0 after the second start can only come
    // from a restart.
    audio().render(200);
    start(MusicOn);
    EXPECT_TRUE(music());
    EXPECT_EQ(musicAt(), 0);
    start(MusicOff);
    EXPECT_FALSE(music());
}

TEST_F(MusicRuleTest, MenuMusicIsCutOffByStart) {
    form->NewClick();
    EXPECT_TRUE(audio().isPlaying(core::CueMenuMusic));
    start(MusicOn);
    EXPECT_FALSE(audio().isPlaying(core::CueMenuMusic));
}

TEST_F(MusicRuleTest, ResolutionLetsARunningTuneGoOnAndRestartsAnEndedOne) {
    start(MusicOn);
    audio().render(100);
    turn(false);
    form->Timer1Timer();
    // Still at frame 100: Play leaves a running tune where it is.
    EXPECT_EQ(musicAt(), 100);
    // Frame 100 plus 1000 more passes the tune's 500 frames, and it does not loop, so it has ended
    // before the next turn.
    audio().render(1000);
    ASSERT_FALSE(music());
    turn(false);
    form->Timer1Timer();
    EXPECT_TRUE(music());
    EXPECT_EQ(musicAt(), 0);
}

TEST_F(MusicRuleTest, WithMusicOffNoResolutionStartsIt) {
    start(MusicOff);
    turn(false);
    form->Timer1Timer();
    EXPECT_FALSE(music());
}

TEST_F(MusicRuleTest, OpeningTheMenuStopsItForTheRestOfTheTurn) {
    start(MusicOn);
    turn(false);
    form->NewClick();
    EXPECT_FALSE(music());
    // The turn was completed before the menu opened, so its resolution is still due; it must not
    // bring the tune back.
    form->Timer1Timer();
    EXPECT_FALSE(music());
}

TEST_F(MusicRuleTest, ActivationDuringAGameStopsItUntilTheNextResolution) {
    start(MusicOn);
    audio().render(100);
    // Activation reads the library and builds the sounds anew, so the tune loses its place at
    // frame 100. Unlike opening the menu, this does not keep the next resolution from starting it,
    // from frame 0.
    form->FormActivate();
    EXPECT_FALSE(music());
    EXPECT_EQ(musicAt(), 0);
    turn(false);
    form->Timer1Timer();
    EXPECT_TRUE(music());
    EXPECT_EQ(musicAt(), 0);
}

} // namespace
