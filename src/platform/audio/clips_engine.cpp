// Engine layers and the two ride loops (wind/tyre noise, slow gravel rolling).
//
// An engine layer is the firing tone of the engine: harmonics of the firing frequency,
// half-order partials from uneven firing, a cycle-to-cycle level jitter for roughness,
// exhaust hiss that pulses with each firing and, off throttle, the odd overrun pop.
// Every partial makes a whole number of cycles over the loop and every random pattern
// is indexed by firing cycle, so the loop repeats exactly.
//
// The car sound plays the high accelerating layer at a quarter of the pitch of the
// other layers, so that layer is made at four times their firing frequency: at any revs
// all four layers then sound at the same engine speed.

#include <array>
#include <cmath>
#include <vector>

#include "platform/audio/clip_generators.h"

namespace tr::clips {

using namespace synth;

namespace {

struct EngineRecipe {
  int firingHz = 60;
  int loopSeconds = 2;
  int harmonics = 32;
  double rolloff = 1.0;      // partial level falls as 1 / h^rolloff
  double formantHz = 600.0;  // a resonance of the exhaust
  double formantWidthHz = 300.0;
  double formantGain = 1.5;
  double halfOrder = 0.3;  // level of the partials between the harmonics
  double roughness = 0.2;  // cycle-to-cycle level variation
  double hiss = 0.2;
  double hissCutoffHz = 2500.0;
  double popChance = 0.0;  // overrun pops per firing cycle
};

Signal RenderEngine(const EngineRecipe& r, Random& random) {
  const std::size_t n = Samples(r.loopSeconds);
  const int cycles = r.firingHz * r.loopSeconds;
  const double loop = static_cast<double>(r.loopSeconds);

  // Slow periodic wander of the firing rate, a few tenths of a hertz.
  std::array<double, 3> wobbleDepth{}, wobblePhase{};
  for (std::size_t j = 0; j < wobbleDepth.size(); ++j) {
    wobbleDepth[j] = random.Between(0.15f, 0.45f) / static_cast<double>(j + 1);
    wobblePhase[j] = kTwoPi * random.Uniform();
  }

  // Partials on half the firing frequency: even ones are the harmonics, odd ones the
  // half orders. Each gets a level and a phase (as cosine and sine weights).
  const int partials = 2 * r.harmonics;
  std::vector<double> sinWeight(partials + 1, 0.0), cosWeight(partials + 1, 0.0);
  for (int m = 1; m <= partials; ++m) {
    const double h = m / 2.0;
    const double hz = h * r.firingHz;
    double level = 1.0 / std::pow(h, r.rolloff);
    const double f = (hz - r.formantHz) / r.formantWidthHz;
    level *= 1.0 + r.formantGain * std::exp(-f * f);
    if (m % 2 == 1) level *= r.halfOrder;
    level *= 0.75 + 0.5 * random.Uniform();
    const double phase = kTwoPi * random.Uniform();
    sinWeight[m] = level * std::cos(phase);
    cosWeight[m] = level * std::sin(phase);
  }

  std::vector<float> cycleLevel(cycles), popLevel(cycles);
  for (int c = 0; c < cycles; ++c) {
    cycleLevel[c] = 1.0f + static_cast<float>(r.roughness) * random.Bipolar();
    popLevel[c] = random.Uniform() < r.popChance ? random.Between(0.5f, 1.0f) : 0.0f;
  }

  Signal noise = PeriodicNoise(n, random);
  Biquad hissFilter(Biquad::Shape::LowPass, r.hissCutoffHz, 0.7);
  Signal hiss = FilterPeriodic(noise, hissFilter);
  Signal popNoise = PeriodicNoise(n, random);
  Biquad popFilter(Biquad::Shape::BandPass, 900.0, 0.8);
  popNoise = FilterPeriodic(popNoise, popFilter);

  const double cycleSeconds = 1.0 / r.firingHz;
  Signal out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double phi = kTwoPi * r.firingHz * t;
    for (std::size_t j = 0; j < wobbleDepth.size(); ++j)
      phi += wobbleDepth[j] * std::sin(kTwoPi * static_cast<double>(j + 1) * t / loop + wobblePhase[j]);

    // sin(m·psi) and cos(m·psi) by recurrence, psi = phi / 2.
    const double psi = 0.5 * phi;
    const double s1 = std::sin(psi), c1 = std::cos(psi);
    double sPrev = 0.0, cPrev = 1.0, s = s1, c = c1;
    double tone = 0.0;
    for (int m = 1; m <= partials; ++m) {
      tone += sinWeight[m] * s + cosWeight[m] * c;
      const double sNext = 2.0 * c1 * s - sPrev;
      const double cNext = 2.0 * c1 * c - cPrev;
      sPrev = s;
      cPrev = c;
      s = sNext;
      c = cNext;
    }

    const double cyclePos = phi / kTwoPi;
    const double whole = std::floor(cyclePos);
    const double frac = cyclePos - whole;
    const int idx = static_cast<int>(((static_cast<long long>(whole) % cycles) + cycles) % cycles);
    const int next = (idx + 1) % cycles;
    const double blend = 0.5 - 0.5 * std::cos(kPi * frac);
    const double level = cycleLevel[idx] + (cycleLevel[next] - cycleLevel[idx]) * blend;

    const double pulse = std::pow(0.5 + 0.5 * std::cos(kTwoPi * frac), 4.0);
    const double pop = popLevel[idx] * std::exp(-frac * cycleSeconds / 0.004);
    out[i] = static_cast<float>(level * (tone + r.hiss * 6.0 * pulse * hiss[i]) + 2.5 * pop * popNoise[i]);
  }
  return out;
}

}  // namespace

Signal EngineLowAccel(Random& random) {
  EngineRecipe r;
  r.firingHz = 60;
  r.harmonics = 40;
  r.rolloff = 0.85;
  r.formantHz = 700.0;
  r.formantWidthHz = 350.0;
  r.formantGain = 2.0;
  r.halfOrder = 0.25;
  r.roughness = 0.25;
  r.hiss = 0.25;
  r.hissCutoffHz = 3000.0;
  return RenderEngine(r, random);
}

Signal EngineLowDecel(Random& random) {
  EngineRecipe r;
  r.firingHz = 60;
  r.harmonics = 24;
  r.rolloff = 1.5;
  r.formantHz = 350.0;
  r.formantWidthHz = 200.0;
  r.formantGain = 1.0;
  r.halfOrder = 0.45;
  r.roughness = 0.4;
  r.hiss = 0.12;
  r.hissCutoffHz = 1200.0;
  r.popChance = 0.05;
  return RenderEngine(r, random);
}

Signal EngineHighAccel(Random& random) {
  EngineRecipe r;
  r.firingHz = 240;
  r.harmonics = 28;
  r.rolloff = 1.0;
  r.formantHz = 1400.0;
  r.formantWidthHz = 600.0;
  r.formantGain = 2.5;
  r.halfOrder = 0.2;
  r.roughness = 0.15;
  r.hiss = 0.3;
  r.hissCutoffHz = 6000.0;
  return RenderEngine(r, random);
}

Signal EngineHighDecel(Random& random) {
  EngineRecipe r;
  r.firingHz = 60;
  r.harmonics = 32;
  r.rolloff = 1.3;
  r.formantHz = 500.0;
  r.formantWidthHz = 250.0;
  r.formantGain = 1.2;
  r.halfOrder = 0.4;
  r.roughness = 0.35;
  r.hiss = 0.15;
  r.hissCutoffHz = 1800.0;
  r.popChance = 0.1;
  return RenderEngine(r, random);
}

Signal RideNoise(Random& random) {
  // Wind over the rider plus tyre roar, with slow gusts; 4 s so the gusts do not pump.
  const std::size_t n = Samples(4.0);
  Signal w = PeriodicNoise(n, random);
  Biquad windBand(Biquad::Shape::BandPass, 700.0, 0.5);
  Signal wind = FilterPeriodic(w, windBand);
  Signal t = PeriodicNoise(n, random);
  Biquad roarBand(Biquad::Shape::LowPass, 280.0, 0.8);
  Signal roar = FilterPeriodic(t, roarBand);
  Signal h = PeriodicNoise(n, random);
  Biquad humBand(Biquad::Shape::BandPass, 170.0, 4.0);
  Signal hum = FilterPeriodic(h, humBand);

  const double g1 = kTwoPi * random.Uniform(), g2 = kTwoPi * random.Uniform();
  Signal out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(n);
    const double gust = 1.0 + 0.3 * std::sin(kTwoPi * x + g1) + 0.15 * std::sin(kTwoPi * 3.0 * x + g2);
    out[i] = static_cast<float>(gust * wind[i] + 1.2 * roar[i] + 1.5 * hum[i]);
  }
  return out;
}

Signal Rolling(Random& random) {
  // Gravel under slow tyres: many short stone clicks over a low rumble.
  const std::size_t n = Samples(3.0);
  Signal out(n, 0.0f);
  const int grains = 260;
  for (int g = 0; g < grains; ++g) {
    const std::size_t at = static_cast<std::size_t>(random.Uniform() * static_cast<float>(n));
    const double hz = random.Between(1200.0f, 4500.0f);
    const double decay = random.Between(0.0015f, 0.006f);
    const float level = std::pow(random.Uniform(), 2.0f) * 0.9f + 0.1f;
    Biquad ring(Biquad::Shape::BandPass, hz, random.Between(2.0f, 6.0f));
    Signal grain(Samples(decay * 6.0));
    for (std::size_t i = 0; i < grain.size(); ++i) {
      const double tt = static_cast<double>(i) / kSampleRate;
      grain[i] = ring.Process(random.Bipolar() * static_cast<float>(std::exp(-tt / decay)));
    }
    AddWrapped(out, grain, at, level * 4.0f);
  }
  Signal r = PeriodicNoise(n, random);
  Biquad rumbleBand(Biquad::Shape::LowPass, 160.0, 0.7);
  Signal rumble = FilterPeriodic(r, rumbleBand);
  Signal c = PeriodicNoise(n, random);
  Biquad crackleBand(Biquad::Shape::HighPass, 2500.0, 0.7);
  Signal crackle = FilterPeriodic(c, crackleBand);
  for (std::size_t i = 0; i < n; ++i) out[i] += 1.5f * rumble[i] + 0.08f * crackle[i];
  return out;
}

}  // namespace tr::clips
