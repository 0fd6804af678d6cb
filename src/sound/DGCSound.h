#pragma once
// The sound library of the main window and the player that turns it into playable sounds.

#include "core/SoundCues.h"
#include "core/SoundLibrary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sound {

// The library: an ordered list of sounds, read from an "SL10" file.
class DGCSoundLib {
  public:
    // Starts with the built-in library compiled into the program (one sound, "tick").
    DGCSoundLib();

    // Replaces the sounds with those of the file; errors carry the player-facing text. A file
    // that cannot be opened leaves the sounds as they were; any later error leaves none. The
    // file name is forgotten at the start and remembered only after a full read.
    void LoadFromFile(const std::string& fileName);

    const std::vector<core::LibrarySound>& sounds() const { return sounds_; }
    const std::string& fileName() const { return fileName_; }

    // After the player has copied the samples of a library read from a file, the library drops
    // its own copy (the records stay, their Data is emptied). A later build reads the file again.
    void releaseSamples();
    bool samplesReleased() const { return samplesReleased_; }

  private:
    std::vector<core::LibrarySound> sounds_;
    std::string fileName_;
    bool samplesReleased_ = false;
};

// Which sound output the player opens.
struct SoundDevice {
    enum class Kind { Default, Named, Loopback };
    Kind kind = Kind::Default;
    std::string name; // for Named

    static SoundDevice byName(std::string deviceName) { return {Kind::Named, std::move(deviceName)}; }
    // OpenAL's loopback device: PCM, 2 channels, 44 100 Hz, 16 bits, mixed only when render()
    // asks for samples. Deterministic and needs no sound server (tests, benchmarks).
    static SoundDevice loopback() { return {Kind::Loopback, {}}; }
};

// The player: one playable sound per library sound, addressed by index. When no sound device
// can be opened the player runs silent (it still checks and counts what it builds) and says so
// once on standard error.
class DGCAudio : public core::CuePlayer {
  public:
    // A player with no library: every cue is "A library must be assigned to SoundLibrary".
    explicit DGCAudio(SoundDevice device = {});
    // A player that builds the library's sounds at once, as the main window's player does.
    explicit DGCAudio(DGCSoundLib& library, SoundDevice device = {});
    ~DGCAudio() override;
    DGCAudio(const DGCAudio&) = delete;
    DGCAudio& operator=(const DGCAudio&) = delete;

    // Discards the playable sounds (stopping each) and builds one per library sound, index for
    // index, with its pan and volume applied. Errors: "CreateSoundBuffer Failed" for a format
    // the device cannot take, "SetPan Failed" / "SetVolume Failed" for values out of range; the
    // sounds built before the failing one stay usable.
    void setSoundLibrary(DGCSoundLib& library);

    // Plays the cue from its position unless it is playing; a cue above the built sounds does
    // nothing.
    void Play(int cue) override;
    // Starts the cue again from its beginning.
    void Replay(int cue) override;
    // Stops the cue where it is.
    void Stop(int cue) override;

    int builtCount() const { return built_; }
    bool silent() const { return device_ == nullptr; }

    // Closes the current output and opens another, then builds the assigned library again
    // (tests put the main window's player on the loopback device this way).
    void openDevice(SoundDevice device);

    // For tests: whether a cue is playing, and its play position in sample frames.
    bool isPlaying(int cue) const;
    int position(int cue) const;
    // Loopback only: mixes the next frames and returns them as interleaved left/right samples.
    std::vector<std::int16_t> render(int frames);

    // The one line written to standard error when the player runs silent.
    static const char* const SilentNotice;

  private:
    struct Playable;
    struct Device;

    void closeDevice();
    void discardPlayables();
    void makeCurrent() const;
    const Playable* playable(int cue) const;

    std::unique_ptr<Device> device_;
    std::vector<Playable> playables_;
    DGCSoundLib* library_ = nullptr;
    int built_ = 0;
};

} // namespace sound
