// Checkpoints passed by progress thresholds and by riding through a trigger gate.

#include <gtest/gtest.h>

#include <sstream>

#include "progress_scene.h"

namespace tr::test {
namespace {

// First frame in [from, to) at which the object's own active flag is `active`, or -1.
long FirstFrame(const SceneRun& r, const std::string& object, bool active, long from, long to) {
  for (long f = from; f < to; ++f) {
    if (r.Active(object, f) == active) return f;
  }
  return -1;
}

TEST(ProgressCheckpoints, ThresholdsSwitchTheCheckpointsOffWhenStrictlyExceededAndTheFirstTwoShowTheNotice) {
  // Thresholds 0, 1 and 2 km; 1140 route units make a kilometre.
  std::ostringstream s;
  s << "10 set Player/WaypointProgressTracker progressDistance 145\n"    // 0 km: not beyond 0
    << "30 set Player/WaypointProgressTracker progressDistance 146\n"    // beyond 0
    << "100 set Player/WaypointProgressTracker progressDistance 1140\n"  // exactly 1: not beyond
    << "130 set Player/WaypointProgressTracker progressDistance 1141\n"
    << "200 set Player/WaypointProgressTracker progressDistance 2281\n";
  for (const char* name : {"CP1", "CP2", "CP3", "Notice"}) s << EveryFrame(0, 300, std::string("object ") + name);
  s << "299 dump field Checks/Przejechanadrogacheck rutyna\n299 dump field Checks/Przejechanadrogacheck rutyna1\n"
    << "299 dump field Checks/Przejechanadrogacheck rutyna2\n";
  SceneRun r = RunProgressScene(ProgressScene::Lagging, s.str());
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  // The check may see the progress of the frame before, so each switch-off comes one or two frames later.
  long off1 = FirstFrame(r, "CP1", false, 0, 300);
  long off2 = FirstFrame(r, "CP2", false, 0, 300);
  long off3 = FirstFrame(r, "CP3", false, 0, 300);
  EXPECT_GE(off1, 31);
  EXPECT_LE(off1, 32);
  EXPECT_GE(off2, 131);
  EXPECT_LE(off2, 132);
  EXPECT_GE(off3, 201);
  EXPECT_LE(off3, 202);
  EXPECT_EQ(FirstFrame(r, "CP1", true, off1, 300), -1) << "never back on";
  EXPECT_EQ(FirstFrame(r, "CP2", true, off2, 300), -1);

  // The notice comes up with the first two checkpoints for about a second each, not with the third.
  for (long off : {off1, off2}) {
    SCOPED_TRACE(off);
    long shown = FirstFrame(r, "Notice", true, off - 1, 300);
    EXPECT_LE(shown - off, 1);
    long hidden = FirstFrame(r, "Notice", false, shown, 300);
    EXPECT_GE(hidden - shown, 49);
    EXPECT_LE(hidden - shown, 51);
  }
  EXPECT_EQ(FirstFrame(r, "Notice", true, off3 - 1, 300), -1);
  for (const char* flag : {"rutyna", "rutyna1", "rutyna2"})
    EXPECT_EQ(r.Number(std::string("Checks/Przejechanadrogacheck ") + flag, 299), 1) << flag;
}

TEST(ProgressCheckpoints, GateSwitchesItsCheckpointOffOneSecondAfterTheVehicleRidesIn) {
  std::ostringstream s;
  s << "0 pref int TopSpeed 76\n0 pref int Traction 1\n5 call Player CarController Gaz\n";
  s << EveryFrame(0, 700, "object Player") << EveryFrame(0, 700, "object GateCheckpoint")
    << "1 dump object GateNotice\n";
  SceneRun r = RunProgressScene(ProgressScene::Gate, s.str());
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_FALSE(r.Active("GateNotice", 1)) << "the gate hides its notice at creation";

  // The gate spans z 29..31; the vehicle's body reaches 1.4 ahead of its origin.
  long entered = -1;
  for (long f = 0; f < 700 && entered < 0; ++f) {
    if (r.objects.at("Player").at(f)["position"][2].get<double>() + 1.4 >= 29) entered = f;
  }
  ASSERT_GT(entered, 0) << "the vehicle never reached the gate";
  long off = FirstFrame(r, "GateCheckpoint", false, 0, 700);
  ASSERT_GT(off, 0) << "the checkpoint was never switched off";
  EXPECT_GE(off - entered, 48);
  EXPECT_LE(off - entered, 52);
  EXPECT_EQ(FirstFrame(r, "GateCheckpoint", true, off, 700), -1);
}

}  // namespace
}  // namespace tr::test
