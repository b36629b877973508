#pragma once
// A river's bed pressed into a terrain: along an open polyline the land sinks to the bed
// within the river's half width and slopes back up over its banks. The road keeps its
// own height, so where the river meets it the road runs through the water: a ford.

#include <vector>

#include "platform/core/math.h"

namespace tr {

struct RiverShape {
  std::vector<Vector3> points;  // world points in order; heights ignored
  float halfWidth = 8.0f;       // metres from the middle to where the banks start
  float banks = 12.0f;          // metres over which the land rises back
  float bed = 0.0f;             // world height of the river's bed

  bool empty() const { return points.size() < 2; }
};

// The height `h` at (x, z) after the river; `offRoad` is 0 on the road and 1 beyond its
// shoulder, and the river only sinks the land as far as that lets it.
float PressRiver(const RiverShape& river, float x, float z, float h, float offRoad);

}  // namespace tr
