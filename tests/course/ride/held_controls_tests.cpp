// A control held when the vehicle becomes controllable counts from that moment: the
// on-screen controls find the vehicle one second into the course, and a throttle, brake
// or arrow already held then acts as if pressed at that moment, whether it is the
// on-screen button or the key that holds it. Course 1 of the game, from the main menu of
// a fresh data folder, at 60 frames a second.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "run_game.h"
#include "scenario_dumps.h"

namespace tr::test {
namespace {

constexpr long kLoad = 10;  // the menu stores the first-run settings, then course 1 loads

struct Held {
  const char* what;
  long down, up;  // frames after the load; up < 0: held to the end
  bool rides;     // the vehicle is riding 4 s after the control went down
};

class Script : public ScenarioScript<Script> {};

TEST(HeldControls, AThrottleHeldBeforeTheVehicleIsFoundRidesFromThatMoment) {
  const Held cases[] = {
      {"ThrottleButton", 1, -1, true},
      {"ThrottleButton", 30, -1, true},
      {"ThrottleButton", 60, -1, true},  // pressed in the frame the vehicle is looked up
      {"ThrottleButton", 120, -1, true},
      {"ThrottleButton", 30, 50, false},  // let go before: nothing is left held
      {"Up", -5, -1, true},               // the throttle key, held since the menu
      {"Up", 60, -1, true},
  };
  for (const Held& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " down at " + std::to_string(c.down));
    const bool key = std::string(c.what) == "Up";
    Script s;
    s.At(kLoad, "load 1");
    s.At(kLoad + c.down, (key ? "keydown " : "press ") + std::string(c.what));
    if (c.up >= 0) s.At(kLoad + c.up, (key ? "keyup " : "release ") + std::string(c.what));
    const long look = kLoad + c.down + 240;
    s.At(look, "dump field Player/PhysicsBody speed").At(look, "dump field Player/CarController Gazwcisniety");
    TempFolder data;
    auto file = data.Write("s.scenario", s.str());
    GameRun run = RunGame({"--headless", "--data-dir", (data / "data").string(), "--script", file.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    DumpIndex d;
    d.Index(run);
    EXPECT_EQ(d.Field(look, "Player/CarController", "Gazwcisniety"), c.rides);
    if (c.rides) {
      EXPECT_GT(d.Field(look, "Player/PhysicsBody", "speed").get<double>(), 5.0);
    } else {
      EXPECT_LT(d.Field(look, "Player/PhysicsBody", "speed").get<double>(), 0.5);
    }
  }
}

TEST(HeldControls, BrakeAndArrowsHeldBeforeTheVehicleIsFoundActOnceItIs) {
  Script s;
  s.At(kLoad - 1, "pref int TypSterowania 1");  // the arrow layout
  s.At(kLoad, "load 1");
  s.At(kLoad + 30, "press BrakeArrows").At(kLoad + 30, "press LeftArrow");
  s.At(kLoad + 120, "dump field Player/CarUserControl Hamulecwcisniety");
  s.At(kLoad + 120, "dump field Player/CarController Lewo");
  TempFolder data;
  auto file = data.Write("s.scenario", s.str());
  GameRun run = RunGame({"--headless", "--data-dir", (data / "data").string(), "--script", file.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  DumpIndex d;
  d.Index(run);
  EXPECT_EQ(d.Field(kLoad + 120, "Player/CarUserControl", "Hamulecwcisniety"), true);
  EXPECT_EQ(d.Field(kLoad + 120, "Player/CarController", "Lewo"), true);
}

}  // namespace
}  // namespace tr::test
