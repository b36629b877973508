// Cues of the ride: brake squeals, boost, jump cry, landing, rising air, impact, and the
// ford's water: the splash of riding in and the wash that loops while wheels churn it.

#include <algorithm>
#include <cmath>

#include "platform/audio/clip_generators.h"

namespace tr::clips {

using namespace synth;

namespace {

double Seconds(std::size_t i) { return static_cast<double>(i) / kSampleRate; }

// A brake squeal: a stick-slip tone with a slightly inharmonic overtone, a nervous
// warble and some scraping.
Signal Squeal(Random& random, double startHz, double endHz, double length, double warbleHz, double warble) {
  const std::size_t n = Samples(length);
  Oscillator tone, overtone, third;
  Biquad scrape(Biquad::Shape::BandPass, 1600.0, 1.2);
  OnePole jitter(12.0);
  Signal out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = Seconds(i);
    const double hz = Glide(t, startHz, endHz, length) * (1.0 + 0.006 * std::sin(kTwoPi * 6.0 * t));
    const double stick = 1.0 + warble * std::sin(kTwoPi * warbleHz * t) + 0.6 * jitter.Process(random.Bipolar());
    const double env = Gate(t, 0.04, length, 0.35);
    const double v = tone.Sine(hz) + 0.35 * overtone.Sine(hz * 2.013) + 0.12 * third.Sine(hz * 3.02);
    out[i] = static_cast<float>(env * (stick * v + 0.25 * scrape.Process(random.Bipolar())));
  }
  return out;
}

// A band of noise whose centre follows `centreHz(t)`, shaped by `level(t)`.
template <class Centre, class Level>
Signal NoiseSweep(Random& random, double length, double q, Centre centreHz, Level level) {
  const std::size_t n = Samples(length);
  Biquad band(Biquad::Shape::BandPass, centreHz(0.0), q);
  Signal out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = Seconds(i);
    if (i % 32 == 0) band.Tune(centreHz(t), q);
    out[i] = static_cast<float>(level(t)) * band.Process(random.Bipolar());
  }
  return out;
}

// A short ringing click: metal parts rattling, stones, switches.
Signal Click(Random& random, double hz, double decay, double q) {
  Biquad ring(Biquad::Shape::BandPass, hz, q);
  Signal out(Samples(decay * 6.0));
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = ring.Process(random.Bipolar() * static_cast<float>(std::exp(-Seconds(i) / decay)));
  }
  return out;
}

// A low thump: a sine falling in pitch with a fast decay.
Signal Thump(double startHz, double endHz, double fall, double decay, double length) {
  Oscillator osc;
  Signal out(Samples(length));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    out[i] = static_cast<float>(osc.Sine(Glide(t, startHz, endHz, fall)) * std::exp(-t / decay));
  }
  return out;
}

// A water drop or bubble: a short sine whose pitch climbs as the cavity closes.
Signal Bubble(double hz, double decay) {
  Oscillator osc;
  Signal out(Samples(decay * 5.0));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    out[i] = static_cast<float>(osc.Sine(Glide(t, hz, hz * 1.7, decay * 3.0)) * std::exp(-t / decay));
  }
  return out;
}

}  // namespace

Signal BrakeSqueal1(Random& random) { return Squeal(random, 2400.0, 2250.0, 1.6, 23.0, 0.35); }

Signal BrakeSqueal2(Random& random) { return Squeal(random, 3300.0, 2950.0, 1.4, 31.0, 0.5); }

Signal Boost(Random& random) {
  // Whoosh: a noise band sweeping up and back down, over a rising low thrum.
  const double length = 1.4;
  Signal out = NoiseSweep(
      random, length, 1.2,
      [](double t) { return t < 0.9 ? Glide(t, 250.0, 3500.0, 0.9) : Glide(t - 0.9, 3500.0, 1800.0, 0.5); },
      [length](double t) { return Gate(t, 0.25, length, 0.6); });
  Oscillator thrum;
  Biquad soften(Biquad::Shape::LowPass, 400.0, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    out[i] += 0.35f * Gate(t, 0.1, length, 0.8) * soften.Process(thrum.Saw(Glide(t, 55.0, 110.0, 1.0)));
  }
  return out;
}

Signal Jump(Random& random) {
  // A rising whoop, sung: a buzzing source through two moving formants ("ee" opening
  // to "aa") while the pitch climbs and wavers at the top.
  const double length = 0.95;
  const std::size_t n = Samples(length);
  Oscillator voice;
  Biquad f1(Biquad::Shape::BandPass, 300.0, 5.0), f2(Biquad::Shape::BandPass, 2300.0, 8.0),
      f3(Biquad::Shape::BandPass, 2900.0, 10.0);
  OnePole breathTone(3000.0);
  Signal out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = Seconds(i);
    const double rise = t < 0.55 ? Glide(t, 260.0, 620.0, 0.55) : Glide(t - 0.55, 620.0, 540.0, 0.4);
    const double vibrato = t > 0.3 ? 1.0 + 0.02 * std::sin(kTwoPi * 5.5 * (t - 0.3)) : 1.0;
    const double open = std::min(1.0, t / 0.5);
    if (i % 32 == 0) {
      f1.Tune(300.0 + 500.0 * open, 5.0);
      f2.Tune(2300.0 - 1100.0 * open, 8.0);
    }
    const float source = voice.Saw(rise * vibrato) + 0.15f * breathTone.Process(random.Bipolar());
    const double v = f1.Process(source) + 0.6 * f2.Process(source) + 0.3 * f3.Process(source);
    out[i] = static_cast<float>(Gate(t, 0.06, length, 0.18) * v);
  }
  return out;
}

Signal Landing(Random& random) {
  // The suspension bottoming out: a thump, the spring, then loose parts rattling.
  const double length = 0.7;
  Signal out = Thump(90.0, 40.0, 0.12, 0.09, length);
  Biquad body(Biquad::Shape::LowPass, 300.0, 0.7);
  Oscillator spring;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    out[i] += 0.6f * static_cast<float>(std::exp(-t / 0.06)) * body.Process(random.Bipolar());
    out[i] +=
        0.25f * static_cast<float>(std::exp(-t / 0.25)) * spring.Sine(140.0 * (1.0 + 0.1 * std::sin(kTwoPi * 9.0 * t)));
  }
  for (int k = 0; k < 12; ++k) {
    const double at = random.Between(0.02f, 0.35f);
    const float level = static_cast<float>(0.5 * std::exp(-at / 0.15));
    AddAt(out, Click(random, random.Between(2000.0f, 5000.0f), 0.004, 4.0), Samples(at), level * 3.0f);
  }
  out.resize(Samples(length));
  return out;
}

Signal RisingAir(Random& random) {
  // Air rushing past as the vehicle climbs: a swelling band of noise with a thin
  // whistle riding above it.
  const double length = 1.6;
  Signal out = NoiseSweep(
      random, length, 0.9, [](double t) { return Glide(t, 300.0, 1500.0, 1.4); },
      [length](double t) { return std::pow(std::min(1.0, t / 1.0), 1.5) * Gate(t, 0.0, length, 0.25); });
  Signal whistle = NoiseSweep(
      random, length, 12.0, [](double t) { return Glide(t, 2000.0, 4000.0, 1.4); },
      [length](double t) { return 0.8 * std::min(1.0, t / 1.2) * Gate(t, 0.0, length, 0.25); });
  AddAt(out, whistle, 0, 1.0f);
  return out;
}

Signal Impact(Random& random) {
  // A heavy thud, a burst of crunch, metal ringing and a little debris.
  const double length = 0.9;
  Signal out = Thump(75.0, 35.0, 0.2, 0.15, length);
  Biquad crunch(Biquad::Shape::LowPass, 2500.0, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] += 0.8f * static_cast<float>(std::exp(-Seconds(i) / 0.05)) * crunch.Process(random.Bipolar());
  }
  for (int k = 0; k < 8; ++k) {
    const double hz = random.Between(420.0f, 3100.0f);
    const double decay = random.Between(0.1f, 0.4f);
    Oscillator partial(random.Uniform());
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] += 0.06f * static_cast<float>(std::exp(-Seconds(i) / decay)) * partial.Sine(hz);
    }
  }
  for (int k = 0; k < 6; ++k) {
    const double at = random.Between(0.05f, 0.4f);
    AddAt(out, Click(random, random.Between(800.0f, 3000.0f), 0.006, 3.0), Samples(at), 1.2f);
  }
  out.resize(Samples(length));
  return out;
}

Signal Splash(Random& random) {
  // Riding into water: the slap of the bow wave, a sheet of spray thrown up that
  // falls back as a hiss, and drops landing for most of a second after.
  const double length = 1.3;
  Signal out = Thump(110.0, 50.0, 0.1, 0.07, length);
  Scale(out, 0.5f);
  Biquad slap(Biquad::Shape::LowPass, 900.0, 0.8);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] += 0.9f * static_cast<float>(std::exp(-Seconds(i) / 0.05)) * slap.Process(random.Bipolar());
  }
  Signal spray = NoiseSweep(
      random, length, 0.7, [](double t) { return Glide(t, 4500.0, 1400.0, 0.9); },
      [](double t) { return std::min(1.0, t / 0.03) * std::exp(-t / 0.32); });
  AddAt(out, spray, 0, 1.1f);
  for (int k = 0; k < 70; ++k) {
    const double at = 0.03 + 0.9 * std::pow(random.Uniform(), 1.6);
    const float level = static_cast<float>(0.35 * std::exp(-at / 0.45)) * random.Between(0.3f, 1.0f);
    AddAt(out, Bubble(random.Between(700.0f, 2600.0f), random.Between(0.006f, 0.018f)), Samples(at), level);
  }
  out.resize(Samples(length));
  return out;
}

Signal WaterWash(Random& random) {
  // Water churned by wheels, for as long as they turn in it: a rushing band with a
  // rumble under it, surging four times a loop as the tyres throw it, and bubbles
  // bursting throughout. Every part repeats with the loop's 3 s.
  const std::size_t n = Samples(3.0);
  Biquad rushBand(Biquad::Shape::BandPass, 650.0, 0.6);
  Signal rush = FilterPeriodic(PeriodicNoise(n, random), rushBand);
  Biquad rumbleBand(Biquad::Shape::LowPass, 180.0, 0.7);
  Signal rumble = FilterPeriodic(PeriodicNoise(n, random), rumbleBand);
  Biquad hissBand(Biquad::Shape::BandPass, 3200.0, 0.9);
  Signal hiss = FilterPeriodic(PeriodicNoise(n, random), hissBand);
  const double p1 = kTwoPi * random.Uniform(), p2 = kTwoPi * random.Uniform();
  Signal out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(n);
    const double surge = 1.0 + 0.35 * std::sin(kTwoPi * 4.0 * x + p1) + 0.15 * std::sin(kTwoPi * 7.0 * x + p2);
    out[i] = static_cast<float>(surge * (rush[i] + 0.5 * hiss[i]) + 1.3 * rumble[i]);
  }
  for (int k = 0; k < 140; ++k) {
    const std::size_t at = static_cast<std::size_t>(random.Uniform() * static_cast<float>(n));
    AddWrapped(out, Bubble(random.Between(400.0f, 1800.0f), random.Between(0.008f, 0.025f)), at,
               random.Between(0.05f, 0.25f));
  }
  return out;
}

}  // namespace tr::clips
