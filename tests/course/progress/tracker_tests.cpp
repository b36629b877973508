// The progress tracker on fixture scenes through the game binary: the dead zone and the
// read-out, the distance credited ahead of the rider, the wrap round the route, point to
// point progress, smoothing, and free ride.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "progress_scene.h"

namespace tr::test {
namespace {

const std::string kTracker = "Player/WaypointProgressTracker ";

struct Point {
  double x, y, z;
};
Point At(const nlohmann::json& array) {
  return {array[0].get<double>(), array[1].get<double>(), array[2].get<double>()};
}

TEST(ProgressTracker, ReadOutStaysAtNoughtThroughTheDeadZoneThenShowsTenthsOfKilometres) {
  struct Case {
    double progressDistance, postep;
    const char* text;
  } cases[] = {
      {145, 0, "0.0 km"},               // the dead zone ends at 145 inclusive
      {145.5, 145.5 / 1140, "0.1 km"},  // just past it the read-out jumps
      {1425, 1.25, "1.3 km"},           // halves round away from zero
      {2850, 2.5, "2.5 km"},
  };
  std::ostringstream s;
  s << EveryFrame(0, 3, "text ProgressText");
  long frame = 10;
  for (const Case& c : cases) {
    s << frame << " set " << kTracker << "progressDistance " << c.progressDistance << "\n";
    s << frame + 1 << " dump field " << kTracker << "postep\n";
    s << frame + 2 << " dump text ProgressText\n" << frame + 2 << " dump field " << kTracker << "progressDistance\n";
    frame += 10;
  }
  SceneRun r = RunProgressScene(ProgressScene::Lagging, s.str());
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  // The read-out shows the text of the frame before: the scene's, then empty, then 0.0 km.
  EXPECT_EQ(r.texts["ProgressText"].at(0), "scene text");
  EXPECT_EQ(r.texts["ProgressText"].at(1), "");
  EXPECT_EQ(r.texts["ProgressText"].at(2), "0.0 km");
  frame = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progressDistance);
    EXPECT_NEAR(r.Number(kTracker + "postep", frame + 1), c.postep, 1e-5);
    EXPECT_EQ(r.texts["ProgressText"].at(frame + 2), c.text);
    // The rider is far behind every one of these points: nothing more is credited.
    EXPECT_NEAR(r.Number(kTracker + "progressDistance", frame + 2), c.progressDistance, 1e-3);
    frame += 10;
  }
}

// Each frame adds half the distance to the progress point until that point is 33 ahead.
std::vector<double> CreditedBesideTheRoute(double offset, int frames) {
  std::vector<double> credited{0};
  for (int f = 0; f < frames; ++f) {
    double g = credited.back();
    credited.push_back(g < 33 ? g + 0.5 * std::sqrt(offset * offset + g * g) : g);
  }
  return credited;
}

TEST(ProgressTracker, StandingRiderIsCreditedUntilTheProgressPointIs33To50AheadUnlessExactlyOnIt) {
  const std::string script = EveryFrame(0, 41, "field " + kTracker + "progressDistance") + "1 dump field " + kTracker +
                             "speed\n40 dump field " + kTracker + "progressPoint\n";
  SceneRun beside = RunProgressScene(ProgressScene::Standing, script);
  ASSERT_EQ(beside.run.exitCode, 0) << beside.run.err;
  const std::vector<double> expected = CreditedBesideTheRoute(3, 40);
  for (long f = 0; f <= 40; ++f) {
    EXPECT_NEAR(beside.Number(kTracker + "progressDistance", f), expected[static_cast<std::size_t>(f)],
                1e-3 + 1e-5 * expected[static_cast<std::size_t>(f)])
        << "frame " << f;
  }
  const double final = beside.Number(kTracker + "progressDistance", 40);
  EXPECT_GE(final, 33);
  EXPECT_LE(final, 50);
  const auto& point = beside.fields[kTracker + "progressPoint"].at(40);
  Point p = At(point["position"]), d = At(point["direction"]);
  EXPECT_NEAR(p.z, final, 1e-3);
  EXPECT_NEAR(d.z, 1, 1e-6);
  // The last position starts at the origin, so the first frame measures 3 units in 0.02 s.
  EXPECT_NEAR(beside.Number(kTracker + "speed", 1), 3.0, 1e-4);

  SceneRun on = RunProgressScene(ProgressScene::OnPoint, script);
  ASSERT_EQ(on.run.exitCode, 0) << on.run.err;
  for (long f = 0; f <= 40; ++f) EXPECT_EQ(on.Number(kTracker + "progressDistance", f), 0) << "frame " << f;
  EXPECT_EQ(on.Number(kTracker + "speed", 1), 0);
}

TEST(ProgressTracker, CreditedDistanceRunsOnPastTheEndOfTheRouteWhileLookupsStartAgain) {
  std::ostringstream s;
  s << "50 set " << kTracker << "progressDistance " << kLongRouteLength - 10 << "\n";
  s << EveryFrame(50, 91, "field " + kTracker + "progressDistance");
  s << "90 dump field " << kTracker << "progressPoint\n90 dump field " << kTracker << "postep\n";
  s << "90 dump object \"Player Waypoint Target\"\n";
  SceneRun r = RunProgressScene(ProgressScene::Standing, s.str());
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  // Ten units before the end the progress point lies behind the rider beside the start.
  EXPECT_GT(r.Number(kTracker + "progressDistance", 51), kLongRouteLength - 10);
  for (long f = 52; f <= 90; ++f) {
    EXPECT_GE(r.Number(kTracker + "progressDistance", f), r.Number(kTracker + "progressDistance", f - 1));
  }
  const double credited = r.Number(kTracker + "progressDistance", 90);
  const double past = credited - kLongRouteLength;
  EXPECT_GE(past, 33);
  EXPECT_LE(past, 50);
  EXPECT_NEAR(r.Number(kTracker + "postep", 90), credited / 1140, 1e-4);

  // Lookups have started again from the first waypoint.
  Point p = At(r.fields[kTracker + "progressPoint"].at(90)["position"]);
  EXPECT_NEAR(p.x, 0, 1e-2);
  EXPECT_NEAR(p.z, past, 2e-2);
  Point target = At(r.objects.at("Player Waypoint Target").at(90)["position"]);
  EXPECT_NEAR(target.x, 0, 1e-2);
  EXPECT_NEAR(target.z, past + 5, 0.5) << "five units and a little speed ahead";
}

TEST(ProgressTracker, PointToPointMovesTheTargetToEachWaypointInReachAndWrapsRound) {
  const std::string script = EveryFrame(1, 8, "field " + kTracker + "progressNum") +
                             EveryFrame(1, 8, "object \"Player Waypoint Target\"") +
                             EveryFrame(1, 8, "field " + kTracker + "progressDistance");
  SceneRun r = RunProgressScene(ProgressScene::Points, script);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  // The circuit lists its waypoints W0, W1, W2 (its children come the other way round).
  const Point waypoints[] = {{0, 0, 0}, {2, 0, 0}, {1, 0, 2}};
  const double headings[] = {0, 90, 225};
  // Reset put the target on W0; from the first frame on it is always on the next one.
  for (long f = 1; f < 8; ++f) {
    SCOPED_TRACE(f);
    const int expected = static_cast<int>(f % 3);
    EXPECT_EQ(r.fields[kTracker + "progressNum"].at(f).get<int>(), expected);
    const auto& target = r.objects.at("Player Waypoint Target").at(f);
    Point at = At(target["position"]);
    EXPECT_NEAR(at.x, waypoints[expected].x, 1e-4);
    EXPECT_NEAR(at.z, waypoints[expected].z, 1e-4);
    EXPECT_NEAR(target["rotation"][1].get<double>(), headings[expected], 1e-3);
  }
  // Credited up to the rider's own place along the first leg (x = 1, 0.5 off it), no further.
  for (long f = 1; f < 8; ++f) EXPECT_NEAR(r.Number(kTracker + "progressDistance", f), std::sqrt(1.25), 1e-4);
}

// The push only overshoots the rider when it is off the route line: exactly on it, each
// frame closes half the gap behind, so the credit trails by about one frame's travel.
TEST(ProgressTracker, MovingRiderBesideTheRouteIsCredited33To50AheadButOnTheLineTrailsByAFrame) {
  const std::string script = EveryFrame(0, 181, "object Player") +
                             EveryFrame(0, 181, "field " + kTracker + "progressDistance") +
                             EveryFrame(0, 181, "text ProgressText");
  SceneRun beside = RunProgressScene(ProgressScene::FallingBeside, script);
  SceneRun on = RunProgressScene(ProgressScene::Falling, script);
  ASSERT_EQ(beside.run.exitCode, 0) << beside.run.err;
  ASSERT_EQ(on.run.exitCode, 0) << on.run.err;
  ASSERT_LT(At(beside.objects.at("Player").at(180)["position"]).y, -50) << "the body falls";
  for (long f = 60; f <= 180; ++f) {
    SCOPED_TRACE(f);
    const double fallen = -At(beside.objects.at("Player").at(f)["position"]).y;
    const double lead = beside.Number(kTracker + "progressDistance", f) - fallen;
    EXPECT_GE(lead, 33);
    EXPECT_LE(lead, 50);
    EXPECT_EQ(beside.texts["ProgressText"].at(f), "0.0 km") << "still in the dead zone";

    const double fallenOn = -At(on.objects.at("Player").at(f)["position"]).y;
    const double step = fallenOn + At(on.objects.at("Player").at(f - 1)["position"]).y;
    const double trail = fallenOn - on.Number(kTracker + "progressDistance", f);
    EXPECT_GT(trail, 0);
    EXPECT_LE(trail, step * 1.05);
  }
}

TEST(ProgressTracker, FallingRiderPointToPointIsCreditedToItsPlaceAndPassesEachWaypoint) {
  const std::string script = EveryFrame(0, 181, "object Player") +
                             EveryFrame(0, 181, "field " + kTracker + "progressDistance") +
                             EveryFrame(0, 181, "field " + kTracker + "progressNum");
  SceneRun r = RunProgressScene(ProgressScene::FallingPoints, script);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  int highest = 0;
  for (long f = 1; f <= 180; ++f) {
    SCOPED_TRACE(f);
    const double y = At(r.objects.at("Player").at(f)["position"]).y;
    EXPECT_NEAR(r.Number(kTracker + "progressDistance", f), -y, 1e-2);
    // Waypoints every 20 units down: the target moves on once the body is within 4 of it.
    int expected = 1;
    for (int k = 1; k <= 4; ++k) expected += y < -20.0 * k + 4 ? 1 : 0;
    const int progressNum = r.fields[kTracker + "progressNum"].at(f).get<int>();
    EXPECT_EQ(progressNum, expected);
    highest = std::max(highest, progressNum);
  }
  EXPECT_EQ(highest, 4);
}

TEST(ProgressTracker, SmoothRouteBendsTheLegsButKeepsTheStraightDistances) {
  struct Case {
    double progressDistance;
    Point straight, smooth;
  } cases[] = {
      {2500, {0, 0, 2500}, {-25, 0, 2500}},
      {1250, {0, 0, 1250}, {-18.75, 0, 1015.625}},
  };
  std::ostringstream s;
  long frame = 5;
  for (const Case& c : cases) {
    s << frame << " set " << kTracker << "progressDistance " << c.progressDistance << "\n";
    s << frame + 1 << " dump field " << kTracker << "progressPoint\n";
    frame += 5;
  }
  SceneRun straight = RunProgressScene(ProgressScene::Lagging, s.str());
  SceneRun smooth = RunProgressScene(ProgressScene::LaggingSmooth, s.str());
  ASSERT_EQ(straight.run.exitCode, 0) << straight.run.err;
  ASSERT_EQ(smooth.run.exitCode, 0) << smooth.run.err;
  frame = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progressDistance);
    Point a = At(straight.fields[kTracker + "progressPoint"].at(frame + 1)["position"]);
    Point b = At(smooth.fields[kTracker + "progressPoint"].at(frame + 1)["position"]);
    EXPECT_NEAR(a.x, c.straight.x, 1e-2);
    EXPECT_NEAR(a.z, c.straight.z, 1e-2);
    EXPECT_NEAR(b.x, c.smooth.x, 1e-2);
    EXPECT_NEAR(b.z, c.smooth.z, 1e-2);
    frame += 5;
  }
}

TEST(ProgressTracker, FreeRideDoesNothingAtAll) {
  const std::string script = "60 dump field " + kTracker + "progressDistance\n60 dump field " + kTracker +
                             "postep\n60 dump text ProgressText\n60 dump object CP1\n";
  SceneRun r = RunProgressScene(ProgressScene::City, script);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_EQ(r.Number(kTracker + "progressDistance", 60), 0);
  EXPECT_EQ(r.Number(kTracker + "postep", 60), 0);
  EXPECT_EQ(r.texts["ProgressText"].at(60), "scene text");
  EXPECT_TRUE(r.Active("CP1", 60)) << "a threshold of 0 is not exceeded by a progress of 0";
}

}  // namespace
}  // namespace tr::test
