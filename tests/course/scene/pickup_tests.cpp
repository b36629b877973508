// Energy cans and the impact watcher: a can counts once, for the first entry that gets
// through the whole pick-up; leaving any hurry-up zone hides the sign; every obstacle
// touch sounds.

#include <gtest/gtest.h>

#include <string>

#include "scene_run.h"

namespace tr::test {
namespace {

constexpr const char* kCount = "LiczbaBoostow";

// The first dumped frame after `after` at which the stored count is no longer `from`, or -1.
long FirstChange(const SceneRun& r, int from, long after = 0) {
  for (const auto& [frame, dump] : r.Series("prefs")) {
    if (frame > after && r.Pref(kCount, frame, 0) != from) return frame;
  }
  return -1;
}

TEST(EnergyCan, TwoBodiesEnteringInOneStepAddOneChargeAndTheRiderTakesTheNextCan) {
  Script s;
  s.At(10, "call Player CarController Gaz");
  for (long f = 1; f <= 400; ++f) {
    s.At(f, "dump prefs").At(f, "dump object BoostButton").At(f, "dump text BoostCount");
    s.At(f, "dump object Player")
        .At(f, "dump object Can1Model")
        .At(f, "dump object CrateL")
        .At(f, "dump object CrateR");
    s.At(f, "dump field Can1/EnergyCanPicker blokada").At(f, "dump field Can2/EnergyCanPicker blokada");
    s.At(f, "dump field Can2/AudioSource isPlaying");
  }
  SceneRun r = RunScene(kPickups, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  // No charges: the rider's controls hid the boost button at creation.
  EXPECT_FALSE(r.Active("BoostButton", 1));
  EXPECT_EQ(r.Text("BoostCount", 1), "0");

  // The two crates fall side by side and enter Can2 in the same step: one charge.
  const long taken = FirstChange(r, 0);
  ASSERT_GT(taken, 1) << "the crates never took Can2";
  EXPECT_EQ(r.Position("CrateL", taken - 1).y, r.Position("CrateR", taken - 1).y) << "same height, same step";
  EXPECT_EQ(r.Pref(kCount, taken), 1);
  EXPECT_EQ(r.Field("Can2/EnergyCanPicker", "blokada", taken), true);
  EXPECT_EQ(r.Field("Can2/AudioSource", "isPlaying", taken), true) << "the pick-up sound";
  EXPECT_TRUE(r.Active("BoostButton", taken)) << "a can found the button before the controls hid it";
  EXPECT_EQ(r.Text("BoostCount", taken), "1");
  EXPECT_EQ(r.Pref(kCount, taken + 20), 1) << "later entries of the taken can count nothing";

  // The rider rides through Can1 (its volume spans z 24.5..25.5): a second charge, and
  // the model goes once the rider has left the volume.
  const long second = FirstChange(r, 1, taken);
  ASSERT_GT(second, taken) << "the rider never took Can1";
  EXPECT_EQ(r.Pref(kCount, second), 2);
  EXPECT_EQ(r.Text("BoostCount", second), "2");
  EXPECT_EQ(r.Field("Can1/EnergyCanPicker", "blokada", second), true);
  EXPECT_TRUE(r.Active("Can1Model", second));
  long gone = -1;
  for (long f = second; f <= 400 && gone < 0; ++f) {
    if (!r.Active("Can1Model", f)) gone = f;
  }
  ASSERT_GT(gone, 0) << "the model never went";
  EXPECT_GT(r.Position("Player", gone).z - 1.4f, 25.0f) << "the rider's 2.8 m body has left the volume";
  EXPECT_EQ(r.Pref(kCount, 400), 2);
}

TEST(EnergyCan, WithoutTheCountReadOutEachEntryAddsAChargeAndTheCanStaysAvailable) {
  // The pick-up ends at the missing read-out, after the count was raised and written and
  // before the can is marked taken; leaving still hides the model.
  Script s;
  s.At(1, "dump object Can3Model").At(200, "dump prefs").At(200, "dump object Can3Model");
  s.At(200, "dump object BoostButton").At(200, "dump field Can3/EnergyCanPicker blokada");
  SceneRun r = RunScene(kPickupsNoReadout, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_TRUE(r.Active("Can3Model", 1));
  EXPECT_EQ(r.Pref(kCount, 200), 2) << "two crates fell through";
  EXPECT_EQ(r.Field("Can3/EnergyCanPicker", "blokada", 200), false);
  EXPECT_TRUE(r.Active("BoostButton", 200));
  EXPECT_FALSE(r.Active("Can3Model", 200));
}

TEST(ImpactWatcher, LeavingAnyHurryZoneHidesTheSignAndEachObstacleTouchSounds) {
  // The sled (half height 0.25) falls through zone A (y 4..10) and zone B (y 1.5..7),
  // which overlap, onto the rock; the rock is then switched off and on again.
  Script s;
  for (long f = 1; f <= 110; ++f) s.At(f, "dump object Gogo").At(f, "dump object Sled");
  for (long f : {60L, 99L, 103L}) s.At(f, "dump field Sled/AudioSource oneShotCount");
  s.At(103, "dump field Sled/AudioSource lastOneShot");
  s.At(100, "activate Rock 0").At(101, "activate Rock 1");
  SceneRun r = RunScene(kPickups, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  long shown = -1, hidden = -1;
  for (long f = 2; f <= 110; ++f) {
    bool now = r.Active("Gogo", f), before = r.Active("Gogo", f - 1);
    if (now && !before && shown < 0) shown = f;
    if (!now && before && hidden < 0) hidden = f;
  }
  ASSERT_GT(shown, 0) << "the sign never showed";
  ASSERT_GT(hidden, shown) << "the sign never went";
  EXPECT_GT(r.Position("Sled", shown).y, 7.25f) << "shown on entering zone A";
  const float y = r.Position("Sled", hidden).y;
  EXPECT_LT(y, 3.75f + 0.2f) << "hidden on leaving zone A";
  EXPECT_GT(y, 1.75f) << "while still inside zone B";
  for (long f = hidden; f <= 110; ++f) EXPECT_FALSE(r.Active("Gogo", f)) << f;

  EXPECT_EQ(r.Number("Sled/AudioSource", "oneShotCount", 60), 0);
  EXPECT_EQ(r.Number("Sled/AudioSource", "oneShotCount", 99), 1) << "landing on the rock";
  EXPECT_EQ(r.Number("Sled/AudioSource", "oneShotCount", 103), 2) << "touching it again";
  const nlohmann::json shot = r.Field("Sled/AudioSource", "lastOneShot", 103);
  EXPECT_EQ(shot["clip"], "impact");
  EXPECT_EQ(shot["volumeScale"], 1.0);
}

}  // namespace
}  // namespace tr::test
