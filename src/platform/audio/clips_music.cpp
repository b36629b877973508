// The music: a theme for the menus, one for the cabinet's attract screen and a ride
// theme for each course's mood. Each lasts over a minute before it repeats and is built
// of sections (an intro, verses, a chorus, a bridge) in a form such as IAABACBA.
//
// Each section's backing (pad, bass, plucked chords, drums) is rendered once and laid
// down wherever the form repeats it; the lead melody, the drum fills and the crashes are
// rendered for every occurrence, so no two passes of a section are the same. Notes are
// added at their beat, wrapping past the end, so the last bar rings into the first and
// the loop has no seam.

#include <algorithm>
#include <array>
#include <cmath>
#include <stop_token>
#include <string_view>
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

// ---------------------------------------------------------------------------------------
// Themes
// ---------------------------------------------------------------------------------------

enum class Groove { Brushed, Rock, FourOnTheFloor, Shuffle };

struct Section {
  std::array<int, 4> degrees;  // scale degree (0..6) of each bar's chord
  int energy;                  // 0 pad and plucks, 1 with bass and drums, 2 with the lead and crashes
};

struct ThemeScore {
  double bpm;
  int tonic;  // MIDI note of the key's root, in the bass register
  bool minor;
  std::array<Section, 4> sections;  // I, A, B, C
  std::string_view form;            // the order of the sections
  Groove groove;
  double pluckWidth;  // pulse width of the plucked chords: thinner is brighter
  float leadGain;
};

int ScaleNote(const ThemeScore& score, int degree) {
  static constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11}, kMinor{0, 2, 3, 5, 7, 8, 10};
  const auto& scale = score.minor ? kMinor : kMajor;
  const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  return score.tonic + 12 * octave + scale[static_cast<std::size_t>(degree - 7 * octave)];
}

Chord ChordOn(const ThemeScore& score, int degree) {
  return {ScaleNote(score, degree) + 24, ScaleNote(score, degree + 2) + 24, ScaleNote(score, degree + 4) + 24,
          ScaleNote(score, degree + 6) + 24};
}

int SectionIndex(char letter) {
  switch (letter) {
    case 'I': return 0;
    case 'A': return 1;
    case 'B': return 2;
    default: return 3;
  }
}

struct Kit {
  Signal kick, snare, hat, openHat, crash;
};

// The backing of one section, four bars from `origin` beats into `loop`.
void Backing(Loop& loop, double origin, const ThemeScore& score, const Section& section, const Kit& kit,
             const std::stop_token& stop) {
  for (int bar = 0; bar < 4; ++bar) {
    if (stop.stop_requested()) return;
    const double b0 = origin + 4.0 * bar;
    const int degree = section.degrees[static_cast<std::size_t>(bar)];
    const Chord chord = ChordOn(score, degree);
    const int root = ScaleNote(score, degree);
    for (int note : chord) loop.Add(b0, Pad(note, loop.beats(4.0)), section.energy == 0 ? 0.11f : 0.07f);
    // Plucked chord tones: an arpeggio when calm, off-beat stabs when driving.
    const std::array<int, 8> arp{0, 1, 2, 3, 2, 1, 0, 2};
    for (int step = 0; step < 8; ++step) {
      if (section.energy == 0 || score.groove == Groove::Brushed || score.groove == Groove::Shuffle) {
        const double swing = score.groove == Groove::Shuffle && step % 2 ? 0.16 : 0.0;
        loop.Add(b0 + 0.5 * step + swing,
                 Pluck(chord[arp[static_cast<std::size_t>(step)]] + 12, loop.beats(0.42), score.pluckWidth), 0.13f);
      } else if (step % 2 == 1) {
        for (int k = 0; k < 3; ++k)
          loop.Add(b0 + 0.5 * step, Pluck(chord[static_cast<std::size_t>(k)] + 12, loop.beats(0.3), score.pluckWidth),
                   0.07f);
      }
    }
    if (section.energy == 0) continue;
    // Bass and drums.
    switch (score.groove) {
      case Groove::Brushed:
        loop.Add(b0, Bass(root, loop.beats(1.4), 900.0), 0.5f);
        loop.Add(b0 + 1.5, Bass(root + 7, loop.beats(0.45), 900.0), 0.4f);
        loop.Add(b0 + 2.0, Bass(root, loop.beats(1.4), 900.0), 0.5f);
        loop.Add(b0 + 3.5, Bass(root + 12, loop.beats(0.45), 900.0), 0.4f);
        loop.Add(b0, kit.kick, 0.5f);
        loop.Add(b0 + 2.0, kit.kick, 0.45f);
        loop.Add(b0 + 1.0, kit.snare, 0.16f);
        loop.Add(b0 + 3.0, kit.snare, 0.16f);
        for (int step = 0; step < 8; ++step) loop.Add(b0 + 0.5 * step, kit.hat, step % 2 ? 0.11f : 0.06f);
        break;
      case Groove::Shuffle:
        for (int beat = 0; beat < 4; ++beat) {
          loop.Add(b0 + beat, Bass(root + (beat % 2 ? 7 : 0), loop.beats(0.6), 1000.0), 0.45f);
          loop.Add(b0 + beat + 0.66, Bass(root + (beat == 3 ? 9 : 4), loop.beats(0.3), 1000.0), 0.3f);
          loop.Add(b0 + beat, kit.hat, 0.1f);
          loop.Add(b0 + beat + 0.66, kit.hat, 0.07f);
        }
        loop.Add(b0, kit.kick, 0.55f);
        loop.Add(b0 + 2.0, kit.kick, 0.5f);
        loop.Add(b0 + 1.0, kit.snare, 0.25f);
        loop.Add(b0 + 3.0, kit.snare, 0.25f);
        break;
      case Groove::Rock: {
        const std::array<int, 8> line{0, 0, 12, 0, 0, 0, 12, 7};
        for (int step = 0; step < 8; ++step)
          loop.Add(b0 + 0.5 * step, Bass(root + line[static_cast<std::size_t>(step)], loop.beats(0.42), 1400.0), 0.4f);
        loop.Add(b0, kit.kick, 0.6f);
        loop.Add(b0 + 2.0, kit.kick, 0.55f);
        loop.Add(b0 + 2.5, kit.kick, 0.45f);
        loop.Add(b0 + 1.0, kit.snare, 0.32f);
        loop.Add(b0 + 3.0, kit.snare, 0.32f);
        for (int step = 0; step < 7; ++step) loop.Add(b0 + 0.5 * step, kit.hat, step % 2 ? 0.1f : 0.14f);
        loop.Add(b0 + 3.5, kit.openHat, 0.1f);
        break;
      }
      case Groove::FourOnTheFloor: {
        const std::array<double, 6> hits{0.0, 0.75, 1.5, 2.0, 2.75, 3.5};
        for (std::size_t k = 0; k < hits.size(); ++k)
          loop.Add(b0 + hits[k], Bass(root + (k == 2 || k == 5 ? 12 : 0), loop.beats(0.3), 1800.0), 0.42f);
        for (int beat = 0; beat < 4; ++beat) {
          loop.Add(b0 + beat, kit.kick, 0.6f);
          loop.Add(b0 + beat + 0.5, kit.openHat, 0.08f);
        }
        for (int step = 0; step < 16; ++step) loop.Add(b0 + 0.25 * step, kit.hat, step % 4 == 2 ? 0.09f : 0.05f);
        loop.Add(b0 + 1.0, kit.snare, 0.28f);
        loop.Add(b0 + 3.0, kit.snare, 0.28f);
        break;
      }
    }
  }
}

// A lead melody over one occurrence of a section: chord tones on the strong beats,
// steps of the scale between, a rhythm picked bar by bar; `random` makes each pass its own.
void Melody(Loop& loop, double origin, const ThemeScore& score, const Section& section, Random& random) {
  static constexpr std::array<std::array<double, 4>, 4> kRhythms{
      {{1.0, 1.0, 1.0, 1.0}, {1.5, 0.5, 1.0, 1.0}, {0.5, 0.5, 1.0, 2.0}, {2.0, 1.0, 0.5, 0.5}}};
  int degree = section.degrees[0] + 7;
  for (int bar = 0; bar < 4; ++bar) {
    const auto& rhythm = kRhythms[static_cast<std::size_t>(random.Uniform() * 4.0f) % 4];
    const int chordRoot = section.degrees[static_cast<std::size_t>(bar)] + 7;
    double beat = 0.0;
    for (std::size_t k = 0; k < rhythm.size() && beat < 4.0; ++k) {
      if (k == 0) {
        // Land on a chord tone nearest the last note.
        const int options[] = {chordRoot, chordRoot + 2, chordRoot + 4, chordRoot - 3};
        int best = options[0];
        for (int o : options)
          if (std::abs(o - degree) < std::abs(best - degree)) best = o;
        degree = best;
      } else {
        degree += static_cast<int>(random.Uniform() * 5.0f) - 2;
        degree = std::clamp(degree, 4, 13);
      }
      const double length = std::min(rhythm[k], 4.0 - beat);
      if (!(bar == 3 && k == rhythm.size() - 1 && random.Uniform() < 0.5f))  // breathe now and then
        loop.Add(origin + 4.0 * bar + beat, Lead(ScaleNote(score, degree) + 24, loop.beats(length * 0.92)),
                 score.leadGain);
      beat += length;
    }
  }
}

// Empty once `stop` is asked for: a theme is worth abandoning part way.
Signal Theme(const ThemeScore& score, Random& random, const std::stop_token& stop) {
  const int sectionBeats = 16;
  const auto count = static_cast<int>(score.form.size());
  Loop song(score.bpm, sectionBeats * count);
  const Kit kit{Kick(random), Snare(random), Cymbal(random, 0.03), Cymbal(random, 0.12), Cymbal(random, 0.6)};
  // Each kind of section once, then copied wherever the form has it.
  std::array<Signal, 4> backing;
  std::array<bool, 4> used{};
  for (char letter : score.form) used[static_cast<std::size_t>(SectionIndex(letter))] = true;
  for (std::size_t s = 0; s < backing.size(); ++s) {
    if (stop.stop_requested()) return {};
    if (!used[s]) continue;
    // Rendered into a loop of two sections so the tails of its last bar have room.
    Loop one(score.bpm, sectionBeats * 2);
    Backing(one, 0.0, score, score.sections[s], kit, stop);
    backing[s] = one.Take();
  }
  Signal out = song.Take();
  const std::size_t sectionSamples = out.size() / static_cast<std::size_t>(count);
  Loop extras(score.bpm, sectionBeats * count);
  for (int i = 0; i < count; ++i) {
    if (stop.stop_requested()) return {};
    const char letter = score.form[static_cast<std::size_t>(i)];
    const Section& section = score.sections[static_cast<std::size_t>(SectionIndex(letter))];
    AddWrapped(out, backing[static_cast<std::size_t>(SectionIndex(letter))],
               sectionSamples * static_cast<std::size_t>(i));
    const double origin = static_cast<double>(sectionBeats * i);
    if (section.energy >= 1 && letter != 'I') Melody(extras, origin, score, section, random);
    if (section.energy >= 2) extras.Add(origin, kit.crash, 0.12f);
    // A fill into a change of section.
    const char next = score.form[static_cast<std::size_t>((i + 1) % count)];
    if (next != letter && section.energy >= 1)
      for (int k = 0; k < 4; ++k)
        extras.Add(origin + 15.0 + 0.25 * k, kit.snare, 0.12f + 0.05f * static_cast<float>(k));
  }
  const Signal more = extras.Take();
  for (std::size_t i = 0; i < out.size() && i < more.size(); ++i) out[i] += more[i];
  return out;
}

// The themes by clip name.
struct NamedTheme {
  std::string_view clip;
  ThemeScore score;
};

const std::array<NamedTheme, 8>& Themes() {
  static const std::array<NamedTheme, 8> kThemes{{
      // Relaxed: 96 bpm in C major, brushed drums, plucked arpeggios.
      {"music-menu",
       {96,
        36,
        false,
        {{{{{0, 5, 3, 4}}, 0}, {{{0, 5, 3, 4}}, 1}, {{{3, 4, 2, 5}}, 2}, {{{5, 3, 1, 4}}, 1}}},
        "IAABACAB",
        Groove::Brushed,
        0.35,
        0.08f}},
      // Driving rock in A minor: the ride theme scenes without a mood of their own play.
      {"music-ride",
       {140,
        33,
        true,
        {{{{{0, 5, 2, 6}}, 0}, {{{0, 5, 2, 6}}, 1}, {{{5, 2, 6, 0}}, 2}, {{{3, 4, 0, 4}}, 2}}},
        "IAABABCBAB",
        Groove::Rock,
        0.5,
        0.1f}},
      // Morning meadow: bright and light, 112 bpm in G major, brushed.
      {"music-meadow",
       {112,
        31,
        false,
        {{{{{0, 3, 4, 0}}, 0}, {{{0, 3, 4, 0}}, 1}, {{{3, 4, 5, 4}}, 2}, {{{5, 3, 0, 4}}, 1}}},
        "IAABABCBA",
        Groove::Brushed,
        0.25,
        0.1f}},
      // River valley: flowing, 104 bpm in D major, swung.
      {"music-valley",
       {104,
        38,
        false,
        {{{{{0, 4, 5, 3}}, 0}, {{{0, 4, 5, 3}}, 1}, {{{3, 0, 4, 5}}, 2}, {{{1, 4, 0, 4}}, 1}}},
        "IAABACBA",
        Groove::Shuffle,
        0.4,
        0.09f}},
      // Rocky climb: hard-driving, 136 bpm in E minor.
      {"music-mountain",
       {136,
        28,
        true,
        {{{{{0, 0, 5, 6}}, 0}, {{{0, 5, 6, 4}}, 1}, {{{5, 6, 0, 0}}, 2}, {{{3, 4, 5, 6}}, 2}}},
        "IAABABCBAB",
        Groove::Rock,
        0.55,
        0.11f}},
      // Evening village: folky and warm, 118 bpm in F major, swung.
      {"music-village",
       {118,
        29,
        false,
        {{{{{0, 4, 3, 4}}, 0}, {{{0, 4, 3, 4}}, 1}, {{{3, 0, 1, 4}}, 2}, {{{5, 2, 3, 4}}, 1}}},
        "IAABABCBA",
        Groove::Shuffle,
        0.3,
        0.1f}},
      // City: four on the floor, 124 bpm in A minor.
      {"music-city",
       {124,
        33,
        true,
        {{{{{0, 6, 5, 6}}, 0}, {{{0, 6, 5, 6}}, 1}, {{{5, 3, 0, 4}}, 2}, {{{3, 3, 4, 4}}, 2}}},
        "IAABABCBAB",
        Groove::FourOnTheFloor,
        0.45,
        0.1f}},
      // Cabinet attract screen: an arcade anthem, 132 bpm in C minor.
      {"music-attract",
       {132,
        36,
        true,
        {{{{{0, 5, 6, 4}}, 0}, {{{0, 5, 6, 4}}, 2}, {{{5, 6, 0, 0}}, 2}, {{{3, 4, 5, 4}}, 1}}},
        "IAABABCBAB",
        Groove::FourOnTheFloor,
        0.3,
        0.11f}},
  }};
  return kThemes;
}

const ThemeScore& ScoreFor(std::string_view clip) {
  for (const NamedTheme& t : Themes())
    if (t.clip == clip) return t.score;
  return Themes()[0].score;
}

}  // namespace

double MusicSeconds(std::string_view clip) {
  for (const NamedTheme& t : Themes())
    if (t.clip == clip) {
      // Exactly the length Theme() makes: whole sections of sixteen beats.
      const double beats = 16.0 * static_cast<double>(t.score.form.size());
      return static_cast<double>(Samples(beats * 60.0 / t.score.bpm)) / kSampleRate;
    }
  return 0.0;
}

Signal MusicTheme(std::string_view clip, Random& random, const std::stop_token& stop) {
  return Theme(ScoreFor(clip), random, stop);
}

Signal MusicMenu(Random& random) { return Theme(ScoreFor("music-menu"), random, {}); }
Signal MusicRide(Random& random) { return Theme(ScoreFor("music-ride"), random, {}); }
Signal MusicMeadow(Random& random) { return Theme(ScoreFor("music-meadow"), random, {}); }
Signal MusicValley(Random& random) { return Theme(ScoreFor("music-valley"), random, {}); }
Signal MusicMountain(Random& random) { return Theme(ScoreFor("music-mountain"), random, {}); }
Signal MusicVillage(Random& random) { return Theme(ScoreFor("music-village"), random, {}); }
Signal MusicCity(Random& random) { return Theme(ScoreFor("music-city"), random, {}); }
Signal MusicAttract(Random& random) { return Theme(ScoreFor("music-attract"), random, {}); }

}  // namespace tr::clips
