// Long soaks. The autopilot rides course 1 over and over for 30 simulated minutes
// (restarting after each win, back through the menu after a loss) and the game's
// memory must stay flat once the first rides are done. And 30 minutes in each state
// where game time stands still while the frames go on (the win panel, a pause during
// the checkpoint notice): nothing may pile up there, neither waiting sequences nor
// memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "game_process.h"
#include "run_game.h"

#if defined(__SANITIZE_ADDRESS__)
#define TRAILRIDER_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRAILRIDER_TEST_UNDER_ASAN 1
#endif
#endif

namespace tr::test {
namespace {

constexpr int kMinutes = 30;
constexpr int kFramesPerMinute = 3600;  // the default 1/60 s frame

struct Sample {
  long rss = -1;
  long hwm = -1;
};

TEST(Soak, ThirtyMinutesOfRidesKeepMemoryFlat) {
  TempFolder folder;
  std::string script = "1 set Autopilot/Autopilot rideAgain 1\n";
  for (int m = 1; m < kMinutes; ++m) script += std::to_string(m * kFramesPerMinute) + " dump scene\n";
  script += std::to_string(kMinutes * kFramesPerMinute - 1) + " dump prefs\n";
  const auto scriptFile = folder.Write("soak.scenario", script);

  GameProcess game({"--headless", "--autopilot", "--benchmark", "--seconds", std::to_string(kMinutes * 60),
                    "--data-dir", (folder / "data").string(), "--script", scriptFile.string()},
                   "", folder / "err");

  // Polled besides the minute marks, for the highest resident size seen.
  std::atomic<long> highestRss{0};
  std::atomic<bool> done{false};
  std::thread poller([&] {
    while (!done) {
      highestRss = std::max(highestRss.load(), ProcStatusKiB(game.pid(), "VmRSS"));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });

  std::map<int, Sample> byMinute;  // read the moment the minute's mark arrives
  nlohmann::json benchmark, prefs;
  int courseMarks = 0;
  while (auto line = game.ReadLine()) {
    if (line->empty() || (*line)[0] != '{') continue;
    const auto d = nlohmann::json::parse(*line);
    if (d.value("dump", "") == "scene") {
      Sample& s = byMinute[static_cast<int>(d["frame"].get<long long>() / kFramesPerMinute)];
      s.rss = ProcStatusKiB(game.pid(), "VmRSS");
      s.hwm = ProcStatusKiB(game.pid(), "VmHWM");
      if (d["index"] == 1) ++courseMarks;
    } else if (d.value("dump", "") == "prefs") {
      prefs = d["prefs"];
      byMinute[kMinutes] = {ProcStatusKiB(game.pid(), "VmRSS"), ProcStatusKiB(game.pid(), "VmHWM")};
    } else if (d.contains("benchmark")) {
      benchmark = d;
    }
  }
  const int status = game.Wait();
  done = true;
  poller.join();
  ASSERT_EQ(status, 0) << ReadFile(folder / "err");
  ASSERT_EQ(byMinute.size(), static_cast<std::size_t>(kMinutes)) << "a mark for every minute";

  const Sample early = byMinute.at(5), late = byMinute.at(kMinutes);
  std::cout << "memory (KiB): minute 1 RSS " << byMinute.at(1).rss << " HWM " << byMinute.at(1).hwm
            << "; minute 5 RSS " << early.rss << " HWM " << early.hwm << "; minute " << kMinutes << " RSS "
            << late.rss << " HWM " << late.hwm << "; highest RSS polled " << highestRss << "; benchmark peak "
            << benchmark.value("peak_memory_kib", -1L) << "; wall " << benchmark.value("wall_seconds", 0.0)
            << " s; coins earned " << prefs["Coinpoints"].value("value", 0) << "\n";

  // The rider kept riding: most marks fall in the course, and rides were won.
  EXPECT_GE(courseMarks, kMinutes / 2);
  EXPECT_GE(prefs["Coinpoints"].value("value", 0), 20 * 150) << prefs.dump();

#ifndef TRAILRIDER_TEST_UNDER_ASAN
  // After the first rides the working set is built: 25 more minutes add almost nothing.
  // (An address-sanitizer build holds freed memory back on purpose, so it is not measured.)
  const long margin = std::max(1024L, early.rss / 20);
  EXPECT_LE(late.rss, early.rss + margin) << "resident memory grew from minute 5 to minute " << kMinutes;
  EXPECT_LE(late.hwm, early.hwm + margin) << "peak memory grew after minute 5";
#endif
}

struct FrozenCase {
  const char* name;
  const char* script;  // brings course 1 into the frozen state within its first seconds
};

class FrozenSoak : public ::testing::TestWithParam<FrozenCase> {};

TEST_P(FrozenSoak, ThirtyMinutesStandingStillPileUpNothing) {
  TempFolder folder;
  std::string script = GetParam().script;
  for (int m = 1; m <= kMinutes; ++m) script += std::to_string(m * kFramesPerMinute - 1) + " dump scene\n";
  const auto scriptFile = folder.Write("frozen.scenario", script);
  // No --benchmark: its list of frame times would grow with the run and hide the game's own memory.
  GameProcess game({"--headless", "--scene", "1", "--frames", std::to_string(kMinutes * kFramesPerMinute), "--data-dir",
                    (folder / "data").string(), "--script", scriptFile.string()},
                   "", folder / "err");

  struct Mark {
    long rss = -1;
    long long sequences = -1;
    double frameMs = 0;  // the minute's mean frame, for the log: timings are for benchmarks
  };
  std::vector<Mark> marks;
  auto last = std::chrono::steady_clock::now();
  while (auto line = game.ReadLine()) {
    if (line->empty() || (*line)[0] != '{') continue;
    const auto d = nlohmann::json::parse(*line);
    if (d.value("dump", "") == "scene") {
      const auto now = std::chrono::steady_clock::now();
      const double ms = std::chrono::duration<double, std::milli>(now - last).count() / kFramesPerMinute;
      last = now;
      marks.push_back({ProcStatusKiB(game.pid(), "VmRSS"), d.value("sequences", -1LL), ms});
      EXPECT_EQ(d.value("index", -1), 1) << "still in the course at frame " << d["frame"];
    }
  }
  ASSERT_EQ(game.Wait(), 0) << ReadFile(folder / "err");
  ASSERT_EQ(marks.size(), static_cast<std::size_t>(kMinutes)) << "a mark for every minute";

  const Mark &first = marks.front(), &early = marks.at(4), &late = marks.back();
  std::cout << GetParam().name << ": sequences alive " << first.sequences << " at minute 1, " << late.sequences
            << " at minute " << kMinutes << "; mean frame " << first.frameMs << " ms in minute 1, "
            << marks.at(1).frameMs << " ms in minute 2, " << late.frameMs << " ms in minute " << kMinutes
            << "; RSS (KiB) minute 5 " << early.rss << ", minute " << kMinutes << " " << late.rss << "\n";

  // The work of a frame is what is alive: the same handful of waits from the first
  // minute to the last.
  ASSERT_GE(first.sequences, 0) << "the scene dump counts the sequences";
  for (std::size_t m = 1; m < marks.size(); ++m)
    EXPECT_EQ(marks[m].sequences, first.sequences) << "sequences alive at minute " << m + 1;

#ifndef TRAILRIDER_TEST_UNDER_ASAN
  const long margin = std::max(1024L, early.rss / 20);
  EXPECT_LE(late.rss, early.rss + margin) << "resident memory grew from minute 5 to minute " << kMinutes;
#endif
}

INSTANTIATE_TEST_SUITE_P(States, FrozenSoak,
                         ::testing::Values(
                             // All checkpoints off: the first tick wins and freezes time; the notices of all
                             // three checkpoints have started and can never end.
                             FrozenCase{
                                 "OnTheWinPanel",
                                 "10 activate checkpoint1 0\n10 activate checkpoint2 0\n10 activate checkpoint3 0\n"},
                             // Checkpoint 1's one-second notice is up when the rider pauses.
                             FrozenCase{"PausedDuringTheCheckpointNotice",
                                        "10 activate checkpoint1 0\n40 press PauseButton\n41 release PauseButton\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tr::test
