// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mixer's period the game offers OpenAL Soft on a real device. OpenAL reads its configuration
// once, when the process first opens a device: the period is offered then, in a configuration of
// the game's own (ALSOFT_CONF, read after the others), unless one is given or the machine's or the
// player's configuration sets a period.

namespace sound {

// OpenAL mixes this many frames at a time and keeps two of them queued at the sound server. The
// largest that keeps a click's cue and a turned card's within 60 ms through PulseAudio
// (bench/click-latency.sh: 95 % within 49 and 56 ms; 1536 frames reach 63 ms, and OpenAL's own
// 1024 x 3 takes 64 to 68 ms); its null device wakes 68 times a second, not 85.
constexpr int MixerPeriodFrames = 1280;
constexpr int MixerPeriods = 2;

// Whether one of the files OpenAL reads its configuration from sets the period itself.
bool periodConfigured();

// Offers the period before a device is opened, once a process. Returns the descriptor to give to
// withdrawMixerPeriod once the device is open, or -1 when nothing was offered.
int offerMixerPeriod();

// Takes the offer back, so that a program started from this one gets none.
void withdrawMixerPeriod(int fd);

} // namespace sound
