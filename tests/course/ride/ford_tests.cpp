// The river valley's ford, ridden by the autopilot through the game binary: the water
// throws a splash while the vehicle crosses and holds it back, so the same ride with
// the water's pull taken away gets further in the same time.

#include <gtest/gtest.h>

#include <string>

#include "run_game.h"

namespace tr::test {
namespace {

constexpr int kValley = 2;

struct FordRide {
  bool splashed = false;
  double progress = 0;  // metres along the route after 16 s
};

FordRide Ride(const std::string& extra) {
  TempFolder data;
  std::string script = "0 pref int TopSpeed 76\n0 pref int Traction 1\n" + extra;
  for (int frame = 300; frame <= 960; frame += 6) script += std::to_string(frame) + " dump object Splash\n";
  script += "960 dump field Player/WaypointProgressTracker progressDistance\n";
  const auto file = data.Write("ford.scenario", script);
  GameRun run = RunGame({"--headless", "--autopilot", "--scene", std::to_string(kValley), "--data-dir",
                         (data / "data").string(), "--script", file.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  FordRide ride;
  for (const auto& d : run.dumps("object")) ride.splashed = ride.splashed || d["active"].get<bool>();
  const auto fields = run.dumps("field");
  if (!fields.empty()) ride.progress = fields.back()["value"].get<double>();
  return ride;
}

TEST(Ford, TheWaterSplashesAndSlowsTheRideThroughIt) {
  const FordRide wet = Ride("");
  const FordRide dry = Ride("0 set Ford/WaterVolume drag 0\n");
  EXPECT_TRUE(wet.splashed) << "no splash while crossing the ford";
  EXPECT_GT(wet.progress, 250.0) << "the ride got through the ford";
  EXPECT_LT(wet.progress + 3.0, dry.progress) << "the water did not hold the vehicle back";
}

}  // namespace
}  // namespace tr::test
