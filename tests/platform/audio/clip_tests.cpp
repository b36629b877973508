// The synthesised clips: all there, of sensible length and level, seamless where they
// loop, and with the character their names promise.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/audio/clip_library.h"
#include "platform/audio/wav_file.h"
#include "signal_analysis.h"
#include "wav_reader.h"

namespace tr {
namespace {

using testing::ToFloat;

struct ExpectedClip {
  const char* name;
  double minSeconds;
  double maxSeconds;
};

// Every clip a scene may name. Loops last long enough not to be heard repeating, music
// over a minute, cues are short.
constexpr ExpectedClip kExpected[] = {
    {"engine-low-accel", 1.0, 4.0},
    {"engine-low-decel", 1.0, 4.0},
    {"engine-high-accel", 1.0, 4.0},
    {"engine-high-decel", 1.0, 4.0},
    {"noise", 2.0, 8.0},
    {"rolling", 2.0, 8.0},
    {"brake-squeal-1", 0.5, 3.0},
    {"brake-squeal-2", 0.5, 3.0},
    {"boost", 0.5, 2.5},
    {"jump", 0.4, 2.0},
    {"landing", 0.2, 1.5},
    {"rising-air", 0.5, 3.0},
    {"impact", 0.2, 1.5},
    {"splash", 0.5, 2.0},
    {"water-wash", 2.0, 8.0},
    {"coin", 0.2, 1.0},
    {"can-pickup", 0.3, 1.5},
    {"insert-coin", 0.5, 3.0},
    {"coin-accepted", 0.2, 1.5},
    {"selection", 0.03, 0.3},
    {"purchase", 0.4, 2.0},
    {"refusal", 0.2, 1.5},
    {"game-over", 1.0, 4.0},
    {"music-menu", 60.0, 100.0},
    {"music-ride", 60.0, 100.0},
    {"music-meadow", 60.0, 100.0},
    {"music-valley", 60.0, 100.0},
    {"music-mountain", 60.0, 100.0},
    {"music-village", 60.0, 100.0},
    {"music-city", 60.0, 100.0},
    {"music-attract", 60.0, 100.0},
};

// Synthesised once for the whole suite.
class ClipLibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { shared_ = std::make_unique<ClipLibrary>(); }
  static void TearDownTestSuite() { shared_.reset(); }
  static ClipLibrary& library() { return *shared_; }

 private:
  static inline std::unique_ptr<ClipLibrary> shared_;
};

TEST_F(ClipLibraryTest, CatalogueNamesExactlyTheGameClips) {
  std::set<std::string> expected, listed;
  for (const ExpectedClip& e : kExpected) expected.insert(e.name);
  for (const ClipInfo& info : ClipLibrary::Catalogue()) listed.insert(std::string(info.name));
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(ClipLibrary::Catalogue().size(), listed.size()) << "a name is listed twice";
  EXPECT_FALSE(ClipLibrary::Knows("engine"));
  EXPECT_EQ(library().Find("no-such-clip"), nullptr);
  EXPECT_THROW(library().Get("no-such-clip"), UnknownClip);
}

TEST_F(ClipLibraryTest, EveryClipIsAudibleUnclippedAndOfItsLength) {
  for (const ExpectedClip& e : kExpected) {
    SCOPED_TRACE(e.name);
    const AudioClip& clip = library().Get(e.name);
    EXPECT_EQ(clip.name, e.name);
    EXPECT_TRUE(clip.sampleRate == 44100 || clip.sampleRate == 22050);
    EXPECT_GE(clip.lengthSeconds(), e.minSeconds);
    EXPECT_LE(clip.lengthSeconds(), e.maxSeconds);
    const std::vector<float> s = ToFloat(clip.samples);
    EXPECT_GT(testing::Rms(s), 0.02) << "too quiet";
    EXPECT_LT(testing::ClippedFraction(clip.samples), 0.001) << "clips";
  }
}

TEST_F(ClipLibraryTest, LoopsJoinWithoutASeamAndCuesStartAndEndQuietly) {
  for (const ClipInfo& info : ClipLibrary::Catalogue()) {
    SCOPED_TRACE(std::string(info.name));
    const AudioClip& clip = library().Get(info.name);
    const std::vector<float> s = ToFloat(clip.samples);
    ASSERT_GT(s.size(), 100u);
    EXPECT_EQ(clip.loops, info.kind != ClipKind::OneShot);
    if (clip.loops) {
      // The jump from the last sample back to the first is no bigger than the ordinary
      // steps inside the clip.
      const double seam = std::fabs(s.back() - s.front());
      EXPECT_LE(seam, testing::StepPercentile(s, 0.99)) << "seam " << seam;
      if (info.kind == ClipKind::Music) continue;  // music may well start on a downbeat
      // A steady texture has the same level on both sides of the seam.
      const std::size_t w = clip.sampleRate / 20;
      const double head = testing::Rms(s, 0, w), tail = testing::Rms(s, s.size() - w, s.size());
      EXPECT_LT(std::fabs(std::log((head + 1e-4) / (tail + 1e-4))), std::log(3.0)) << head << " vs " << tail;
    } else {
      EXPECT_LT(std::fabs(s.front()), 0.01f);
      EXPECT_LT(std::fabs(s.back()), 0.01f);
    }
  }
}

TEST_F(ClipLibraryTest, ClipsAreCachedAndTheSameEveryRun) {
  const AudioClip* first = library().Find("coin");
  EXPECT_EQ(library().Find("coin"), first);
  ClipLibrary other;
  EXPECT_EQ(other.Get("coin").samples, first->samples);
}

TEST_F(ClipLibraryTest, ClipsSoundLikeTheirNames) {
  // The strongest frequency of a stretch of each clip: a tone's pitch, or where a
  // sweep has got to.
  struct PitchCase {
    const char* clip;
    double from, to;  // seconds
    double loHz, hiHz;
  };
  const PitchCase pitches[] = {
      {"engine-low-accel", 0.0, 2.0, 25.0, 130.0},  // firing around 60 Hz
      {"engine-low-decel", 0.0, 2.0, 25.0, 130.0},
      {"engine-high-accel", 0.0, 2.0, 100.0, 500.0},  // four times that: it plays at 1/4 pitch
      {"coin", 0.1, 0.4, 1200.0, 1400.0},             // the second, higher note
      {"coin", 0.0, 0.07, 900.0, 1100.0},             // the first
      {"brake-squeal-1", 0.2, 1.2, 2000.0, 2600.0},
      {"brake-squeal-2", 0.2, 1.0, 2800.0, 3400.0},
      {"refusal", 0.0, 0.2, 90.0, 250.0},
      {"jump", 0.0, 0.15, 200.0, 350.0},  // starts low ...
      {"jump", 0.5, 0.8, 500.0, 700.0},   // ... and whoops up
      {"game-over", 0.0, 0.4, 380.0, 400.0},
      {"game-over", 1.4, 2.2, 320.0, 340.0},  // a semitone a note, down to E4
  };
  for (const PitchCase& c : pitches) {
    SCOPED_TRACE(std::string(c.clip) + " at " + std::to_string(c.from) + " s");
    const AudioClip& clip = library().Get(c.clip);
    const std::vector<float> s = ToFloat(clip.samples);
    const auto at = [&](double t) { return static_cast<std::size_t>(t * clip.sampleRate); };
    const double hz = testing::DominantHz(s, clip.sampleRate, at(c.from), at(c.to), 20.0, 8000.0);
    EXPECT_GE(hz, c.loHz);
    EXPECT_LE(hz, c.hiHz);
  }

  // Under load the engine is brighter than on the overrun.
  const auto centroid = [&](const char* name) {
    const AudioClip& clip = library().Get(name);
    return testing::SpectralCentroidHz(ToFloat(clip.samples), clip.sampleRate, 0, clip.samples.size(), 8000.0);
  };
  EXPECT_GT(centroid("engine-low-accel"), 1.3 * centroid("engine-low-decel"));
  EXPECT_GT(centroid("engine-high-accel"), 1.3 * centroid("engine-high-decel"));

  // Riding into water is a burst that dies away; the wash behind it holds its level.
  const auto level = [&](const char* name, double from, double to) {
    const AudioClip& clip = library().Get(name);
    return testing::Rms(ToFloat(clip.samples), static_cast<std::size_t>(from * clip.sampleRate),
                        static_cast<std::size_t>(to * clip.sampleRate));
  };
  EXPECT_GT(level("splash", 0.0, 0.3), 4.0 * level("splash", 0.8, 1.1));
  for (double at = 0.5; at < 3.0; at += 0.5) {
    SCOPED_TRACE("water-wash at " + std::to_string(at) + " s");
    const double ratio = level("water-wash", at - 0.5, at) / level("water-wash", at, at + 0.5);
    EXPECT_GT(ratio, 0.6);
    EXPECT_LT(ratio, 1.0 / 0.6);
  }
}

TEST(WavFileTest, WritesAMonoPcmFileThatReadsBack) {
  ClipLibrary library;
  const AudioClip& clip = library.Get("selection");
  const auto dir = std::filesystem::temp_directory_path() / ("trailrider-audio-wav-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "selection.wav";
  WriteWav(clip, file);
  const testing::WavData back = testing::ReadWav(file);
  ASSERT_EQ(back.error, "");
  EXPECT_EQ(back.channels, 1);
  EXPECT_EQ(back.sampleRate, clip.sampleRate);
  EXPECT_EQ(back.samples, clip.samples);
  std::filesystem::remove_all(dir);

  const auto nowhere = dir / "missing-folder" / "x.wav";
  try {
    WriteWav(clip, nowhere);
    ADD_FAILURE() << "writing into a missing folder succeeded";
  } catch (const AudioFileError& e) {
    EXPECT_NE(std::string(e.what()).find(nowhere.string()), std::string::npos) << e.what();
  }
}

// The music: no theme comes round again within a minute (its loudness from moment to
// moment never matches itself shifted by less than 60 s), and each has sections: a quiet
// stretch (the intro) and a full one (the chorus) clearly apart in level.
TEST_F(ClipLibraryTest, MusicRunsOverAMinuteBeforeItRepeatsAndHasSections) {
  for (const ClipInfo& info : ClipLibrary::Catalogue()) {
    if (info.kind != ClipKind::Music) continue;
    SCOPED_TRACE(std::string(info.name));
    const AudioClip& clip = library().Get(info.name);
    // A silent device keeps the music's time from its length alone, known before it is made.
    EXPECT_FLOAT_EQ(ClipLibrary().LengthSeconds(info.name), clip.lengthSeconds());
    const std::vector<float> s = ToFloat(clip.samples);
    const std::size_t frame = static_cast<std::size_t>(clip.sampleRate) / 20;  // 50 ms
    std::vector<double> level;
    for (std::size_t i = 0; i + frame <= s.size(); i += frame) level.push_back(testing::Rms(s, i, i + frame));
    const std::size_t n = level.size();
    double mean = 0;
    for (double v : level) mean += v;
    mean /= static_cast<double>(n);
    double closest = 1e9;
    std::size_t closestLag = 0;
    for (std::size_t lag = 20; lag < std::min<std::size_t>(n, 1200); ++lag) {  // 1 s to 60 s
      double diff = 0;
      for (std::size_t i = 0; i < n; ++i) diff += std::fabs(level[i] - level[(i + lag) % n]);
      diff /= static_cast<double>(n) * mean;
      if (diff < closest) {
        closest = diff;
        closestLag = lag;
      }
    }
    // A loop shorter than a minute matches itself exactly (0); music that moves on stays
    // a few per cent off even a beat or a bar later.
    EXPECT_GT(closest, 0.03) << "repeats after " << static_cast<double>(closestLag) * 0.05 << " s";
    // Five-second stretches: the quietest and the loudest.
    double quiet = 1e9, loud = 0;
    for (std::size_t i = 0; i + 100 <= n; i += 20) {
      double sum = 0;
      for (std::size_t k = i; k < i + 100; ++k) sum += level[k];
      quiet = std::min(quiet, sum);
      loud = std::max(loud, sum);
    }
    EXPECT_GT(loud, 1.4 * quiet) << "one level from start to end: no sections";
  }
}

}  // namespace
}  // namespace tr
