#include "platform/route/route_circuit.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/missing_reference.h"

namespace tr {

namespace {

// Uniform Catmull-Rom between p1 (t = 0) and p2 (t = 1), shaped by the neighbours p0 and p3.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  float t2 = t * t;
  float t3 = t2 * t;
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

}  // namespace

RouteCircuit::RouteCircuit(const std::vector<Vector3>& waypoints, bool smooth) : smooth_(smooth) {
  if (waypoints.size() < 2) return;
  points_ = waypoints;
  points_.push_back(waypoints.front());  // closes the loop
  distances_.reserve(points_.size());
  // Summed in double so that long routes of many legs keep their length.
  double total = 0.0;
  distances_.push_back(0.0f);
  for (std::size_t i = 1; i < points_.size(); ++i) {
    total += Vector3::Distance(points_[i - 1], points_[i]);
    distances_.push_back(static_cast<float>(total));
  }
}

void RouteCircuit::RequireRoute() const {
  if (!hasRoute()) throw MissingReference("the route has fewer than two waypoints");
}

Vector3 RouteCircuit::PositionAt(float distance) const {
  RequireRoute();
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(distance);
  Remembered& r = remembered_[(bits ^ (bits >> 11) ^ (bits >> 19)) % kRemembered];
  if (!r.valid || r.bits != bits) r = {bits, true, Compute(distance)};
  return r.position;
}

Vector3 RouteCircuit::Compute(float distance) const {
  const double total = length();
  // All waypoints in one place: the route is that place.
  if (!(total > 0.0) || !std::isfinite(distance)) return points_.front();

  // A distance already within the lap is its own remainder: fmod is only for the others.
  float wrapped = distance;
  if (!(distance >= 0.0f && static_cast<double>(distance) < total)) {
    double d = std::fmod(static_cast<double>(distance), total);
    if (d < 0.0) d += total;
    wrapped = static_cast<float>(d);
  }
  if (wrapped >= distances_.back()) wrapped = 0.0f;  // rounding landed on the end: the start again

  // The leg whose range [start, end) holds the distance; legs of zero length never do.
  auto after = std::upper_bound(distances_.begin(), distances_.end(), wrapped);
  const std::size_t leg = static_cast<std::size_t>(after - distances_.begin()) - 1;
  const float start = distances_[leg];
  const float t = (wrapped - start) / (distances_[leg + 1] - start);

  if (!smooth_) return Vector3::LerpUnclamped(points_[leg], points_[leg + 1], t);

  // Neighbours wrap around the loop of waypoints (the repeated end point is not one).
  // (leg is below n, and n is at least 2, so each wraps at most once.)
  const std::size_t n = waypointCount();
  const std::size_t before = leg == 0 ? n - 1 : leg - 1;
  const std::size_t next = leg + 1 == n ? 0 : leg + 1;
  const std::size_t afterNext = leg + 2 >= n ? leg + 2 - n : leg + 2;
  return CatmullRom(points_[before], points_[leg], points_[next], points_[afterNext], t);
}

float RouteCircuit::NearestDistance(Vector3 place, float around, float reach) const {
  RequireRoute();
  const float total = length();
  if (!(total > 0.0f)) return 0.0f;
  const bool everywhere = !(around >= 0.0f) || !(reach >= 0.0f) || !(reach < total * 0.5f);
  if (!everywhere) around = std::fmod(around, total);
  float best = -1.0f, bestGap = 0.0f;
  for (std::size_t leg = 0; leg + 1 < points_.size(); ++leg) {
    const float start = distances_[leg], length = distances_[leg + 1] - start;
    if (!(length > 0.0f)) continue;
    // The part of the leg to search, as offsets from its start.
    float lo = 0.0f, hi = length;
    if (!everywhere) {
      // Where the leg starts, seen from `around`: within half a lap either way.
      float offset = std::fmod(start - around + total * 1.5f, total) - total * 0.5f;
      lo = std::max(offset, -reach) - offset;
      hi = std::min(offset + length, reach) - offset;
      if (lo > hi) continue;
    }
    const Vector3 a = points_[leg], b = points_[leg + 1];
    const float dx = b.x - a.x, dz = b.z - a.z, flat = dx * dx + dz * dz;
    const float t = flat > 1e-8f ? ((place.x - a.x) * dx + (place.z - a.z) * dz) / flat : 0.0f;
    const float along = std::clamp(t * length, lo, hi);
    const float u = along / length;
    const float gx = a.x + dx * u - place.x, gz = a.z + dz * u - place.z;
    const float gap = gx * gx + gz * gz;
    if (best < 0.0f || gap < bestGap) {
      best = start + along;
      bestGap = gap;
    }
  }
  if (best < 0.0f) return around;
  if (smooth_) {
    // The curve bows away from the straight legs: slide along it from the distance found
    // to the foot of the perpendicular from the place, a few steps along the tangent.
    const auto gapAt = [&](float d) {
      const Vector3 p = PositionAt(d);
      return (p.x - place.x) * (p.x - place.x) + (p.z - place.z) * (p.z - place.z);
    };
    const auto inReach = [&](float d) {
      return everywhere || std::fabs(std::fmod(d - around + total * 1.5f, total) - total * 0.5f) <= reach;
    };
    const float start = best, startGap = gapAt(best);
    for (int i = 0; i < kNearestSteps; ++i) {
      const RoutePoint p = PointAt(best);
      const float tx = p.direction.x, tz = p.direction.z, flat = std::sqrt(tx * tx + tz * tz);
      if (!(flat > 1e-4f)) break;
      const float step = ((place.x - p.position.x) * tx + (place.z - p.position.z) * tz) / flat;
      if (!inReach(best + step)) break;
      best += step;
      if (std::fabs(step) < kNearestStep) break;
    }
    if (!(gapAt(best) <= startGap)) best = start;
    best = std::fmod(std::fmod(best, total) + total, total);
  }
  return best >= total ? 0.0f : best;
}

RoutePoint RouteCircuit::PointAt(float distance) const {
  Vector3 here = PositionAt(distance);
  Vector3 ahead = PositionAt(distance + kDirectionStep);
  return {here, (ahead - here).normalized()};
}

}  // namespace tr
