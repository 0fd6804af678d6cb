// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoundSet.h"

#include "Effects.h"
#include "Music.h"

#include <stdexcept>
#include <string_view>

namespace sounds {

namespace {

// Wraps rendered samples as one 16-bit stereo PCM entry. The rate only labels the data, nothing is
// resampled here, so it must be the rate the samples were rendered at.
core::LibrarySound makeSound(std::string_view name, const Stereo& samples, unsigned rate) {
    if (name.size() > 11) {
        throw std::invalid_argument("sound names hold at most 11 characters");
    }
    core::LibrarySound sound;
    sound.Format.wFormatTag = 1; // PCM
    sound.Format.nChannels = 2;
    sound.Format.nSamplesPerSec = rate;
    // A frame is 2 channels of 2 bytes, so 4 bytes: at 22050 Hz that makes 88200 bytes a second.
    sound.Format.nAvgBytesPerSec = rate * 4;
    sound.Format.nBlockAlign = 4;
    sound.Format.wBitsPerSample = 16;
    // The name is stored with its length in front and no terminator: "tick" becomes 4, t, i, c, k.
    sound.Name[0] = static_cast<std::uint8_t>(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        sound.Name[i + 1] = static_cast<std::uint8_t>(name[i]);
    }
    // Pan and level are baked into the samples.
    sound.Pan = 0;
    sound.Volume = 0;
    sound.Data = toPcm16(samples);
    return sound;
}

} // namespace

// A sound's position is its cue number, so the order must not change. The spares hold their
// places: without spare1, setfound would move from 2 to 1 and each later sound would shift too.
std::vector<core::LibrarySound> buildSoundLibrary() {
    std::vector<core::LibrarySound> library;
    library.push_back(makeSound("tick", renderTick(), EffectsRate));                  // 0
    library.push_back(makeSound("spare1", renderSpare(1), EffectsRate));              // 1
    library.push_back(makeSound("setfound", renderSetFound(), EffectsRate));          // 2
    library.push_back(makeSound("cardturned", renderCardTurned(), EffectsRate));      // 3
    // The music's renderer and its header must get the same rate, or the piece would play at the
    // wrong speed and pitch.
    library.push_back(makeSound("gamemusic", renderGameMusic(MusicRate), MusicRate)); // 4
    library.push_back(makeSound("spare5", renderSpare(5), EffectsRate));              // 5
    library.push_back(makeSound("noset", renderNoSet(), EffectsRate));                // 6
    library.push_back(makeSound("transition", renderTransition(), EffectsRate));      // 7
    library.push_back(makeSound("spare8", renderSpare(8), EffectsRate));              // 8
    library.push_back(makeSound("click", renderClick(), EffectsRate));                // 9
    library.push_back(makeSound("menumusic", renderMenuMusic(MusicRate), MusicRate)); // 10
    return library;
}

std::vector<core::LibrarySound> buildTickLibrary() {
    return {makeSound("tick", renderTick(), EffectsRate)};
}

} // namespace sounds
