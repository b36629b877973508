#pragma once
// Small building blocks for the game's own sound synthesis: a seeded random source,
// oscillators, filters, envelopes and the helpers that make a clip loop without a seam.
//
// Everything works on float signals at kSampleRate; a clip becomes 16-bit PCM only at
// the very end, so intermediate mixes never clip.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tr::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

using Signal = std::vector<float>;

std::size_t Samples(double seconds);
double MidiToHz(double note);

// xorshift64*: deterministic per seed, so every run makes the same clips.
class Random {
 public:
  explicit Random(std::uint64_t seed);
  static Random ForName(std::string_view name);
  float Uniform();  // [0, 1)
  float Bipolar() { return 2.0f * Uniform() - 1.0f; }
  float Between(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

 private:
  std::uint64_t state_;
};

// RBJ biquad, transposed direct form II. Retuning keeps the state, so a sweep is smooth.
class Biquad {
 public:
  enum class Shape { LowPass, HighPass, BandPass };
  Biquad(Shape shape, double hz, double q);
  void Tune(double hz, double q);
  float Process(float x);

 private:
  Shape shape_;
  double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

// One-pole low-pass; cheap smoothing and tilt.
class OnePole {
 public:
  explicit OnePole(double hz);
  float Process(float x);

 private:
  float a_;
  float y_ = 0.0f;
};

// Phase-accumulating oscillator with band-limited (PolyBLEP) saw and pulse.
class Oscillator {
 public:
  explicit Oscillator(double startPhase = 0.0) : phase_(startPhase) {}
  float Sine(double hz);
  float Saw(double hz);
  float Pulse(double hz, double width = 0.5);
  float Triangle(double hz);

 private:
  double Advance(double hz);  // returns the phase before the step
  double phase_;              // 0..1
};

// Linear attack, exponential decay with time constant `decay`.
float AttackDecay(double t, double attack, double decay);
// Attack, hold at 1, linear release over `release` ending at `length`.
float Gate(double t, double attack, double length, double release);
// Exponential glide from a to b over `duration` seconds (held at b afterwards).
double Glide(double t, double a, double b, double duration);

// Adds `source` into `target` at `offset`, wrapping past the end (for loops whose last
// notes ring into the start).
void AddWrapped(Signal& target, const Signal& source, std::size_t offset, float gain = 1.0f);
// Adds `source` into `target` at `offset`, growing `target` as needed.
void AddAt(Signal& target, const Signal& source, std::size_t offset, float gain = 1.0f);
// White noise repeated with the loop's period, then filtered in the steady state: the
// result joins end to start without a seam.
Signal PeriodicNoise(std::size_t length, Random& random);
// Runs `filter` over two periods of a periodic signal and keeps the second: no start-up
// transient, so the output is periodic too.
template <class Filter>
Signal FilterPeriodic(const Signal& periodic, Filter&& filter) {
  Signal out(periodic.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < periodic.size(); ++i) out[i] = filter.Process(periodic[i]);
  }
  return out;
}

void Scale(Signal& s, float gain);
float Peak(const Signal& s);
void Normalize(Signal& s, float peak);
// Short fades so a one-shot starts and ends at zero.
void FadeEdges(Signal& s, double fadeInSeconds, double fadeOutSeconds);
std::vector<std::int16_t> ToPcm16(const Signal& s);

}  // namespace tr::synth
