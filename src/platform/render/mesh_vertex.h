#pragma once
// One vertex of the renderer's meshes, kept free of OpenGL so meshes are built and
// tested as plain data.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace tr {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Vector3 color{1.0f, 1.0f, 1.0f};
  float alpha = 1.0f;
  float glow = 0.0f;  // 1: unlit and barely fogged
};

using MeshVertices = std::vector<MeshVertex>;

// A run of a mesh's elements (indices, or vertices when it has none) and its bounds, so
// a large mesh is drawn only where it can be seen.
struct MeshChunk {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  Vector3 low;
  Vector3 high;
};

}  // namespace tr
