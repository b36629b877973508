#pragma once
// What a frame shows, read from the loaded scenes without touching OpenGL: the view,
// the shaded boxes, the wheels and the road ribbon. Kept apart from the GL calls so the
// choice of what is drawn (and in which colour) is plain data.

#include <vector>

#include "platform/core/math.h"
#include "platform/render/gl_math.h"
#include "platform/render/gl_mesh.h"

namespace tr {

class Engine;

struct DrawView {
  Vector3 position{0, 25, -50};  // without a camera: above the origin, looking ahead
  Quaternion rotation = Quaternion::LookRotation(Vector3{0, -25, 80});
  float fieldOfView = 60.0f;
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
};

struct DrawItem {
  Mat4 model;
  Mat4 normal;  // rotation with the inverse scale, for the normals of stretched meshes
  Vector3 color;
  float alpha = 1.0f;
};

struct DrawList {
  DrawView view;
  std::vector<DrawItem> boxes;       // opaque
  std::vector<DrawItem> glassBoxes;  // translucent (checkpoint gates)
  std::vector<DrawItem> wheels;      // unit cylinders
  std::vector<MeshVertex> road;      // world-space triangles
};

// Half the road's width, and its lift above the route to stay clear of the ground.
inline constexpr float kRoadHalfWidth = 4.0f;
inline constexpr float kRoadLift = 0.04f;
inline constexpr float kRoadSampleStep = 2.0f;

DrawList GatherDrawList(Engine& engine);

}  // namespace tr
