#pragma once
// One vertex of the renderer's meshes, kept free of OpenGL so meshes are built and
// tested as plain data.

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

}  // namespace tr
