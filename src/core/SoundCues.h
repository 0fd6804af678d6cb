// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound cues: indices into the loaded sound library, and the three operations the handlers use.

namespace core {

enum Cue : int {
    CueSetFound = 2,
    CueCardTurned = 3,
    CueGameMusic = 4,
    CueNoSet = 6,
    CueTransition = 7,
    CueClick = 9,
    CueMenuMusic = 10,
};

// Every sound the game plays: the others of a library are never heard.
constexpr int PlayedCues[] = {CueSetFound,   CueCardTurned, CueGameMusic, CueNoSet,
                              CueTransition, CueClick,      CueMenuMusic};

class CuePlayer {
  public:
    virtual ~CuePlayer() = default;
    // Starts the cue from its current position unless it is already playing.
    virtual void Play(int cue) = 0;
    // Starts the cue again from its beginning.
    virtual void Replay(int cue) = 0;
    // Stops the cue where it is.
    virtual void Stop(int cue) = 0;
};

} // namespace core
