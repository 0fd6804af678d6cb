// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound library of the main window and the player that turns it into playable sounds.

#include "core/Error.h"
#include "core/SoundCues.h"
#include "core/SoundLibrary.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace sound {

// The library: an ordered list of sounds, read from an "SL10" file.
class DGCSoundLib {
  public:
    // Starts with the built-in library compiled into the program (one sound, "tick").
    DGCSoundLib();

    // Replaces the sounds with those of the file; errors carry the player-facing text. A file
    // that cannot be opened leaves the sounds as they were; any later error leaves none. The
    // file name is forgotten at the start and remembered only after a full read. The samples of
    // a long sound (more than streamAbove() bytes) stay in the file, which stays open for them:
    // the player plays such a sound from the file, a piece at a time.
    void LoadFromFile(const std::string& fileName);

    // The longest sound read into memory, in bytes of samples: half a megabyte, about 3 s of
    // 44 100 Hz 16-bit stereo. Tests set it to play long sounds from memory or short ones from
    // the file; it applies from the next read.
    static constexpr std::size_t DefaultStreamAbove = 512 * 1024;
    void setStreamAbove(std::size_t bytes) { streamAbove_ = bytes; }
    std::size_t streamAbove() const { return streamAbove_; }

    // The indices of the sounds that will be played, from the next read on; empty (the
    // default): every sound. The others are checked as they are read, and their samples neither
    // read nor kept: only the records of those before the last index played stay in sounds().
    void setPlayedSounds(std::vector<int> indices) { played_ = std::move(indices); }

    // The records read, up to the last sound played.
    const std::vector<core::LibrarySound>& sounds() const { return sounds_; }
    // How many sounds the library holds: sounds() and those after them.
    std::size_t count() const { return sounds_.size() + unlisted_; }
    // The first error that building one of the sounds after sounds() would raise.
    const std::optional<core::Error>& unlistedError() const { return unlistedError_; }
    const std::string& fileName() const { return fileName_; }

    // Gives the sounds to the player that builds them. A library read from a file hands over its
    // samples and keeps only the records and its file name; asked again, it reads its file again
    // first. The built-in library keeps its samples and hands over a copy.
    std::vector<core::LibrarySound> handOverSounds();
    bool samplesReleased() const { return samplesReleased_; }

  private:
    std::vector<core::LibrarySound> sounds_;
    std::size_t unlisted_ = 0;
    std::optional<core::Error> unlistedError_;
    std::vector<int> played_;
    std::string fileName_;
    bool samplesReleased_ = false;
    std::size_t streamAbove_ = DefaultStreamAbove;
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
// once on standard error. A sound left in its file plays from a short queue of pieces, read and
// scaled as they are needed: on the loopback device by render(), between the pieces it mixes;
// on a real device by a timer of the event loop that runs while such a sound plays.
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
    // index, with its pan and volume applied, taking the samples from the library and freeing
    // each as the device takes it. A sound that cannot be built stays silent and the others are
    // built; then the first error is raised: "CreateSoundBuffer Failed" for a format the device
    // cannot take, "DirectSoundSurface Lock Failed" when the device's buffer cannot be filled,
    // "SetPan Failed" / "SetVolume Failed" for values out of range.
    void setSoundLibrary(DGCSoundLib& library);

    // Plays the cue from its position unless it is playing; a cue above the built sounds does
    // nothing.
    void Play(int cue) override;
    // Starts the cue again from its beginning.
    void Replay(int cue) override;
    // Stops the cue where it is.
    void Stop(int cue) override;

    // The cues the last build made room for; a cue among them whose sound could not be built
    // plays nothing.
    int builtCount() const { return built_; }
    bool built(int cue) const;
    bool silent() const { return device_ == nullptr; }

    // How many times a second the device mixes a period (0 without a device).
    int mixesPerSecond() const;

    // Whether the output device rests: it is paused while no sound plays (when the device can
    // pause) and resumed at the next cue.
    bool deviceResting() const;
    // On by default, except on OpenAL's wave writer, whose recording is a time line; the sound
    // benchmark sets it to measure what resting saves.
    void setRestingAllowed(bool allowed);

    // Closes the current output and opens another, then builds the assigned library again
    // (tests put the main window's player on the loopback device this way).
    void openDevice(SoundDevice device);

    // A device that reports itself disconnected (the sound server went away) is noticed at the
    // next cue or refill: the player closes it, runs silent and tries to open it again at once
    // and then twice a second on a timer of the event loop, until it opens. It then builds the
    // sounds again from what it kept of the last build (no file is read), and the music goes on
    // where it stood: a piece that played plays on from its last refill (at most half a second
    // back), one that was stopped waits at its position. Short sounds start over at the next cue.
    bool deviceLost() const { return lost_; }
    // One attempt to open the lost device again; true when the device is back (or was never lost).
    bool reopenDevice();
    // For tests: the next check finds the device disconnected, as when the sound server goes
    // away; while `away`, it cannot be opened again, until serverBackForTest().
    void disconnectForTest(bool away) {
        disconnectForTest_ = true;
        awayForTest_ = away;
    }
    void serverBackForTest() { awayForTest_ = false; }
    static const char* const LostNotice;
    static const char* const BackNotice;

    // For tests: whether a cue is playing, and its play position in sample frames.
    bool isPlaying(int cue) const;
    int position(int cue) const;
    // Loopback only: mixes the next frames and returns them as interleaved left/right samples.
    std::vector<std::int16_t> render(int frames);

    // For tests: how many of the built sounds play from their file.
    int streamedCount() const;

    // The one line written to standard error when the player runs silent.
    static const char* const SilentNotice;

  private:
    struct Playable;
    struct Device;
    struct Stream;

    bool openOutput(const SoundDevice& choice);
    void closeDevice();
    void checkConnected();
    // Builds the playable sounds; a rebuild after a lost device takes the samples of sounds in
    // memory from that device's buffers where it can (and deletes those).
    void build(std::vector<core::LibrarySound> sounds, Device* from = nullptr,
               std::vector<Playable>* fromPlayables = nullptr);
    void closeLostDevice();
    void wake();
    void restSoon(int milliseconds);
    void restIfIdle();
    void discardPlayables();
    void makeCurrent() const;
    const Playable* playable(int cue) const;
    void serviceStreams() noexcept;
    void startPump();

    std::unique_ptr<Device> device_;
    std::vector<Playable> playables_;
    DGCSoundLib* library_ = nullptr;
    int built_ = 0;
    std::unique_ptr<QTimer> restTimer_; // only with a Qt event loop to run it
    std::unique_ptr<QTimer> pumpTimer_; // refills the streams on a real device, while one plays
    bool restingAllowed_ = true;
    // What a rebuild after a lost device needs: the device asked for, the sounds of the last
    // build as the library gave them (samples of short sounds, places in the file of long ones),
    // how many the library held and the first error of those it did not list.
    SoundDevice choice_;
    std::vector<core::LibrarySound> kept_;
    int keptCount_ = 0;
    std::optional<core::Error> keptError_;
    struct Resume {
        std::size_t cue;
        std::size_t frame;
        bool playing;
    };
    std::vector<Resume> resume_; // the pieces of music to go on with when the device is back
    bool lost_ = false;
    bool disconnectForTest_ = false;
    bool awayForTest_ = false;
    std::unique_ptr<QTimer> reopenTimer_; // while the device is lost
    std::unique_ptr<Device> lostDevice_;  // the device that went away, with its buffers
    std::vector<Playable> lostPlayables_;
};

} // namespace sound
