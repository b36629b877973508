// Pickups, menus and the cabinet: chimes, jingles, clicks, the cash register, the
// refusal buzz and the game-over tune.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "platform/audio/clip_generators.h"

namespace tr::clips {

using namespace synth;

namespace {

double Seconds(std::size_t i) { return static_cast<double>(i) / kSampleRate; }

// An arcade note: a narrow pulse with a sine body, softened, sharp attack.
Signal ChipNote(double hz, double length, double decay, double width = 0.25) {
  Oscillator pulse, body;
  Biquad soften(Biquad::Shape::LowPass, 7000.0, 0.7);
  Signal out(Samples(length));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double env = AttackDecay(t, 0.002, decay) * Gate(t, 0.0, length, 0.01);
    out[i] = static_cast<float>(env) * soften.Process(0.5f * pulse.Pulse(hz, width) + 0.6f * body.Sine(hz));
  }
  return out;
}

// A struck bell: partials at the given ratios, each with its own decay.
Signal Bell(double hz, double length, std::initializer_list<std::pair<double, double>> partials) {
  Signal out(Samples(length), 0.0f);
  double weight = 1.0;
  for (auto [ratio, decay] : partials) {
    Oscillator osc;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = Seconds(i);
      out[i] += static_cast<float>(weight * AttackDecay(t, 0.001, decay)) * osc.Sine(hz * ratio);
    }
    weight *= 0.6;
  }
  return out;
}

Signal Click(Random& random, double hz, double decay, double q) {
  Biquad ring(Biquad::Shape::BandPass, hz, q);
  Signal out(Samples(decay * 6.0));
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = ring.Process(random.Bipolar() * static_cast<float>(std::exp(-Seconds(i) / decay)));
  }
  return out;
}

}  // namespace

Signal Coin(Random&) {
  // The classic pickup: a short B5 then a ringing E6.
  Signal out = ChipNote(MidiToHz(83), 0.075, 0.2);
  AddAt(out, ChipNote(MidiToHz(88), 0.475, 0.18), Samples(0.075));
  return out;
}

Signal CanPickup(Random& random) {
  // The can opening (a hiss), its fizz crackling away, and a two-note chime.
  const double length = 0.9;
  Signal out(Samples(length), 0.0f);
  Biquad hissBand(Biquad::Shape::HighPass, 1500.0, 0.7);
  for (std::size_t i = 0; i < Samples(0.14); ++i) {
    const double t = Seconds(i);
    out[i] += static_cast<float>(Gate(t, 0.005, 0.14, 0.08)) * 0.7f * hissBand.Process(random.Bipolar());
  }
  for (int k = 0; k < 320; ++k) {
    const double at = 0.02 + 0.6 * std::pow(random.Uniform(), 1.8);  // denser early
    const float level = static_cast<float>(std::exp(-at / 0.25));
    AddAt(out, Click(random, random.Between(4000.0f, 9000.0f), 0.0008, 3.0), Samples(at), 1.4f * level);
  }
  AddAt(out, Bell(MidiToHz(91), 0.45, {{1.0, 0.12}, {2.0, 0.06}}), Samples(0.12), 0.45f);
  AddAt(out, Bell(MidiToHz(96), 0.55, {{1.0, 0.18}, {2.0, 0.08}}), Samples(0.2), 0.45f);
  out.resize(Samples(length));
  return out;
}

Signal InsertCoin(Random&) {
  // An attract-mode prompt: a quick rising arpeggio that lands on a held top note,
  // with a faint echo.
  const std::pair<int, double> tune[] = {{72, 0.1}, {76, 0.1}, {79, 0.1}, {84, 0.1}, {79, 0.1}, {84, 0.1}, {88, 0.5}};
  Signal out;
  double at = 0.0;
  for (auto [note, length] : tune) {
    AddAt(out, ChipNote(MidiToHz(note), length, length > 0.2 ? 0.35 : 0.12), Samples(at));
    at += length;
  }
  Signal dry = out;
  AddAt(out, dry, Samples(0.12), 0.3f);
  return out;
}

Signal CoinAccepted(Random&) {
  // A fast rising run and a bright ding.
  Signal out;
  const int run[] = {79, 84, 88, 91};
  double at = 0.0;
  for (int note : run) {
    AddAt(out, ChipNote(MidiToHz(note), 0.05, 0.05, 0.5), Samples(at));
    at += 0.05;
  }
  AddAt(out, ChipNote(MidiToHz(96), 0.3, 0.12, 0.5), Samples(at));
  AddAt(out, Bell(MidiToHz(96), 0.3, {{1.0, 0.12}, {2.0, 0.05}}), Samples(at), 0.5f);
  return out;
}

Signal Selection(Random& random) {
  // A switch click and a short falling blip.
  const double length = 0.09;
  Signal out(Samples(length), 0.0f);
  Oscillator blip;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    out[i] = static_cast<float>(AttackDecay(t, 0.001, 0.02)) * 0.6f * blip.Pulse(Glide(t, 1300.0, 1100.0, 0.05));
  }
  AddAt(out, Click(random, 3000.0, 0.0008, 1.5), 0, 1.5f);
  out.resize(Samples(length));
  return out;
}

Signal Purchase(Random& random) {
  // A cash register: the ratchet of the keys, the drawer's thunk and the bell.
  const double length = 1.3;
  Signal out(Samples(length), 0.0f);
  for (int k = 0; k < 5; ++k) {
    const double at = 0.03 * k;
    AddAt(out, Click(random, 1800.0, 0.005, 3.0), Samples(at), 1.2f);
    AddAt(out, Click(random, 3500.0, 0.003, 4.0), Samples(at + 0.004), 0.8f);
  }
  Oscillator thunk;
  for (std::size_t i = Samples(0.18); i < Samples(0.3); ++i) {
    const double t = Seconds(i) - 0.18;
    out[i] += static_cast<float>(std::exp(-t / 0.03)) * (0.5f * thunk.Sine(120.0) + 0.2f * random.Bipolar());
  }
  AddAt(out, Bell(MidiToHz(93), length - 0.22, {{1.0, 0.5}, {2.0, 0.35}, {2.76, 0.25}, {4.07, 0.15}, {5.4, 0.1}}),
        Samples(0.22), 0.6f);
  out.resize(Samples(length));
  return out;
}

Signal Refusal(Random&) {
  // Two short, low, dissonant buzzes: "uh-uh".
  const double length = 0.55;
  Signal out(Samples(length), 0.0f);
  Oscillator a, b;
  Biquad soften(Biquad::Shape::LowPass, 1200.0, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double env = Gate(t, 0.005, 0.2, 0.02) + Gate(t - 0.28, 0.005, 0.22, 0.04);
    out[i] = static_cast<float>(env) * soften.Process(0.5f * a.Saw(110.0) + 0.5f * b.Saw(116.5));
  }
  return out;
}

Signal GameOver(Random&) {
  // "Wah, wah, wah, waaah": four falling notes, each with a filter that opens and closes,
  // the last one long and wavering.
  const std::pair<int, double> tune[] = {{67, 0.42}, {66, 0.42}, {65, 0.42}, {64, 1.1}};
  Signal out;
  double at = 0.0;
  for (auto [note, length] : tune) {
    const double hz = MidiToHz(note);
    const bool last = length > 1.0;
    Oscillator square, saw;
    Biquad wah(Biquad::Shape::LowPass, 500.0, 4.0);
    Signal part(Samples(length));
    for (std::size_t i = 0; i < part.size(); ++i) {
      const double t = Seconds(i);
      const double open = std::sin(kPi * std::min(1.0, t / (last ? 0.6 : 0.38)));
      if (i % 32 == 0) wah.Tune(500.0 + 1700.0 * open, 4.0);
      const double vibrato = last && t > 0.3 ? 1.0 + 0.012 * std::sin(kTwoPi * 5.0 * (t - 0.3)) : 1.0;
      const float v = 0.5f * square.Pulse(hz * vibrato, 0.5) + 0.5f * saw.Saw(hz * vibrato);
      part[i] = static_cast<float>(Gate(t, 0.02, length, last ? 0.5 : 0.06)) * wah.Process(v);
    }
    AddAt(out, part, Samples(at));
    at += length;
  }
  return out;
}

}  // namespace tr::clips
