// A long soak: the autopilot rides course 1 over and over for 30 simulated minutes
// (restarting after each win, back through the menu after a loss) and the game's
// memory must stay flat once the first rides are done.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <map>
#include <thread>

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

}  // namespace
}  // namespace tr::test
