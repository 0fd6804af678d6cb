// SPDX-License-Identifier: GPL-3.0-or-later
// A snd.sdl that is missing, damaged, not a file at all or not playable, and a machine with no
// sound device: each gives its message, and then the game goes on: the menu opens, a game
// starts and a card turns, with no further message and the sounds that can play playing.
#include "FormFixture.h"
#include "SoundFixtures.h"

#include "ui/Handler.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using testing_support::FormTest;

enum class Device { Loopback, None };

struct Surroundings {
    const char* what;
    std::function<void()> make; // in the working directory
    QStringList messages;
    Device device = Device::Loopback;
};

std::vector<std::uint8_t> validLibrary() {
    return core::serializeSoundLibrary(testing_support::gameLibrary(441));
}

void writeBytes(const std::vector<std::uint8_t>& bytes) {
    testing_support::writeFile("snd.sdl", bytes);
}

void writeWithSoundZero(const std::function<void(core::LibrarySound&)>& change) {
    std::vector<core::LibrarySound> sounds = testing_support::gameLibrary(441);
    change(sounds[0]);
    testing_support::writeLibrary("snd.sdl", sounds);
}

const QString cannotOpen = QStringLiteral("Cannot open file snd.sdl.");
const QString readError = QStringLiteral("Stream read error.");
const QString cannotCreate = QStringLiteral("CreateSoundBuffer Failed.");

std::vector<Surroundings> cases() {
    return {
        {"missing", [] {}, {cannotOpen}},
        {"empty", [] { writeBytes({}); }, {readError}},
        {"truncated inside a sound",
         [] {
             std::vector<std::uint8_t> bytes = validLibrary();
             bytes.resize(bytes.size() / 2);
             writeBytes(bytes);
         },
         {readError}},
        {"random bytes",
         [] {
             std::mt19937 random(1234);
             std::vector<std::uint8_t> bytes(5000);
             for (std::uint8_t& b : bytes) {
                 b = static_cast<std::uint8_t>(random());
             }
             writeBytes(bytes);
         },
         {QStringLiteral("Not a valid Sound Library File.")}},
        {"FIFO", [] { ASSERT_EQ(::mkfifo("snd.sdl", 0600), 0); }, {cannotOpen}},
        {"directory", [] { std::filesystem::create_directory("snd.sdl"); }, {cannotOpen}},
        {"6-channel sound 0",
         [] {
             writeWithSoundZero([](core::LibrarySound& s) {
                 s.Format.nChannels = 6;
                 s.Format.nBlockAlign = 12;
                 s.Format.nAvgBytesPerSec = 12 * 44100;
             });
         },
         {cannotCreate}},
        {"0xFFFF channels of 0xFFFF bits in sound 0",
         [] {
             writeWithSoundZero([](core::LibrarySound& s) {
                 s.Format.nChannels = 0xFFFF;
                 s.Format.wBitsPerSample = 0xFFFF;
             });
         },
         {cannotCreate}},
        {"no sound device", [] { writeBytes(validLibrary()); }, {}, Device::None},
    };
}

class HostileSoundTest : public FormTest {};

TEST_F(HostileSoundTest, EachShowsItsMessageAndTheGameGoesOn) {
    for (const Surroundings& c : cases()) {
        SCOPED_TRACE(c.what);
        TearDown();
        workDir = std::make_unique<testing_support::TempWorkingDir>();
        c.make();
        buildForm();
        form->setCuePlayer(nullptr); // the real player
        ::testing::internal::CaptureStderr();
        form->DGCAudio1.openDevice(c.device == Device::None
                                       ? sound::SoundDevice::byName("Teskra no such device")
                                       : sound::SoundDevice::loopback());
        ::testing::internal::GetCapturedStderr();
        form->Timer2->setEnabled(false);
        form->Timer3->setEnabled(false);

        testing_support::BoxCloser closer;
        // The activation of start-up reads snd.sdl and builds its sounds.
        ui::runHandler([&] { form->FormActivate(); });
        QStringList expected;
        for (const QString& message : c.messages) {
            expected << message;
        }
        EXPECT_EQ(closer.texts(), expected);

        // The menu opens.
        ui::runHandler([&] { form->NewClick(); });
        form->TimerOm->setEnabled(false);
        EXPECT_TRUE(form->PanelVal->isVisible());
        EXPECT_FALSE(form->New->enabled());

        // A game starts and a card turns.
        form->RaGrGame->setItemIndex(0);
        form->RaGrCards->setItemIndex(0);
        ui::runHandler([&] { form->OKClick(); });
        EXPECT_FALSE(form->PanelVal->isVisible());
        int spot = 1;
        while (spot < core::SpotCount && form->GameState.CardFace[spot] == 0) {
            ++spot;
        }
        ui::runHandler([&] { form->ImageClick(spot); });
        EXPECT_EQ(form->GameState.TurnSpots[1], spot);
        EXPECT_FALSE(form->Image[spot]->isEnabled());

        // Nothing more was said, and where sounds could be built they play.
        EXPECT_EQ(closer.texts(), expected);
        if (c.device == Device::Loopback && form->DGCAudio1.builtCount() == 11) {
            EXPECT_TRUE(form->DGCAudio1.isPlaying(core::CueCardTurned));
        }
    }
}

} // namespace
