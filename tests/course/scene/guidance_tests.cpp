// Direction guidance: the smoothly turning arrow with its indicator, the arrow that faces
// its target at once, and the screen arrow drawn in the immediate-mode pass.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scene_run.h"

namespace tr::test {
namespace {

// The guide lies straight along +x from the arrows, so their goal looks along -x.
const Quaternion kGoal = Quaternion::Euler(0, 270, 0);

double Remaining(long frames) { return 90.0 * std::pow(0.98, static_cast<double>(frames)); }

TEST(GuidanceArrow, TurnsTwoPercentOfTheRestEachFrameAndShowsTheIndicatorWithin40DegreesOfTheWholeRiderOrientation) {
  Script s;
  // GuideArrow2 compares with a rider lying on its side, heading the same way.
  s.At(1, "set GuideArrow2/strzalaino auto @LyingRider");
  for (long f : {1L, 20L, 40L, 41L, 60L, 300L})
    s.At(f, "dump object GuideArrow").At(f, "dump object Indicator").At(f, "dump object GuideArrow2");
  for (long f = 1; f <= 300; f += 7) s.At(f, "dump object Indicator2");
  s.At(1, "dump object Pointer");
  SceneRun r = RunScene(kGuidance, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  // Each 0.02 s frame covers 0.02 of the remaining 90 degrees.
  for (long f : {1L, 20L, 60L}) EXPECT_NEAR(AngleBetween(r.Rotation("GuideArrow", f), kGoal), Remaining(f), 0.05) << f;
  // The indicator appears when the arrow comes within 40 degrees of the rider (heading 270).
  EXPECT_FALSE(r.Active("Indicator", 40)) << Remaining(40);
  EXPECT_TRUE(r.Active("Indicator", 41)) << Remaining(41);
  EXPECT_TRUE(r.Active("Indicator", 300));
  // The rider on its side heads the same way but is 90 degrees off as a whole.
  EXPECT_LT(AngleBetween(r.Rotation("GuideArrow2", 300), kGoal), 0.5);
  for (const auto& [frame, dump] : r.Series("object Indicator2")) EXPECT_FALSE(dump["active"].get<bool>()) << frame;

  // Strzalka faces (5, own height, 5) from (0, 1, 0) at once: heading 45, level.
  EXPECT_LT(AngleBetween(r.Rotation("Pointer", 1), Quaternion::Euler(0, 45, 0)), 0.1);
}

TEST(ScreenArrow, PointsFromThePivotToTheTargetOnScreenOnlyInTheRepaintPass) {
  Script s;
  s.At(5, "dump field HeadlessGui/HeadlessGui lastPass");
  s.At(10, "set HeadlessGui/HeadlessGui eventKind Layout").At(11, "dump field HeadlessGui/HeadlessGui lastPass");
  s.At(12, "set HeadlessGui/HeadlessGui eventKind Repaint").At(13, "dump field HeadlessGui/HeadlessGui lastPass");
  SceneRun r = RunScene(kGuidance, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  // Pivot at the centre of 1280x720, camera at the origin looking along +z with 60 degrees.
  struct Case {
    const char* target;
    double angle;
  } cases[] = {
      {"AheadTarget", 0},      // on the pivot: d is (0, 0), drawn unrotated
      {"UpRightTarget", -45},  // up and to the right on the screen: negative with y downwards
      {"BehindTarget", 135},   // behind the camera: the projection's mirror image, unchanged
      {"LeftTarget", 180},
  };
  const nlohmann::json pass = r.Field("HeadlessGui/HeadlessGui", "lastPass", 5);
  ASSERT_EQ(pass.size(), 4u) << pass.dump();
  for (std::size_t i = 0; i < 4; ++i) {
    const nlohmann::json& d = pass[i];
    EXPECT_EQ(d["kind"], "picture");
    EXPECT_EQ(d["text"], "arrow");
    EXPECT_EQ(d["rect"], nlohmann::json({608.0, 328.0, 64.0, 64.0}));
    double off = std::remainder(d["angle"].get<double>() - cases[i].angle, 360.0);
    EXPECT_NEAR(off, 0.0, 0.01) << cases[i].target << " drawn at " << d["angle"];
    // The turn is about the pivot: the pivot stays where it is.
    const nlohmann::json& m = d["matrix"];
    double px = m[0].get<double>() * 640 + m[2].get<double>() * 360 + m[4].get<double>();
    double py = m[1].get<double>() * 640 + m[3].get<double>() * 360 + m[5].get<double>();
    EXPECT_NEAR(px, 640, 1e-3) << cases[i].target;
    EXPECT_NEAR(py, 360, 1e-3) << cases[i].target;
  }
  EXPECT_EQ(r.Field("HeadlessGui/HeadlessGui", "lastPass", 11), nlohmann::json::array()) << "layout draws nothing";
  EXPECT_EQ(r.Field("HeadlessGui/HeadlessGui", "lastPass", 13).size(), 4u);
}

}  // namespace
}  // namespace tr::test
