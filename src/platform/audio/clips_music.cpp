// The two music loops: a relaxed one for the menus and a driving one for the ride.
//
// Each note and drum hit is rendered on its own and added into the loop buffer at its
// beat, wrapping past the end, so the tails of the last bar ring into the first and the
// loop has no seam.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/audio/clip_generators.h"

namespace tr::clips {

using namespace synth;

namespace {

double Seconds(std::size_t i) { return static_cast<double>(i) / kSampleRate; }

Signal Kick(Random& random) {
  Oscillator body;
  Signal out(Samples(0.4));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const float click = t < 0.002 ? 0.5f * random.Bipolar() : 0.0f;
    out[i] = static_cast<float>(std::exp(-t / 0.16)) * body.Sine(Glide(t, 150.0, 48.0, 0.08)) + click;
  }
  return out;
}

Signal Snare(Random& random) {
  Oscillator tone;
  Biquad rattle(Biquad::Shape::BandPass, 1800.0, 0.8);
  Signal out(Samples(0.3));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    out[i] = static_cast<float>(std::exp(-t / 0.1)) * 1.6f * rattle.Process(random.Bipolar()) +
             static_cast<float>(std::exp(-t / 0.04)) * 0.5f * tone.Sine(190.0);
  }
  return out;
}

Signal Cymbal(Random& random, double decay) {
  Biquad sizzle(Biquad::Shape::HighPass, 6500.0, 0.7);
  Signal out(Samples(decay * 5.0));
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(AttackDecay(Seconds(i), 0.001, decay)) * sizzle.Process(random.Bipolar());
  }
  return out;
}

Signal Bass(double note, double length, double brightness) {
  const double hz = MidiToHz(note);
  Oscillator saw, sub;
  Biquad tone(Biquad::Shape::LowPass, 300.0, 1.1);
  Signal out(Samples(length + 0.05));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    if (i % 32 == 0) tone.Tune(250.0 + brightness * std::exp(-t / 0.12), 1.1);
    const float v = 0.6f * saw.Saw(hz) + 0.7f * sub.Sine(hz);
    out[i] = Gate(t, 0.004, length + 0.05, 0.06) * tone.Process(v);
  }
  return out;
}

Signal Pad(double note, double length) {
  const double hz = MidiToHz(note);
  Oscillator a, b;
  Biquad soften(Biquad::Shape::LowPass, 1600.0, 0.7);
  const double release = 0.4;
  Signal out(Samples(length + release));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const float v = 0.5f * a.Saw(hz * 1.003) + 0.5f * b.Saw(hz * 0.997);
    out[i] = Gate(t, 0.25, length + release, release) * soften.Process(v);
  }
  return out;
}

Signal Pluck(double note, double length, double width) {
  const double hz = MidiToHz(note);
  Oscillator osc;
  Biquad tone(Biquad::Shape::LowPass, 3000.0, 0.8);
  Signal out(Samples(length + 0.2));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    if (i % 32 == 0) tone.Tune(600.0 + 3500.0 * std::exp(-t / 0.08), 0.8);
    out[i] = AttackDecay(t, 0.002, 0.22) * Gate(t, 0.0, length + 0.2, 0.2) * tone.Process(osc.Pulse(hz, width));
  }
  return out;
}

Signal Lead(double note, double length) {
  const double hz = MidiToHz(note);
  Oscillator saw, pulse;
  Biquad tone(Biquad::Shape::LowPass, 2800.0, 0.9);
  Signal out(Samples(length + 0.08));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double vibrato = t > 0.15 ? 1.0 + 0.005 * std::sin(kTwoPi * 5.5 * (t - 0.15)) : 1.0;
    const float v = 0.5f * saw.Saw(hz * vibrato) + 0.4f * pulse.Pulse(hz * vibrato, 0.3);
    out[i] = Gate(t, 0.01, length + 0.08, 0.08) * tone.Process(v);
  }
  return out;
}

// A loop of whole beats; events land at beat positions and wrap around the end.
class Loop {
 public:
  Loop(double bpm, int beats) : secondsPerBeat_(60.0 / bpm), buffer_(Samples(beats * secondsPerBeat_), 0.0f) {}
  double beats(double n) const { return n * secondsPerBeat_; }
  void Add(double beat, const Signal& sound, float gain) {
    AddWrapped(buffer_, sound, Samples(beat * secondsPerBeat_), gain);
  }
  Signal Take() { return std::move(buffer_); }

 private:
  double secondsPerBeat_;
  Signal buffer_;
};

using Chord = std::array<int, 4>;

}  // namespace

Signal MusicMenu(Random& random) {
  // 96 bpm, four bars: Cmaj7, Am7, Fmaj7, G6 — soft pad, warm bass, a plucked arpeggio
  // and brushed drums. Ten seconds.
  const std::array<Chord, 4> chords{{{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 64}}};
  const std::array<int, 4> roots{36, 33, 29, 31};
  Loop loop(96.0, 16);
  const Signal kick = Kick(random), snare = Snare(random), hat = Cymbal(random, 0.03);
  for (int bar = 0; bar < 4; ++bar) {
    const double b0 = 4.0 * bar;
    const Chord& chord = chords[bar];
    for (int note : chord) loop.Add(b0, Pad(note, loop.beats(4.0)), 0.1f);
    const int root = roots[bar];
    loop.Add(b0 + 0.0, Bass(root, loop.beats(1.4), 900.0), 0.5f);
    loop.Add(b0 + 1.5, Bass(root + 7, loop.beats(0.45), 900.0), 0.4f);
    loop.Add(b0 + 2.0, Bass(root, loop.beats(1.4), 900.0), 0.5f);
    loop.Add(b0 + 3.5, Bass(root + 12, loop.beats(0.45), 900.0), 0.4f);
    const std::array<int, 8> arp{0, 1, 2, 3, 2, 1, 0, 2};
    for (int step = 0; step < 8; ++step) {
      loop.Add(b0 + 0.5 * step, Pluck(chord[arp[step]] + 12, loop.beats(0.45), 0.35), 0.16f);
    }
    loop.Add(b0 + 0.0, kick, 0.55f);
    loop.Add(b0 + 2.0, kick, 0.5f);
    loop.Add(b0 + 1.0, snare, 0.18f);
    loop.Add(b0 + 3.0, snare, 0.18f);
    for (int step = 0; step < 8; ++step) loop.Add(b0 + 0.5 * step, hat, step % 2 ? 0.12f : 0.07f);
  }
  return loop.Take();
}

Signal MusicRide(Random& random) {
  // 140 bpm, eight bars: Am, F, C, G twice — driving eighth-note bass, a rock beat,
  // chord stabs, and a pentatonic lead over the second half. About 13.7 seconds.
  const std::array<Chord, 4> chords{{{57, 60, 64, 69}, {53, 57, 60, 65}, {48, 52, 55, 60}, {55, 59, 62, 67}}};
  const std::array<int, 4> roots{33, 29, 36, 31};
  struct LeadNote {
    double beat;
    int note;
    double length;
  };
  const LeadNote lead[] = {
      {0.0, 69, 1.0},  {1.0, 72, 0.5},  {1.5, 74, 0.5},  {2.0, 76, 1.5},  {3.5, 74, 0.5},   // Am
      {4.0, 72, 1.0},  {5.0, 69, 1.0},  {6.0, 72, 0.5},  {6.5, 74, 1.5},                    // F
      {8.0, 76, 1.0},  {9.0, 79, 0.5},  {9.5, 76, 0.5},  {10.0, 72, 1.5}, {11.5, 74, 0.5},  // C
      {12.0, 74, 1.0}, {13.0, 71, 1.0}, {14.0, 67, 1.0}, {15.0, 69, 1.0},                   // G
  };
  Loop loop(140.0, 32);
  const Signal kick = Kick(random), snare = Snare(random), hat = Cymbal(random, 0.03), openHat = Cymbal(random, 0.12),
               crash = Cymbal(random, 0.6);
  for (int bar = 0; bar < 8; ++bar) {
    const double b0 = 4.0 * bar;
    const Chord& chord = chords[bar % 4];
    for (int note : chord) loop.Add(b0, Pad(note, loop.beats(4.0)), 0.06f);
    for (int step = 1; step < 8; step += 2) {
      for (int k = 0; k < 3; ++k) loop.Add(b0 + 0.5 * step, Pluck(chord[k] + 12, loop.beats(0.3), 0.5), 0.08f);
    }
    const std::array<int, 8> bassLine{0, 0, 12, 0, 0, 0, 12, 7};
    for (int step = 0; step < 8; ++step) {
      loop.Add(b0 + 0.5 * step, Bass(roots[bar % 4] + bassLine[step], loop.beats(0.42), 1400.0), 0.4f);
    }
    loop.Add(b0 + 0.0, kick, 0.6f);
    loop.Add(b0 + 2.0, kick, 0.55f);
    loop.Add(b0 + 2.5, kick, 0.45f);
    loop.Add(b0 + 1.0, snare, 0.32f);
    loop.Add(b0 + 3.0, snare, 0.32f);
    for (int step = 0; step < 8; ++step) {
      if (step == 7)
        loop.Add(b0 + 3.5, openHat, 0.1f);
      else
        loop.Add(b0 + 0.5 * step, hat, step % 2 ? 0.1f : 0.14f);
    }
    if (bar % 4 == 0) loop.Add(b0, crash, 0.12f);
  }
  for (const LeadNote& n : lead) loop.Add(16.0 + n.beat, Lead(n.note, loop.beats(n.length * 0.95)), 0.12f);
  return loop.Take();
}

}  // namespace tr::clips
