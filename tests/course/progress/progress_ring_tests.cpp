// The progress ring: its fill and percentage, the completion callbacks, and the lifetime
// distance it keeps in "przejechaneflofull".

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "progress_scene.h"

namespace tr::test {
namespace {

const std::string kRing = "Ring/ProgressRadialBehaviour ";
const std::string kFill = "Ring/UiImage fillAmount";

TEST(ProgressRing, RideOfTwoAndAHalfKilometresAddsItsDistanceOnceEvenWhenBothEndPanelsComeUp) {
  std::ostringstream s;
  s << "0 pref float przejechaneflofull 10\n"
    << "5 set Player/WaypointProgressTracker progressDistance 2850\n"  // 2.5 km
    << "20 pref float przejechaneflofull 99\n"                         // the ring writes its own copy back
    << "60 activate EndOfTime 1\n"
    << "80 activate NextLap 1\n"
    << "90 activate EndOfTime 0\n90 activate NextLap 0\n95 activate NextLap 1\n"
    << "100 pref float przejechaneflofull 99\n";
  s << EveryFrame(1, 120, "prefs") << EveryFrame(1, 60, "field " + kFill) << "59 dump text RingText\n"
    << "59 dump field " << kRing << "Value\n59 dump field " << kRing << "postepinfo\n";
  SceneRun r = RunProgressScene(ProgressScene::Lagging, s.str());
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  // Until the ride ends the old total is written back every frame.
  for (long f = 1; f <= 60; ++f) {
    if (f == 20) continue;  // written by the script just before this dump, rewritten by the frame after it
    EXPECT_FLOAT_EQ(r.StoredFloat("przejechaneflofull", f), 10.0f) << "frame " << f;
  }
  EXPECT_FLOAT_EQ(r.StoredFloat("przejechaneflofull", 20), 99.0f);
  // The end-of-time panel adds the ride once; the next-lap panel, even shown again, adds nothing,
  // and the new total is what is written back from then on.
  for (long f = 61; f < 120; ++f) {
    if (f == 100) continue;
    EXPECT_FLOAT_EQ(r.StoredFloat("przejechaneflofull", f), 12.5f) << "frame " << f;
  }

  // The shown fill climbs at ProgressSpeed 1 a second toward 2.5 x 0.25 and stops there.
  for (long f = 10; f < 60; ++f) {
    const double expected = std::min(0.625, 0.02 * static_cast<double>(f - 6));
    EXPECT_NEAR(r.Number(kFill, f), expected, 0.021) << "frame " << f;
  }
  EXPECT_DOUBLE_EQ(r.Number(kFill, 59), 0.625);
  EXPECT_EQ(r.texts["RingText"].at(59), "62 %") << "62.5 rounds to the even neighbour";
  EXPECT_EQ(r.Number(kRing + "Value", 59), 62);
  EXPECT_EQ(r.fields[kRing + "postepinfo"].at(59).get<std::string>(), "2.5");
}

TEST(ProgressRing, ReachingExactlyFourKilometresRunsTheCompletionCallbacksOnceAndBeyondNever) {
  struct Case {
    double progressDistance;
    bool completed;
  } cases[] = {
      {4560, true},   // 4 km: the target is exactly 1
      {4900, false},  // 4.3 km: the target is above 1, the shown fill stops at 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progressDistance);
    std::ostringstream s;
    s << "5 set Player/WaypointProgressTracker progressDistance " << c.progressDistance << "\n"
      << EveryFrame(40, 140, "object CompletedMark") << "139 dump text RingText\n139 dump field " << kFill << "\n";
    SceneRun r = RunProgressScene(ProgressScene::Lagging, s.str());
    ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
    EXPECT_EQ(r.texts["RingText"].at(139), "100 %");
    EXPECT_EQ(r.Number(kFill, 139), 1.0);
    // The callback toggles the mark: one call leaves it on for good, a second would take it off.
    for (long f = 70; f < 140; ++f) EXPECT_EQ(r.Active("CompletedMark", f), c.completed) << "frame " << f;
  }
}

TEST(ProgressRing, ProgressThatIsNotANumberLeavesTheLifetimeTotalAlone) {
  // A scene whose kilometre is zero units makes the progress infinite.
  const std::string script =
      "0 pref float przejechaneflofull 10\n"
      "5 set Player/WaypointProgressTracker dzielnikprogres 0\n"
      "5 set Player/WaypointProgressTracker progressDistance 2850\n"
      "20 activate EndOfTime 1\n"
      "30 dump prefs\n30 dump field Ring/ProgressRadialBehaviour warunek\n";
  SceneRun r = RunProgressScene(ProgressScene::Lagging, script);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_FLOAT_EQ(r.StoredFloat("przejechaneflofull", 30), 10.0f);
  EXPECT_EQ(r.Number("Ring/ProgressRadialBehaviour warunek", 30), 1) << "the ride still counts as ended";
}

}  // namespace
}  // namespace tr::test
