#pragma once
// A closed route through an ordered list of waypoints, looked up by distance.
//
// The route runs through the waypoints in order and back to the first one. Distances
// are measured along the straight legs between waypoints; with smoothing on, the
// position at a distance lies on a Catmull-Rom spline through the waypoints instead of
// on the straight leg, but is still found by the straight legs' distances. Distances
// wrap: d and d + length() name the same place.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace tr {

// A place on the route and the way the route runs there.
struct RoutePoint {
  Vector3 position;
  Vector3 direction;  // unit length; zero where the route does not move on
};

class RouteCircuit {
 public:
  // The direction at d points toward the route position at d plus this much.
  static constexpr float kDirectionStep = 0.1f;
  // On a smoothed route the nearest point is looked for along the curve, in at most
  // kNearestSteps slides, until a slide is shorter than kNearestStep.
  static constexpr float kNearestStep = 0.05f;
  static constexpr int kNearestSteps = 6;

  // No route: every lookup is a missing reference.
  RouteCircuit() = default;
  // Fewer than two waypoints give no route either.
  RouteCircuit(const std::vector<Vector3>& waypoints, bool smooth);

  bool hasRoute() const { return points_.size() >= 2; }
  bool smooth() const { return smooth_; }
  // Number of waypoints the route was made from (0 without a route).
  std::size_t waypointCount() const { return hasRoute() ? points_.size() - 1 : 0; }
  // Distance once around; 0 without a route.
  float length() const { return hasRoute() ? distances_.back() : 0.0f; }
  // The waypoints with the first repeated at the end, and the distance along the route
  // at each of them (starting at 0, ending at length()).
  const std::vector<Vector3>& points() const { return points_; }
  const std::vector<float>& distances() const { return distances_; }

  // Both throw MissingReference without a route.
  Vector3 PositionAt(float distance) const;
  RoutePoint PointAt(float distance) const;

  // The distance along the route of the route's point nearest to `place` seen from
  // above (heights do not count, so a vehicle in the air or under the ground still has
  // a place). Only legs that reach within `reach` of the distance `around` are searched,
  // so a place followed frame by frame stays on its own part of a route that passes
  // near itself; a negative `around` searches the whole route. The result lies in
  // [0, length()). On a smoothed route the point is on the curve.
  float NearestDistance(Vector3 place, float around = -1.0f, float reach = 0.0f) const;

 private:
  void RequireRoute() const;
  Vector3 Compute(float distance) const;

  // Riders and trackers ask for the same few distances frame after frame: the last
  // answers are kept, by the distance's bits.
  struct Remembered {
    std::uint32_t bits = 0;
    bool valid = false;
    Vector3 position;
  };
  static constexpr std::size_t kRemembered = 2048;
  mutable std::array<Remembered, kRemembered> remembered_{};

  std::vector<Vector3> points_;
  std::vector<float> distances_;
  bool smooth_ = false;
};

}  // namespace tr
