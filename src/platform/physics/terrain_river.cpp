/*
 * Lowers a land height towards a river bed according to its plan distance from the nearest leg of
 * an open polyline, with the road's share of the sinking taken last.
 */
#include "platform/physics/terrain_river.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tr {

float PressRiver(const RiverShape& river, float x, float z, float h, float offRoad) {
  if (river.empty()) return h;
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i + 1 < river.points.size(); ++i) {
    const Vector3 a = river.points[i], b = river.points[i + 1];
    const float dx = b.x - a.x, dz = b.z - a.z, len = dx * dx + dz * dz;
    const float t = len > 1e-8f ? std::clamp(((x - a.x) * dx + (z - a.z) * dz) / len, 0.0f, 1.0f) : 0.0f;
    const float ex = a.x + dx * t - x, ez = a.z + dz * t - z;
    best = std::min(best, ex * ex + ez * ez);
  }
  const float d = std::sqrt(best);
  const float banks = std::max(river.banks, 0.5f);
  float u = std::clamp((d - river.halfWidth) / banks, 0.0f, 1.0f);
  u = u * u * (3.0f - 2.0f * u);  // 0 in the river, 1 beyond its banks
  // With half width 8, banks 12, bed 0 and h 10, a distance of 14 gives u 0.5 and height 5. The
  // min leaves land already below the bed alone.
  const float pressed = std::min(h, river.bed + (h - river.bed) * u);
  return h + (pressed - h) * std::clamp(offRoad, 0.0f, 1.0f);
}

}  // namespace tr
