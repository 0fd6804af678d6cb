// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's sound components: the built-in tick at construction, the two sound steps
// of the activation, and every sound stopping when the window is activated again.
#include "FormFixture.h"
#include "SoundFixtures.h"

#include "core/Error.h"

#include <gtest/gtest.h>

namespace {

using testing_support::FormTest;

// Activates the main form with a snd.sdl that is present, absent or damaged, and checks the two
// components it feeds: DGCSoundLib1, which holds the library, and DGCAudio1, which holds the
// sounds built from it. The form starts with one built-in sound; a successful FormActivate leaves
// eleven, while a failed one throws and leaves the built sounds as they were.
class SoundActivationTest : public FormTest {
  protected:
    void writeSndSdl() {
        testing_support::writeLibrary(workDir->file("snd.sdl").string(), testing_support::gameLibrary());
    }
    bool anyPlaying() {
        for (int cue = 0; cue < form->DGCAudio1.builtCount(); ++cue) {
            if (form->DGCAudio1.isPlaying(cue)) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(SoundActivationTest, WindowStartsWithTheBuiltInTick) {
    ASSERT_EQ(form->DGCSoundLib1.sounds().size(), 1u);
    EXPECT_EQ(form->DGCSoundLib1.sounds()[0].name(), "tick");
    EXPECT_EQ(form->DGCAudio1.builtCount(), 1);
}

TEST_F(SoundActivationTest, ActivationReadsSndSdlAndBuildsEverySound) {
    writeSndSdl();
    form->FormActivate();
    EXPECT_EQ(form->DGCSoundLib1.fileName(), "snd.sdl");
    EXPECT_EQ(form->DGCAudio1.builtCount(), 11);
}

TEST_F(SoundActivationTest, MissingSndSdlEndsTheStepsAndKeepsTheSounds) {
    try {
        form->FormActivate();
        FAIL() << "no error";
    } catch (const core::Error& e) {
        EXPECT_STREQ(e.what(), "Cannot open file snd.sdl");
    }
    EXPECT_EQ(form->DGCSoundLib1.sounds().size(), 1u);
    EXPECT_EQ(form->DGCAudio1.builtCount(), 1);
}

TEST_F(SoundActivationTest, DamagedSndSdlKeepsThePreviousPlayableSounds) {
    writeSndSdl();
    form->FormActivate();
    // Eight bytes overwrite the good file, so the second activation throws. The eleven sounds
    // counted afterwards are those of the first.
    testing_support::writeFile(workDir->file("snd.sdl").string(), {'S', 'L', '1', '1', 1, 0, 0, 0});
    EXPECT_THROW(form->FormActivate(), core::Error);
    EXPECT_EQ(form->DGCAudio1.builtCount(), 11);
}

TEST_F(SoundActivationTest, ActivationDuringAGameStopsEverySound) {
    // With the loopback device the test draws the output itself through render.
    form->DGCAudio1.openDevice(sound::SoundDevice::loopback());
    writeSndSdl();
    form->FormActivate();
    form->DGCAudio1.Replay(core::CueGameMusic);
    form->DGCAudio1.Replay(core::CueTransition);
    form->DGCAudio1.Play(core::CueCardTurned);
    form->DGCAudio1.render(200);
    // Without this check, the silence found after the second activation would prove nothing.
    ASSERT_TRUE(anyPlaying());
    form->FormActivate();
    EXPECT_FALSE(anyPlaying());
    EXPECT_EQ(form->DGCAudio1.position(core::CueGameMusic), 0);
    const std::vector<std::int16_t> out = form->DGCAudio1.render(200);
    // Only the last sample has to be zero; the start of the block is left open.
    EXPECT_EQ(out.back(), 0);
}

} // namespace
