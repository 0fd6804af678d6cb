// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Building blocks of the sound generator: portable math, noise, oscillators, filters, a reverb
// and the stereo buffer every sound is mixed into.
//
// The generated file is committed and a test regenerates it byte for byte, so every sample must
// come out the same on every machine. The C library's sin and exp may differ in their last bit
// between versions; the functions below use only + - * / floor and ldexp, which are exactly
// rounded everywhere, and noise comes from an integer generator.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sounds {

constexpr double Pi = 3.14159265358979323846;

double sine(double x);
double cosine(double x);
double expo(double x);
double power2(double x);    // 2^x
double dbToGain(double db); // 10^(db/20)
double midiToHz(double note);

// Uniform noise in [-1, 1) from a 64-bit linear congruential generator.
class Noise {
  public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}
    double next();

  private:
    std::uint64_t state_;
};

struct Stereo {
    explicit Stereo(std::size_t frames = 0) : left(frames, 0.0), right(frames, 0.0) {}
    std::size_t frames() const { return left.size(); }
    void resize(std::size_t frames) {
        left.resize(frames, 0.0);
        right.resize(frames, 0.0);
    }
    // Grows the buffer as needed.
    void add(std::size_t frame, double l, double r) {
        if (frame >= left.size()) {
            resize(frame + 1);
        }
        left[frame] += l;
        right[frame] += r;
    }
    void mix(const Stereo& other, double gain);

    std::vector<double> left;
    std::vector<double> right;
};

// Constant-power gains for pan -1 (left) .. 1 (right).
struct PanGains {
    double left;
    double right;
};
PanGains panGains(double pan);

// A decaying sine, e^(-t/tau) sin(2 pi f t), stepped by one complex multiplication per sample.
class Resonator {
  public:
    Resonator(double freqHz, double tauSeconds, double sampleRate, double amplitude);
    double next() {
        const double re = re_ * stepRe_ - im_ * stepIm_;
        const double im = re_ * stepIm_ + im_ * stepRe_;
        re_ = re;
        im_ = im;
        return im;
    }

  private:
    double re_;
    double im_ = 0.0;
    double stepRe_;
    double stepIm_;
};

// Chamberlin state-variable filter (two-times oversampled for stability at high cutoffs).
class StateVariableFilter {
  public:
    void set(double cutoffHz, double q, double sampleRate);
    void process(double in);
    double low() const { return low_; }
    double band() const { return band_; }
    double high() const { return high_; }

  private:
    double f_ = 0.1;
    double damp_ = 1.0;
    double low_ = 0.0;
    double band_ = 0.0;
    double high_ = 0.0;
};

// A small Schroeder-Moorer room (parallel damped combs into series all-passes), one per channel
// with different lengths so the tail spreads across the stereo field.
void addReverb(Stereo& buffer, double sampleRate, double wet, double roomSize, double damping);

void removeDc(Stereo& buffer, double sampleRate, double cutoffHz);

// A look-ahead peak limiter: the gain comes down over `lookaheadSeconds` before a peak that would
// pass `ceiling` (linear) and recovers with the time constant `releaseSeconds`, so no sample of
// the result passes the ceiling and no step in the gain is heard.
void limitPeaks(Stereo& buffer, double sampleRate, double ceiling, double lookaheadSeconds,
                double releaseSeconds);
void fadeIn(Stereo& buffer, std::size_t frames);
void fadeOut(Stereo& buffer, std::size_t frames);
void scale(Stereo& buffer, double gain);
double peak(const Stereo& buffer);
double rms(const Stereo& buffer);

// Interleaved little-endian 16-bit samples, rounded, clamped to +-32767.
std::vector<std::uint8_t> toPcm16(const Stereo& buffer);

} // namespace sounds
