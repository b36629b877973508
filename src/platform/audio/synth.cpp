/*
 * Generates float signals sample by sample, shapes and mixes them, and turns the result into
 * 16-bit PCM. The random source, filters and oscillators carry state between calls, so each must
 * be run once per sample and in order. The envelopes depend only on the time in seconds passed to
 * them. ToPcm16 belongs last, since it cuts off whatever lies beyond ±1.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace tr::synth {

std::size_t Samples(double seconds) {
  return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Xorshift never leaves an all-zero state, so seed 0 is replaced by a fixed non-zero one.
Random::Random(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}

Random Random::ForName(std::string_view name) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return Random(h);
}

float Random::Uniform() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  const std::uint64_t r = state_ * 2685821657736338717ull;
  // The top 24 bits fit a float exactly, so the largest result is 1 − 2^-24 and rounding can't
  // produce 1.
  return static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
}

Biquad::Biquad(Shape shape, double hz, double q) : shape_(shape) { Tune(hz, q); }

void Biquad::Tune(double hz, double q) {
  // Staying below half the sample rate keeps sin(w), and with it alpha, positive, which the filter
  // needs to be stable.
  hz = std::clamp(hz, 10.0, 0.45 * kSampleRate);
  q = std::max(q, 0.05);
  const double w = kTwoPi * hz / kSampleRate;
  const double cw = std::cos(w);
  const double alpha = std::sin(w) / (2.0 * q);
  const double a0 = 1.0 + alpha;
  double b0 = 0, b1 = 0, b2 = 0;
  switch (shape_) {
    case Shape::LowPass:
      b0 = (1.0 - cw) / 2.0;
      b1 = 1.0 - cw;
      b2 = b0;
      break;
    case Shape::HighPass:
      b0 = (1.0 + cw) / 2.0;
      b1 = -(1.0 + cw);
      b2 = b0;
      break;
    case Shape::BandPass:  // 0 dB at the centre
      b0 = alpha;
      b1 = 0.0;
      b2 = -alpha;
      break;
  }
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2.0 * cw / a0;
  a2_ = (1.0 - alpha) / a0;
}

float Biquad::Process(float x) {
  const double y = b0_ * x + z1_;
  // The order matters: z1_ needs the old z2_, so z2_ is updated last.
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return static_cast<float>(y);
}

OnePole::OnePole(double hz)
    : a_(static_cast<float>(1.0 - std::exp(-kTwoPi * std::clamp(hz, 1.0, 0.45 * kSampleRate) / kSampleRate))) {}

float OnePole::Process(float x) {
  // Moves a fixed share of the remaining distance each sample, about 0.13 of it for a 1000 Hz
  // cutoff.
  y_ += a_ * (x - y_);
  return y_;
}

namespace {

// Band-limited step correction around a discontinuity at phase 0 (t in 0..1, dt the step).
double PolyBlep(double t, double dt) {
  // The correction runs from -1 to 0 in the step after the jump, and from 0 to 1 in the step
  // before it. With dt 0 neither branch is taken, so nothing divides by zero.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

double Oscillator::Advance(double hz) {
  const double p = phase_;
  phase_ += hz / kSampleRate;
  // Floor also wraps negative frequencies: -0.2 becomes 0.8.
  phase_ -= std::floor(phase_);
  return p;
}

float Oscillator::Sine(double hz) { return static_cast<float>(std::sin(kTwoPi * Advance(hz))); }

float Oscillator::Saw(double hz) {
  // The cap at half a cycle keeps PolyBlep's two ranges from overlapping.
  const double dt = std::min(std::fabs(hz) / kSampleRate, 0.5);
  const double p = Advance(hz);
  return static_cast<float>(2.0 * p - 1.0 - PolyBlep(p, dt));
}

float Oscillator::Pulse(double hz, double width) {
  const double dt = std::min(std::fabs(hz) / kSampleRate, 0.5);
  const double p = Advance(hz);
  double v = p < width ? 1.0 : -1.0;
  // The rising edge at phase 0 adds the correction, the falling edge at width subtracts it. q is
  // the phase counted from the falling edge: p 0.1 with width 0.25 gives 0.85.
  v += PolyBlep(p, dt);
  double q = p - width;
  q -= std::floor(q);
  v -= PolyBlep(q, dt);
  return static_cast<float>(v);
}

float Oscillator::Triangle(double hz) {
  const double p = Advance(hz);
  // Starts at 1, reaches -1 at half phase and returns; with no jump in the wave, it needs no
  // PolyBlep.
  return static_cast<float>(4.0 * std::fabs(p - 0.5) - 1.0);
}

float AttackDecay(double t, double attack, double decay) {
  if (t < 0.0) return 0.0f;
  // An attack of 0 skips this line for every t from 0 on, so it never divides by zero.
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / decay));
}

float Gate(double t, double attack, double length, double release) {
  if (t < 0.0 || t >= length) return 0.0f;
  double g = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
  const double untilEnd = length - t;
  // Multiplies rather than replaces, so a note too short for both ramps still ends at zero. With
  // length 1 and release 0.2, t 0.9 gives 0.5.
  if (release > 0.0 && untilEnd < release) g *= untilEnd / release;
  return static_cast<float>(g);
}

double Glide(double t, double a, double b, double duration) {
  if (t <= 0.0) return a;
  if (t >= duration) return b;
  // Equal times give equal ratios: 200 to 800 Hz passes 400 halfway. Both ends must be non-zero
  // and of the same sign.
  return a * std::pow(b / a, t / duration);
}

void AddWrapped(Signal& target, const Signal& source, std::size_t offset, float gain) {
  if (target.empty()) return;
  // Target keeps its size; a source longer than it goes round several times and adds up.
  std::size_t j = offset % target.size();
  for (float v : source) {
    target[j] += gain * v;
    if (++j == target.size()) j = 0;
  }
}

void AddAt(Signal& target, const Signal& source, std::size_t offset, float gain) {
  if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
  for (std::size_t i = 0; i < source.size(); ++i) target[offset + i] += gain * source[i];
}

Signal PeriodicNoise(std::size_t length, Random& random) {
  Signal s(length);
  for (float& v : s) v = random.Bipolar();
  return s;
}

void Scale(Signal& s, float gain) {
  for (float& v : s) v *= gain;
}

float Peak(const Signal& s) {
  float p = 0.0f;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

void Normalize(Signal& s, float peak) {
  const float p = Peak(s);
  // Silence has no peak to scale by and is left as it is.
  if (p > 0.0f) Scale(s, peak / p);
}

void FadeEdges(Signal& s, double fadeInSeconds, double fadeOutSeconds) {
  // Fades longer than the signal are cut to its length; where the two overlap, both gains apply.
  const std::size_t in = std::min(Samples(fadeInSeconds), s.size());
  const std::size_t out = std::min(Samples(fadeOutSeconds), s.size());
  for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (std::size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

std::vector<std::int16_t> ToPcm16(const Signal& s) {
  std::vector<std::int16_t> out(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float v = std::clamp(s[i], -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends in range: -1 becomes -32767, and +1 does not overflow.
    out[i] = static_cast<std::int16_t>(std::lrint(v * 32767.0f));
  }
  return out;
}

}  // namespace tr::synth
