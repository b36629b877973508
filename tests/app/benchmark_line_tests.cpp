// The figures a headless --benchmark run prints, and the frame-time summary behind them.
// No timing goals here: only that the line is whole and its numbers agree with each other.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/frame_times.h"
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
                          "load_seconds", "frame_ms_median", "frame_ms_p99"})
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
  EXPECT_NEAR(b["ratio"].get<double>(), 2.0 / b["wall_seconds"].get<double>(), 1e-6);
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

}  // namespace
}  // namespace tr::test
