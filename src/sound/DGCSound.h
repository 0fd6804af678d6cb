#pragma once
// The sound library of the main window and the player that turns it into playable sounds.

#include "core/SoundCues.h"
#include "core/SoundLibrary.h"

#include <string>
#include <vector>

namespace sound {

// The library: an ordered list of sounds, read from an "SL10" file.
class DGCSoundLib {
public:
    // Starts with the built-in library compiled into the program (one sound, "tick").
    DGCSoundLib();

    // Replaces the sounds with those of the file; errors carry the player-facing text.
    void LoadFromFile(const std::string& fileName);

    const std::vector<core::LibrarySound>& sounds() const { return sounds_; }
    const std::string& fileName() const { return fileName_; }

private:
    std::vector<core::LibrarySound> sounds_;
    std::string fileName_;
};

// The player: one playable sound per library sound, addressed by index.
class DGCAudio : public core::CuePlayer {
public:
    DGCAudio();
    ~DGCAudio() override;

    // Discards the playable sounds and builds one per library sound.
    void setSoundLibrary(DGCSoundLib& library);

    void Play(int cue) override;
    void Replay(int cue) override;
    void Stop(int cue) override;

    int builtCount() const { return built_; }

private:
    int built_ = 0;
};

} // namespace sound
