// The route circuit's geometry: the closed loop, distances along the straight legs,
// straight and smoothed positions, and directions.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/missing_reference.h"
#include "platform/route/route_circuit.h"

namespace tr {
namespace {

// A 10 x 10 square on the ground, counter-clockwise seen from above: legs start at 0, 10, 20, 30.
const std::vector<Vector3> kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(RouteCircuit, ClosesTheLoopAndSumsTheStraightLegs) {
  RouteCircuit route({{0, 0, 0}, {0, 0, 10}, {5, 0, 10}}, false);
  ASSERT_TRUE(route.hasRoute());
  EXPECT_EQ(route.waypointCount(), 3u);
  ASSERT_EQ(route.points().size(), 4u);
  EXPECT_EQ(route.points().back(), route.points().front());
  const float closing = std::sqrt(125.0f);
  ASSERT_EQ(route.distances().size(), 4u);
  EXPECT_FLOAT_EQ(route.distances()[0], 0);
  EXPECT_FLOAT_EQ(route.distances()[1], 10);
  EXPECT_FLOAT_EQ(route.distances()[2], 15);
  EXPECT_FLOAT_EQ(route.distances()[3], 15 + closing);
  EXPECT_FLOAT_EQ(route.length(), 15 + closing);
}

TEST(RouteCircuit, StraightPositionsFollowTheLegAndWrapRoundTheLoop) {
  RouteCircuit route(kSquare, false);
  struct Case {
    float distance;
    Vector3 expected;
  } cases[] = {
      {0, {0, 0, 0}},  {4, {4, 0, 0}},  {10, {10, 0, 0}}, {12.5f, {10, 0, 2.5f}},
      {35, {0, 0, 5}},  // the closing leg, from the last waypoint back to the first
      {40, {0, 0, 0}},  // once round is the start again
      {44, {4, 0, 0}}, {-4, {0, 0, 4}}, {-44, {0, 0, 4}}, {400004, {4, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    ExpectNear(route.PositionAt(c.distance), c.expected, 0.02f);
  }
}

TEST(RouteCircuit, SmoothRoutePassesThroughTheWaypointsAndBowsOutEvenlyOnEveryLeg) {
  RouteCircuit straight(kSquare, false);
  RouteCircuit smooth(kSquare, true);
  const Vector3 centre{5, 0, 5};
  for (int leg = 0; leg < 4; ++leg) {
    SCOPED_TRACE(leg);
    const float start = 10.0f * leg;
    ExpectNear(smooth.PositionAt(start), kSquare[leg]);
    // Each leg's neighbours are the waypoints before and after it round the loop, the
    // closing leg's too, so all four midpoints bulge out alike: 1.25 beyond the side.
    EXPECT_NEAR(Vector3::Distance(straight.PositionAt(start + 5), centre), 5.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(smooth.PositionAt(start + 5), centre), 6.25f, 1e-4f);
  }
  // Along the first leg, a quarter of the way: the spline, but reached by straight distance.
  ExpectNear(smooth.PositionAt(2.5f), {2.03125f, 0, -0.9375f});
}

TEST(RouteCircuit, DirectionPointsTowardThePlaceATenthFurtherOn) {
  RouteCircuit route(kSquare, false);
  const float h = std::sqrt(0.5f);
  struct Case {
    float distance;
    Vector3 direction;
  } cases[] = {
      {5, {1, 0, 0}},
      {9.95f, {h, 0, h}},  // across the corner at the second waypoint
      {25, {-1, 0, 0}},
      {39.95f, {h, 0, -h}},  // across the corner where the loop closes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    RoutePoint p = route.PointAt(c.distance);
    ExpectNear(p.position, route.PositionAt(c.distance));
    ExpectNear(p.direction, c.direction, 2e-3f);
    EXPECT_NEAR(p.direction.magnitude(), 1.0f, 1e-5f);
  }
}

TEST(RouteCircuit, FewerThanTwoWaypointsGiveNoRoute) {
  for (const std::vector<Vector3>& waypoints : {std::vector<Vector3>{}, std::vector<Vector3>{{1, 2, 3}}}) {
    RouteCircuit route(waypoints, true);
    EXPECT_FALSE(route.hasRoute());
    EXPECT_EQ(route.length(), 0);
    EXPECT_THROW(route.PositionAt(1), MissingReference);
    EXPECT_THROW(route.PointAt(1), MissingReference);
  }
}

TEST(RouteCircuit, WaypointsInOnePlaceGiveFinitePositionsAndNoDirection) {
  for (bool smooth : {false, true}) {
    SCOPED_TRACE(smooth);
    RouteCircuit still({{1, 2, 3}, {1, 2, 3}}, smooth);
    RoutePoint p = still.PointAt(7);
    ExpectNear(p.position, {1, 2, 3});
    ExpectNear(p.direction, {0, 0, 0});
    // A repeated waypoint makes a leg of no length, which no distance lands on.
    RouteCircuit repeated({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 10}}, smooth);
    for (float d = 0; d < repeated.length() + 1; d += 0.25f) {
      Vector3 at = repeated.PositionAt(d);
      ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << d;
    }
    if (!smooth) ExpectNear(repeated.PositionAt(12), {10, 0, 2});
  }
}

// A long thin loop that passes near itself: out along z = 0 and back along z = 4.
const std::vector<Vector3> kHairpin = {{0, 0, 0}, {100, 0, 0}, {100, 0, 4}, {0, 0, 4}};

TEST(RouteCircuit, NearestDistanceFindsThePlaceSeenFromAboveAndKeepsToItsOwnPartOfTheRoute) {
  RouteCircuit route(kHairpin, false);
  ASSERT_FLOAT_EQ(route.length(), 208);
  struct Case {
    const char* what;
    Vector3 place;
    float around, reach;
    float expected;
  } cases[] = {
      {"on the road", {30, 0, 0}, -1, 0, 30},
      {"heights do not count", {30, -500, 1}, -1, 0, 30},
      {"beside the road, the nearer leg", {60, 0, 3}, -1, 0, 104 + 40},
      {"far off the end", {150, 7, 2}, -1, 0, 102},
      {"the window keeps the outward leg", {60, 0, 3}, 55, 20, 60},
      {"the window keeps the way back", {60, 0, 1}, 150, 20, 144},
      {"only the window's edge is in reach", {10, 0, 0}, 60, 20, 40},
      {"a window across the start", {1, 0, 4}, 205, 10, 203},
      {"a window across the start, ahead of it", {3, 0, 0}, 205, 10, 3},
      {"a reach of half a lap or more searches everywhere", {60, 0, 3}, 55, 104, 144},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(route.NearestDistance(c.place, c.around, c.reach), c.expected, 1e-3f);
  }
  EXPECT_THROW(RouteCircuit().NearestDistance({0, 0, 0}), MissingReference);
}

TEST(RouteCircuit, NearestDistanceOnASmoothedRouteFindsThePointOnTheCurve) {
  // The square's curve bows well out of its straight legs: a place on the curve must get
  // the distance whose position it is, not the one its straight leg would give.
  RouteCircuit smooth(kSquare, true);
  for (float d : {1.0f, 4.0f, 5.0f, 12.5f, 27.0f, 39.0f}) {
    SCOPED_TRACE(d);
    const Vector3 onCurve = smooth.PositionAt(d);
    const float found = smooth.NearestDistance(onCurve + Vector3{0, 3, 0});
    ExpectNear(smooth.PositionAt(found), onCurve, 0.05f);
    // The same within a window around it.
    ExpectNear(smooth.PositionAt(smooth.NearestDistance(onCurve, d + 2, 4)), onCurve, 0.05f);
  }
}

}  // namespace
}  // namespace tr
