#pragma once
// What an object looks like in the window: one solid primitive placed in the object's
// frame, with a colour. An object may carry several (a tree is a cone on a cylinder).
// Objects without any are drawn from their colliders. Plain data: headless runs load
// and keep it without drawing anything.

#include "platform/core/component.h"

namespace tr {

class MeshShape : public ComponentOf<MeshShape> {
 public:
  static constexpr std::string_view kTypeName = "MeshShape";

  // Cylinders, cones and cans stand along the object's local Y; a wedge rises from -Z
  // (ground level) to +Z (full height), the shape of a ramp.
  enum class Shape { Box, Cylinder, Sphere, Cone, Wedge, Can };

  Shape shape = Shape::Box;
  Vector3 center;                   // in the object's frame, metres
  Vector3 size{1.0f, 1.0f, 1.0f};   // full extents, metres (times the object's scale)
  Vector3 rotation;                 // Euler degrees, in the object's frame
  Vector3 color{0.8f, 0.8f, 0.8f};  // 0..1
  float alpha = 1.0f;               // under 1 is drawn translucent
  bool glow = false;                // unlit, not fogged as much: lamps, neon, the boost flame

  void Describe(FieldBinder& b) override;
};

}  // namespace tr
