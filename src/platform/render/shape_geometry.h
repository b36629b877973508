#pragma once
// The solid shapes the renderer knows, as unit meshes on the CPU, and the placing of a
// shape into a batch of world-space vertices with its colours.
//
// Every unit shape fills -0.5..0.5 on each axis, so a shape's size is its full extent.
// Cylinders, cones and cans stand along Y; a wedge rises from -Z (ground) to +Z (full
// height); the tyre turns about X and its radius is 0.5 like the others; the arrow lies
// flat and points along +Z.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_vertex.h"

namespace tr {

enum class UnitShape { Box, Cylinder, Sphere, Cone, Wedge, Can, Tyre, Arrow };
inline constexpr int kUnitShapeCount = 8;

// Round shapes far away get fewer sides: nobody counts them through the haze.
enum class ShapeDetail { Fine, Coarse };

// World placement of a unit shape: position + rotation * (scale * p).
struct ShapePlacement {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale{1.0f, 1.0f, 1.0f};
};

struct DrawShape {
  UnitShape shape = UnitShape::Box;
  ShapePlacement place;
  Vector3 color{0.8f, 0.8f, 0.8f};
  float alpha = 1.0f;
  bool glow = false;
};

class ShapeGeometry {
 public:
  // Parts of a unit mesh take their colour from the shape's colour: 0 is the colour
  // itself, the others are a can's metal and label or a tyre's rubber and hub.
  struct Vertex {
    Vector3 position;
    Vector3 normal;
    int part = 0;
  };

  ShapeGeometry();
  const std::vector<Vertex>& Unit(UnitShape shape) const { return units_[static_cast<std::size_t>(shape)]; }
  // Appends the shape's triangles in world space; nothing for a shape of zero size.
  void Append(const DrawShape& shape, MeshVertices& out) const;
  // The same shape with shared corners and without zero-area triangles, at the detail
  // asked for: indices into `out` are appended to `indices`.
  void AppendIndexed(const DrawShape& shape, ShapeDetail detail, MeshVertices& out,
                     std::vector<std::uint32_t>& indices) const;

 private:
  // A unit mesh whose corners are shared between its triangles.
  struct Indexed {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
  };
  std::array<std::vector<Vertex>, kUnitShapeCount> units_;
  std::array<Indexed, kUnitShapeCount> fine_, coarse_;
};

Vector3 PartColor(UnitShape shape, int part, Vector3 color);

}  // namespace tr
