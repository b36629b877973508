// The figures a headless --benchmark run prints, and the summaries behind them.
// No timing goals here: only that the line is whole and its numbers agree with each other.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/frame_times.h"
#include "app/headless_figures.h"
#include "run_game.h"

namespace tr::test {
namespace {

TEST(BenchmarkLine, HeadlessRideEndsWithOneJsonLineOfConsistentFigures) {
  TempFolder data;
  GameRun run = RunGame({"--headless", "--flow", FixturePath("vehicle/list.json").string(), "--data-dir",
                         data.path().string(), "--frames", "120", "--autopilot", "--benchmark"});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  std::istringstream lines(run.out);
  std::string line, last;
  while (std::getline(lines, line))
    if (!line.empty()) last = line;
  nlohmann::json b = nlohmann::json::parse(last, nullptr, /*allow_exceptions=*/false);
  ASSERT_FALSE(b.is_discarded()) << "not JSON: " << last;

  for (const char* key : {"benchmark", "frames", "simulated_seconds", "wall_seconds", "ratio", "peak_memory_kib",
                          "load_seconds", "build_seconds", "frame_ms_median", "frame_ms_p99"})
    EXPECT_TRUE(b.contains(key)) << key;
  EXPECT_EQ(b["benchmark"], "headless");
  EXPECT_EQ(b["frames"], 120);
  EXPECT_NEAR(b["simulated_seconds"].get<double>(), 2.0, 1e-9);
  EXPECT_GT(b["peak_memory_kib"].get<long>(), 0);

  const double wallMs = 1000.0 * b["wall_seconds"].get<double>();
  const double median = b["frame_ms_median"].get<double>();
  const double p99 = b["frame_ms_p99"].get<double>();
  EXPECT_GT(median, 0.0);
  EXPECT_GE(p99, median);
  // Every frame lies inside the measured wall time, and half of them are at least the median.
  EXPECT_LE(p99, wallMs);
  EXPECT_LE(median * 60.0, wallMs);
  // The first frame builds the scene: its time is the build's, and the ratio is the ride's.
  const double build = b["build_seconds"].get<double>();
  EXPECT_GT(build, 0.0);
  EXPECT_LE(build * 1000.0, wallMs);
  EXPECT_NEAR(b["ratio"].get<double>(), (2.0 - 1.0 / 60.0) / (b["wall_seconds"].get<double>() - build), 1e-6);
  // The vehicle rides from the first frame on: every frame after the build is a riding one.
  EXPECT_EQ(b.value("riding_frames", 0), 119);
  EXPECT_DOUBLE_EQ(b.value("riding_ms_median", 0.0), median);
  EXPECT_FALSE(b.contains("riding_ms_median_first_ride")) << "no ride has ended";
}

TEST(HeadlessFigures, MinutesAndRidesOfRidingFramesAreSummedUpApart) {
  // Ten-second frames: six to a minute. The build, then two rides with a light panel
  // frame after each, then a third ride the run cuts short.
  struct Frame {
    double ms;
    bool riding;
  };
  const std::vector<Frame> frames{
      {90, false},                                                       // the build
      {10, true},  {12, true},  {14, true},  {1, false},  {1, false},   // minute 1: ride 1, its panel
      {20, true},  {20, true},  {22, true},  {2, false},  {30, true},   // then minute 2: ride 2, ...
      {31, true},  {32, true},                                          // ... and ride 3, cut short
  };
  HeadlessFigures figures(10.0);
  for (std::size_t i = 0; i < frames.size(); ++i)
    figures.Add(static_cast<long long>(i), frames[i].ms / 1000.0, frames[i].riding);
  nlohmann::json b;
  figures.AddTo(b);
  EXPECT_DOUBLE_EQ(b["build_seconds"].get<double>(), 0.090);
  // The panel's light frames pull a minute's median down; the riding frames' stays.
  EXPECT_DOUBLE_EQ(b["frame_ms_median_first_minute"].get<double>(), 10.0);  // 10 12 14 1 1
  EXPECT_DOUBLE_EQ(b["riding_ms_median_first_minute"].get<double>(), 12.0);  // 10 12 14
  EXPECT_DOUBLE_EQ(b["frame_ms_median_second_minute"].get<double>(), 21.0);  // 20 20 22 2 30 31
  EXPECT_DOUBLE_EQ(b["riding_ms_median_second_minute"].get<double>(), 22.0);  // 20 20 22 30 31
  EXPECT_DOUBLE_EQ(b["riding_ms_median_last_minute"].get<double>(), 22.0);
  EXPECT_EQ(b["riding_frames"], 9);
  EXPECT_EQ(b["rides_ended"], 2);
  EXPECT_DOUBLE_EQ(b["riding_ms_median_first_ride"].get<double>(), 12.0);
  EXPECT_DOUBLE_EQ(b["riding_ms_median_last_ride"].get<double>(), 20.0) << "the last ride that ended";
}

TEST(FrameTimes, MedianAndNearestRankPercentile) {
  struct Case {
    std::vector<double> seconds;
    double median, p99, p50;
  };
  const Case cases[] = {
      {{}, 0.0, 0.0, 0.0},
      {{0.004}, 4.0, 4.0, 4.0},
      {{0.003, 0.001}, 2.0, 3.0, 1.0},
      {{0.005, 0.001, 0.002}, 2.0, 5.0, 2.0},
  };
  for (const Case& c : cases) {
    FrameTimes t;
    for (double s : c.seconds) t.Add(s);
    SCOPED_TRACE(c.seconds.size());
    EXPECT_DOUBLE_EQ(t.MedianMs(), c.median);
    EXPECT_DOUBLE_EQ(t.PercentileMs(99), c.p99);
    EXPECT_DOUBLE_EQ(t.PercentileMs(50), c.p50);
  }

  // One slow frame in a hundred sets the 99th percentile no higher than the common ones;
  // two set it to the slow value.
  FrameTimes hitches;
  for (int i = 0; i < 99; ++i) hitches.Add(0.001);
  hitches.Add(0.050);
  EXPECT_DOUBLE_EQ(hitches.PercentileMs(99), 1.0);
  EXPECT_DOUBLE_EQ(hitches.PercentileMs(100), 50.0);
  hitches.Add(0.050);
  EXPECT_DOUBLE_EQ(hitches.PercentileMs(99), 50.0);
}

TEST(FrameTimes, ALongRunIsSummedUpInBucketsHalfAPercentWide) {
  // Two hours of frames between 1 and 3 ms, and a hitch of 40 ms in every fifty: past the
  // exact values the figures stay within the bucket width of the exact ones.
  FrameTimes t;
  std::vector<double> all;
  constexpr int kFrames = 432000;
  for (int i = 0; i < kFrames; ++i) {
    const double s = i % 50 == 7 ? 0.040 : 0.001 + 0.002 * static_cast<double>((i * 7919LL) % kFrames) / kFrames;
    t.Add(s);
    all.push_back(s);
  }
  EXPECT_EQ(t.count(), static_cast<std::size_t>(kFrames));
  for (double p : {10.0, 50.0, 99.0, 100.0}) {
    const double exact = 1000.0 * Percentile(all, p);
    EXPECT_NEAR(t.PercentileMs(p), exact, exact * 0.005) << p;
  }
  EXPECT_NEAR(t.MedianMs(), 1000.0 * Median(all), 1000.0 * Median(all) * 0.005);
  EXPECT_NEAR(t.PercentileMs(99), 40.0, 0.2) << "two frames in a hundred are hitches";

  // Cleared, it is exact again.
  t.Clear();
  t.Add(0.003);
  t.Add(0.001);
  EXPECT_DOUBLE_EQ(t.MedianMs(), 2.0);
}

}  // namespace
}  // namespace tr::test
