// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace sounds {

namespace {

// Natural logarithms that turn other bases into powers of e: 2^x is e^(x * Ln2), and 10^x is e^(x
// * Ln10).
constexpr double Ln2 = 0.69314718055994530942;
constexpr double Ln10 = 2.30258509299404568402;

} // namespace

double sine(double x) {
    const double twoPi = 2.0 * Pi;
    // Subtracts the nearest whole number of turns. For x = 7, 7 / 6.283 + 0.5 = 1.61 gives one
    // turn and r = 0.717.
    double r = x - std::floor(x / twoPi + 0.5) * twoPi; // now in [-pi, pi]
    // Folds the outer quarters inward using sin(pi - r) = sin(r), so r = 3 becomes 0.1416. The
    // short series is accurate only near zero, so without the fold the error would grow towards
    // pi.
    if (r > Pi / 2.0) {
        r = Pi - r;
    } else if (r < -Pi / 2.0) {
        r = -Pi - r;
    }
    // Taylor series to r^19: the error is below 1e-15 on [-pi/2, pi/2].
    const double r2 = r * r;
    double term = r;
    double sum = r;
    for (int n = 1; n <= 9; ++n) {
        // Builds each term from the one before, so no factorials are needed: n = 1 multiplies by
        // -r^2 / 6 and gives -r^3 / 3!, and n = 9 reaches r^19 / 19!.
        term *= -r2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double cosine(double x) {
    return sine(x + Pi / 2.0);
}

double expo(double x) {
    // e^-700 is about 1e-304, which is as good as silence. The early return also keeps k small
    // enough for the cast to int when x is hugely negative.
    if (x < -700.0) {
        return 0.0;
    }
    // Splits e^x into 2^k * e^r so the series only sees a small r. For x = 1, k = 1 and r = 0.307;
    // the sum is 1.359, and ldexp doubles it to 2.718.
    const double k = std::floor(x / Ln2 + 0.5);
    const double r = x - k * Ln2; // |r| <= ln2 / 2
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 16; ++n) {
        term *= r / static_cast<double>(n);
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

double power2(double x) {
    return expo(x * Ln2);
}

double dbToGain(double db) {
    // Amplitude decibels: 20 dB is a factor of ten, so -6 dB gives about 0.501.
    return expo(db / 20.0 * Ln10);
}

double midiToHz(double note) {
    // Note 69 is 440 Hz and twelve steps double it, so 81 gives 880 Hz. Fractional notes fall in
    // between.
    return 440.0 * expo((note - 69.0) / 12.0 * Ln2);
}

// A linear congruential generator that relies on unsigned wrap-around modulo 2^64; equal starting
// states give equal sequences. The low bits of such a generator are the least random, so they are
// dropped. The remaining 53 bits fit a double exactly, and dividing by 2^52 and subtracting 1
// gives a value from -1 up to but not including 1.
double Noise::next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    const std::uint64_t top = state_ >> 11; // 53 bits
    return static_cast<double>(top) / 4503599627370496.0 - 1.0;
}

// Adds from frame 0 and grows this buffer when the other is longer; a shorter one leaves the rest
// as it was.
void Stereo::mix(const Stereo& other, double gain) {
    if (other.frames() > frames()) {
        resize(other.frames());
    }
    for (std::size_t i = 0; i < other.frames(); ++i) {
        left[i] += other.left[i] * gain;
        right[i] += other.right[i] * gain;
    }
}

// Equal-power panning: the squares of the two gains add up to 1, so loudness holds while a sound
// moves. Pan -1 gives (1, 0), and 0 gives about 0.707 on both sides. Values outside -1 to 1 are
// clamped.
PanGains panGains(double pan) {
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * Pi / 4.0;
    return {cosine(angle), sine(angle)};
}

// Prepares a complex step that turns by w and shrinks by decay for each sample, so the
// trigonometry is done just once. After tauSeconds the decay has multiplied up to 1/e. A tau of
// zero or less means no decay.
Resonator::Resonator(double freqHz, double tauSeconds, double sampleRate, double amplitude) : re_(amplitude) {
    const double w = 2.0 * Pi * freqHz / sampleRate;
    const double decay = tauSeconds > 0.0 ? expo(-1.0 / (tauSeconds * sampleRate)) : 1.0;
    stepRe_ = cosine(w) * decay;
    stepIm_ = sine(w) * decay;
}

void StateVariableFilter::set(double cutoffHz, double q, double sampleRate) {
    const double limited = std::min(cutoffHz, sampleRate * 0.45);
    // The usual formula for this filter has no 2 in the divisor; it is there because process()
    // runs two passes per sample, which doubles the effective rate. Changing the pass count means
    // changing this too. The cap above keeps the coefficient below about 1.3.
    f_ = 2.0 * sine(Pi * limited / (2.0 * sampleRate));
    damp_ = 1.0 / q;
}

// Leaves its results in low_, band_ and high_. The order matters: low_ uses the old band_, high_
// the new low_, and band_ the new high_. The input is held for both passes.
void StateVariableFilter::process(double in) {
    for (int pass = 0; pass < 2; ++pass) {
        low_ += f_ * band_;
        high_ = in - low_ - damp_ * band_;
        band_ += f_ * high_;
    }
}

namespace {

// A delay line with a damped feedback loop, which repeats its input every buffer length. The
// length must be at least 1, as the index wraps modulo the buffer size.
class Comb {
  public:
    explicit Comb(std::size_t length) : buffer_(length, 0.0) {}
    double process(double in, double feedback, double damping) {
        const double out = buffer_[index_];
        // A one-pole low-pass in the loop, so high tones die sooner than low ones. Damping 0 feeds
        // the output back unchanged; damping 1 holds store_ at 0 and leaves a single echo.
        store_ = out * (1.0 - damping) + store_ * damping;
        buffer_[index_] = in + store_ * feedback;
        index_ = (index_ + 1) % buffer_.size();
        return out;
    }

  private:
    std::vector<double> buffer_;
    std::size_t index_ = 0;
    double store_ = 0.0;
};

// Spreads each echo into a denser series. A lone 1 comes out as -1 at once, then 1, 0.5, 0.25 and
// so on, one buffer length apart. The length must be at least 1 here too.
class AllPass {
  public:
    explicit AllPass(std::size_t length) : buffer_(length, 0.0) {}
    double process(double in) {
        const double delayed = buffer_[index_];
        buffer_[index_] = in + delayed * 0.5;
        index_ = (index_ + 1) % buffer_.size();
        return delayed - in;
    }

  private:
    std::vector<double> buffer_;
    std::size_t index_ = 0;
};

// Eight combs run side by side and are summed, then four all-passes follow in series. The output
// is as long as the input, so a tail needs silence at the end of the input to ring out in.
std::vector<double> reverbChannel(const std::vector<double>& in, double sampleRate, int spread,
                                  double roomSize, double damping) {
    // Comb and all-pass lengths of the classic Freeverb tuning, given at 44 100 Hz.
    static const int combLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int allPassLengths[] = {556, 441, 341, 225};
    const double ratio = sampleRate / 44100.0;
    std::vector<Comb> combs;
    for (int length : combLengths) {
        // Scales the lengths so the delays last equally long at other rates: 1116 becomes 1214 at
        // 48 000 Hz.
        combs.emplace_back(static_cast<std::size_t>((length + spread) * ratio));
    }
    std::vector<AllPass> allPasses;
    for (int length : allPassLengths) {
        allPasses.emplace_back(static_cast<std::size_t>((length + spread) * ratio));
    }
    // Room sizes 0 to 1 map to 0.7 to 0.98. The value has to stay below 1, or the undamped comb
    // loops would never die away.
    const double feedback = 0.7 + 0.28 * roomSize;
    std::vector<double> out(in.size(), 0.0);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double x = in[i] * 0.015;
        double sum = 0.0;
        for (Comb& comb : combs) {
            sum += comb.process(x, feedback, damping);
        }
        for (AllPass& allPass : allPasses) {
            sum = allPass.process(sum);
        }
        out[i] = sum;
    }
    return out;
}

} // namespace

void addReverb(Stereo& buffer, double sampleRate, double wet, double roomSize, double damping) {
    // The dry sum is taken before anything is written back, so both channels' reverbs start from
    // the same signal.
    std::vector<double> mono(buffer.frames());
    for (std::size_t i = 0; i < mono.size(); ++i) {
        mono[i] = buffer.left[i] + buffer.right[i];
    }
    const std::vector<double> left = reverbChannel(mono, sampleRate, 0, roomSize, damping);
    // The spread of 23 lengthens each delay on the right, so the two tails differ and sound wide.
    const std::vector<double> right = reverbChannel(mono, sampleRate, 23, roomSize, damping);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        buffer.left[i] += wet * left[i];
        buffer.right[i] += wet * right[i];
    }
}

void removeDc(Stereo& buffer, double sampleRate, double cutoffHz) {
    // Sets how fast an offset fades: a constant input has no differences left after its first
    // sample, so the output just shrinks by this factor. At 20 Hz and 44 100 Hz it is about 0.997.
    const double a = expo(-2.0 * Pi * cutoffHz / sampleRate);
    for (std::vector<double>* channel : {&buffer.left, &buffer.right}) {
        double previousIn = 0.0;
        double previousOut = 0.0;
        for (double& x : *channel) {
            const double y = x - previousIn + a * previousOut;
            // Saves the input before x is overwritten in place; the next step needs the unfiltered
            // value.
            previousIn = x;
            previousOut = y;
            x = y;
        }
    }
}

void limitPeaks(Stereo& buffer, double sampleRate, double ceiling, double lookaheadSeconds,
                double releaseSeconds) {
    const std::size_t n = buffer.frames();
    // At least one frame, since the average below divides by the window.
    const std::size_t window =
        std::max<std::size_t>(1, static_cast<std::size_t>(lookaheadSeconds * sampleRate));
    // The gain each frame needs on its own.
    std::vector<double> need(n, 1.0);
    // Takes the louder channel and gives both the same gain, so the stereo balance holds. A level
    // of 2 with a ceiling of 0.9 needs 0.45.
    for (std::size_t i = 0; i < n; ++i) {
        const double level = std::max(std::fabs(buffer.left[i]), std::fabs(buffer.right[i]));
        if (level > ceiling) {
            need[i] = ceiling / level;
        }
    }
    // The least of what the next `window` frames need, with a smooth recovery after it.
    const double recover = 1.0 - expo(-1.0 / (releaseSeconds * sampleRate));
    std::vector<double> gain(n, 1.0);
    double held = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        double least = 1.0;
        for (std::size_t k = i; k < std::min(n, i + window); ++k) {
            least = std::min(least, need[k]);
        }
        // Drops to the needed gain at once, but climbs back by only a fixed share of the gap to 1
        // for each frame.
        held = std::min(least, held + (1.0 - held) * recover);
        gain[i] = held;
    }
    // Averaged over the window: the gain falls in a ramp, and at every peak it is still at most
    // what the peak needs (every frame of the average is).
    double sum = 0.0;
    // With a window of 3 and a lone peak needing 0.4 at frame 5, the held gain is 0.4 from frame 3
    // on, and the averages at frames 3, 4 and 5 are 0.8, 0.6 and 0.4.
    for (std::size_t i = 0; i < n; ++i) {
        sum += gain[i];
        if (i >= window) {
            sum -= gain[i - window];
        }
        // Until a full window has passed, the average covers just the frames seen so far.
        const double g =
            i + 1 >= window ? sum / static_cast<double>(window) : sum / static_cast<double>(i + 1);
        buffer.left[i] *= g;
        buffer.right[i] *= g;
    }
}

void fadeIn(Stereo& buffer, std::size_t frames) {
    frames = std::min(frames, buffer.frames());
    for (std::size_t i = 0; i < frames; ++i) {
        // A raised cosine, with no corner at either end: four frames get 0, 0.146, 0.5 and 0.854,
        // and the next, untouched frame continues at 1. With zero frames the loop doesn't run, so
        // nothing is divided by zero.
        const double g = 0.5 - 0.5 * cosine(Pi * static_cast<double>(i) / static_cast<double>(frames));
        buffer.left[i] *= g;
        buffer.right[i] *= g;
    }
}

void fadeOut(Stereo& buffer, std::size_t frames) {
    frames = std::min(frames, buffer.frames());
    // The fade ends with the buffer, and the clamp above keeps this subtraction from wrapping
    // below zero.
    const std::size_t first = buffer.frames() - frames;
    for (std::size_t i = 0; i < frames; ++i) {
        // Reaches exactly zero on the last frame.
        const double g = 0.5 + 0.5 * cosine(Pi * static_cast<double>(i + 1) / static_cast<double>(frames));
        buffer.left[first + i] *= g;
        buffer.right[first + i] *= g;
    }
}

void scale(Stereo& buffer, double gain) {
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        buffer.left[i] *= gain;
        buffer.right[i] *= gain;
    }
}

// Gives 0 for an empty or silent buffer, so check before dividing by it.
double peak(const Stereo& buffer) {
    double p = 0.0;
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        p = std::max({p, std::fabs(buffer.left[i]), std::fabs(buffer.right[i])});
    }
    return p;
}

double rms(const Stereo& buffer) {
    if (buffer.frames() == 0) {
        return 0.0;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        sum += buffer.left[i] * buffer.left[i] + buffer.right[i] * buffer.right[i];
    }
    // Both channels count as samples, hence twice the frames.
    return std::sqrt(sum / static_cast<double>(2 * buffer.frames()));
}

// Writes left then right, low byte first, four bytes per frame.
std::vector<std::uint8_t> toPcm16(const Stereo& buffer) {
    std::vector<std::uint8_t> out;
    out.reserve(buffer.frames() * 4);
    auto put = [&out](double x) {
        // Rounds to the nearest step and clamps before the cast, as converting an out-of-range
        // double to an integer is undefined. 0.5 gives 16384, and -2.0 stops at -32767, stored as
        // the bytes 01 80.
        const double v = std::clamp(std::floor(x * 32767.0 + 0.5), -32767.0, 32767.0);
        const auto s = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
        out.push_back(static_cast<std::uint8_t>(s & 0xff));
        out.push_back(static_cast<std::uint8_t>(s >> 8));
    };
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        put(buffer.left[i]);
        put(buffer.right[i]);
    }
    return out;
}

} // namespace sounds
