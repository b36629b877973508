// The game in a window on a virtual X display: a script's dumps, a set number of frames
// and the benchmark line with the keys the benchmark tools read.

#include <gtest/gtest.h>

#include <cstdlib>

#include "run_game.h"

namespace tr {
namespace {

// Runs the built game as a separate process in a real window under xvfb-run, with its output sent
// to files that are read back and parsed. Each test builds one shell command, requires it to exit
// with 0, and then examines the JSON lines. Two tests look at the benchmark line, which comes last
// in the output, and one sends key and pad events from a script and checks what the game stored.
// All of them skip when xvfb-run is not installed.
TEST(WindowRun, ScriptFramesAndBenchmarkLine) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not on PATH (scripts/install-deps installs xvfb)";
  test::TempFolder dir;
  // Frames count from 0, so in a run of 30 the dump at frame 29 falls on the very last one and the
  // dump at 40 is never reached.
  const auto script = dir.Write("ride.scenario", "0 dump scene\n29 dump text TimerText\n40 dump scene\n");
  const auto out = dir / "out";
  // The null driver lets OpenAL Soft run without a sound card, and `-a` has xvfb-run pick a free
  // display number so that runs side by side do not collide. The single quotes keep paths with
  // spaces whole.
  const std::string cmd = "ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 1280x720x24' '" + std::string(TRAILRIDER_BIN) +
                          "' --scene 1 --size 640x360 --frames 30 --benchmark --script '" + script.string() +
                          "' --data-dir '" + (dir / "data").string() + "' >'" + out.string() + "' 2>'" +
                          (dir / "err").string() + "' </dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << test::ReadFile(dir / "err");

  test::GameRun run;
  // The process was not started through RunGame, so its output is put into a GameRun by hand to
  // reuse the dump parsing.
  run.out = test::ReadFile(out);
  const auto scenes = run.dumps("scene");
  ASSERT_EQ(scenes.size(), 1u) << run.out;  // frame 40 is past the run's end
  EXPECT_EQ(scenes[0]["name"], "course1");
  ASSERT_EQ(run.dumps("text").size(), 1u);
  EXPECT_EQ(run.dumps("text")[0]["frame"], 29);

  const auto lines = run.dumps();
  ASSERT_FALSE(lines.empty());
  const auto& b = lines.back();
  EXPECT_EQ(b["benchmark"], "window");
  EXPECT_EQ(b["frames"], 30);
  EXPECT_EQ(b["width"], 640);
  EXPECT_EQ(b["height"], 360);
  for (const char* key : {"simulated_seconds", "wall_seconds", "ratio", "peak_memory_kib", "frame_ms_median",
                          "frame_ms_p99", "draw_calls"}) {
    // Asserted rather than expected: `b` is const, and indexing a const JSON object with a key it
    // lacks is undefined behaviour.
    ASSERT_TRUE(b.contains(key)) << key;
    EXPECT_GT(b[key].get<double>(), 0.0) << key;
  }
  EXPECT_LE(b["frame_ms_median"].get<double>(), b["frame_ms_p99"].get<double>());
  EXPECT_FALSE(b.contains("interface_ms_median")) << "the interface is timed only when asked";
}

TEST(WindowRun, TheInterfacesShareIsTimedWhenAsked) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not on PATH (scripts/install-deps installs xvfb)";
  test::TempFolder dir;
  const auto out = dir / "out";
  // The environment variable is what asks for the interface timings; the first test leaves it out
  // and checks that the keys are absent.
  const std::string cmd = "TRAILRIDER_TIME_INTERFACE=1 ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 1280x720x24' '" +
                          std::string(TRAILRIDER_BIN) + "' --scene 0 --size 640x360 --frames 20 --benchmark --data-dir '" +
                          (dir / "data").string() + "' >'" + out.string() + "' 2>'" + (dir / "err").string() +
                          "' </dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << test::ReadFile(dir / "err");
  test::GameRun run;
  run.out = test::ReadFile(out);
  const auto lines = run.dumps();
  ASSERT_FALSE(lines.empty()) << run.out;
  const auto& b = lines.back();
  for (const char* key : {"interface_ms_median", "interface_ms_p99", "interface_draw_ms_median"}) {
    ASSERT_TRUE(b.contains(key)) << key;
    EXPECT_GT(b[key].get<double>(), 0.0) << key;
  }
  // The drawing is part of the interface's share, and the share part of the frame.
  EXPECT_LE(b["interface_draw_ms_median"].get<double>(), b["interface_ms_median"].get<double>());
  EXPECT_LE(b["interface_ms_median"].get<double>(), b["interface_ms_p99"].get<double>());
  EXPECT_LT(b["interface_ms_median"].get<double>(), b["frame_ms_median"].get<double>());
}

TEST(WindowRun, KeysOnTheWinPanelReachNothingUnderIt) {
  // The same synthetic key events as a player's, in a real window: Escape and the pad's
  // Start on the win panel must not pause (and then continue, paying the win again).
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not on PATH (scripts/install-deps installs xvfb)";
  test::TempFolder dir;
  // Switching off all three checkpoints at frame 10 wins the course, which leaves 90 frames, or
  // 1.5 s, for the win panel to come up before the first key at frame 100.
  std::string script = "10 activate checkpoint1 0\n10 activate checkpoint2 0\n10 activate checkpoint3 0\n";
  // Six presses, ten frames apart. Multiples of 20 (100, 120, 140) send Escape and the others
  // (110, 130, 150) send the pad's Start; each is held for two frames before its release.
  for (int f = 100; f < 160; f += 10) {
    script += std::to_string(f) + (f % 20 ? " pad down start\n" : " keyboard down Escape\n");
    script += std::to_string(f + 2) + (f % 20 ? " pad up start\n" : " keyboard up Escape\n");
  }
  script += "200 dump prefs\n200 dump object pausePanel\n";
  const auto file = dir.Write("win.scenario", script);
  const auto out = dir / "out";
  // The fixed frame time ties the script's frame numbers to game time however slowly the window
  // draws. 201 frames are needed for the dumps at frame 200 to run.
  const std::string cmd = "ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 1280x720x24' '" + std::string(TRAILRIDER_BIN) +
                          "' --scene 1 --size 640x360 --frames 201 --frame-dt 0.0166666667 --script '" + file.string() +
                          "' --data-dir '" + (dir / "data").string() + "' >'" + out.string() + "' 2>'" +
                          (dir / "err").string() + "' </dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << test::ReadFile(dir / "err");
  test::GameRun run;
  run.out = test::ReadFile(out);
  ASSERT_EQ(run.dumps("prefs").size(), 1u) << run.out;
  // The data folder starts out empty, so the stored coins come from this run alone, and a second
  // payment would show up in the total.
  EXPECT_EQ(run.dumps("prefs")[0]["prefs"]["Coins"]["value"], 150) << "the win paid once";
  EXPECT_FALSE(run.dumps("object").at(0)["active"]) << "no pause panel under the win panel";
}

}  // namespace
}  // namespace tr
