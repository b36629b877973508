// A rider with a keyboard and nothing else finishes the courses: the autopilot's key-only
// ride holds and releases the bound keys alone (steering, throttle, brake), 0.2 s after
// what it saw, through the same desktop mapping as a keyboard in a window. Each ride
// starts from a fresh data folder in the real main menu, so the stored settings are a
// new player's (tilt steering, no upgrades).

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>

#include "run_game.h"

namespace tr::test {
namespace {

constexpr long kLoad = 10;
constexpr long kMostFrames = 150 * 60;  // longer than any clock a course can reach

class KeyRider : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(KeyRider, FinishesTheCourseBeforeTheClockRunsOut) {
  const auto [course, vehicle] = GetParam();
  TempFolder data;
  std::ostringstream s;
  s << "1 set Autopilot/Autopilot keysOnly 1\n"
    << "5 pref int NumerPojazdu " << vehicle << "\n"
    << kLoad << " load " << course << "\n";
  for (long f = 60; f < kMostFrames; f += 60) s << f << " dump object youWin\n" << f << " dump object gameOver\n";
  auto script = data.Write("ride.scenario", s.str());
  GameRun run = RunGame({"--headless", "--autopilot", "--data-dir", (data / "data").string(), "--script",
                         script.string(), "--frames", std::to_string(kMostFrames)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  long won = -1;
  for (const auto& d : run.dumps("object")) {
    if (!d.value("active", false)) continue;
    ASSERT_NE(d["name"], "gameOver") << "out of time at frame " << d["frame"];
    if (won < 0) won = d["frame"].get<long>();
  }
  EXPECT_GT(won, 0) << "course " << course << " with vehicle " << vehicle << " not finished";
}

// The first steering the rider wants on course 1 reaches the vehicle no sooner than the
// reaction time (12 frames) later: it went through a key, not into the axis.
TEST(KeyRiderReaction, TheFirstSteeringActsNoSoonerThanTheReactionTime) {
  TempFolder data;
  std::ostringstream s;
  s << "1 set Autopilot/Autopilot keysOnly 1\n" << kLoad << " load 1\n";
  for (long f = kLoad + 1; f < kLoad + 120; ++f) {
    s << f << " dump field Autopilot/Autopilot wishSteer\n" << f << " dump field Player/CarController m_SteerAngle\n";
  }
  auto script = data.Write("ride.scenario", s.str());
  GameRun run = RunGame({"--headless", "--autopilot", "--data-dir", (data / "data").string(), "--script",
                         script.string(), "--frames", std::to_string(kLoad + 120)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  long wished = -1, steered = -1;
  for (const auto& d : run.dumps("field")) {
    const long frame = d["frame"].get<long>();
    // Before the course has loaded the objects do not exist: their dumps have no value.
    const bool nonZero = d.contains("value") && d["value"].is_number() && d["value"].get<double>() != 0.0;
    const std::string field = d.value("field", "");
    if (field == "wishSteer" && nonZero && wished < 0) wished = frame;
    if (field == "m_SteerAngle" && nonZero && steered < 0) steered = frame;
  }
  ASSERT_GT(wished, 0) << "the route bends from the start line";
  ASSERT_GT(steered, 0);
  EXPECT_GE(steered - wished, 12) << "wished at frame " << wished << ", steered at frame " << steered;
}

INSTANTIATE_TEST_SUITE_P(CoursesAndVehicles, KeyRider,
                         ::testing::Combine(::testing::Values(1, 2, 3, 4), ::testing::Values(0, 1)),
                         [](const auto& info) {
                           return "Course" + std::to_string(std::get<0>(info.param)) + "Vehicle" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace tr::test
