// Shapes that never move, as cells of ground drawn only in view and coarser far away;
// and the shared-corner form of each unit shape covering the same surface.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/gl_math.h"
#include "platform/render/shape_geometry.h"
#include "platform/render/static_scenery.h"

namespace tr {
namespace {

float Area(const Vector3& a, const Vector3& b, const Vector3& c) { return 0.5f * Vector3::Cross(b - a, c - a).magnitude(); }

TEST(StaticSceneryTest, IndexedShapesCoverTheSameSurfaceAndFarOnesHaveFewerTriangles) {
  const ShapeGeometry geometry;
  for (UnitShape shape : {UnitShape::Box, UnitShape::Cylinder, UnitShape::Sphere, UnitShape::Cone, UnitShape::Wedge,
                          UnitShape::Can, UnitShape::Tyre, UnitShape::Arrow}) {
    const DrawShape s{shape, {{5, 1, -3}, Quaternion::Euler({0, 30, 0}), {2, 3, 4}}, {0.5f, 0.4f, 0.3f}, 1.0f, false};
    MeshVertices plain;
    geometry.Append(s, plain);
    float plainArea = 0;
    for (std::size_t i = 0; i + 2 < plain.size(); i += 3)
      plainArea += Area(plain[i].position, plain[i + 1].position, plain[i + 2].position);
    std::size_t previous = 0;
    for (ShapeDetail detail : {ShapeDetail::Fine, ShapeDetail::Coarse}) {
      MeshVertices vertices;
      std::vector<std::uint32_t> indices;
      geometry.AppendIndexed(s, detail, vertices, indices);
      ASSERT_EQ(indices.size() % 3, 0u);
      float area = 0;
      for (std::size_t i = 0; i < indices.size(); i += 3) {
        ASSERT_LT(indices[i + 2], vertices.size());
        area += Area(vertices[indices[i]].position, vertices[indices[i + 1]].position, vertices[indices[i + 2]].position);
      }
      EXPECT_LT(vertices.size(), indices.size()) << "corners are not shared, shape " << static_cast<int>(shape);
      if (detail == ShapeDetail::Fine) {
        EXPECT_NEAR(area, plainArea, plainArea * 1e-3f) << "shape " << static_cast<int>(shape);
      } else {
        // Fewer sides give a little less surface, never a different shape.
        EXPECT_NEAR(area, plainArea, plainArea * 0.15f) << "shape " << static_cast<int>(shape);
        EXPECT_LE(indices.size(), previous);
      }
      previous = indices.size();
    }
  }
}

TEST(StaticSceneryTest, DrawsOnlyCellsInViewNearestFirstFarOnesCoarseAndWideOnesApart) {
  const ShapeGeometry geometry;
  std::vector<DrawShape> shapes;
  // A row of cylinders along +Z every 40 m, and one behind the camera.
  for (int i = 0; i < 20; ++i)
    shapes.push_back({UnitShape::Cylinder, {{0, 1, 10.0f + 40.0f * i}, Quaternion::identity(), {1, 2, 1}}});
  shapes.push_back({UnitShape::Cylinder, {{0, 1, -200}, Quaternion::identity(), {1, 2, 1}}});
  // A ground slab under them goes apart, however near the others stand.
  shapes.push_back({UnitShape::Box, {{5, -0.5f, 20}, Quaternion::identity(), {60, 1, 60}}});
  StaticScenery scenery;
  scenery.Build(shapes, geometry);
  ASSERT_EQ(scenery.cells().size(), shapes.size());
  EXPECT_TRUE(scenery.cells().back().wide);
  const Mat4 viewProjection = PerspectiveMatrix(60, 16.0f / 9.0f, 0.3f, 1000) *
                              ViewMatrix({0, 2, 0}, Quaternion::LookRotation({0, 0, 1}));
  std::vector<MeshChunk> runs, wide;
  scenery.Select(Frustum(viewProjection), {{0, 2, 0}, 100.0f, 500.0f}, runs, wide);
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_EQ(wide.front().first, scenery.cells().back().fine.first);
  // In front and within 500 m: the cylinders at 10, 50, ... 490.
  ASSERT_EQ(runs.size(), 13u);
  const StaticScenery::Cell& nearest = scenery.cells()[1];  // cells keep the order of their ground
  EXPECT_EQ(runs.front().first, nearest.fine.first);
  for (std::size_t i = 1; i < runs.size(); ++i) EXPECT_LE(runs[i - 1].low.z, runs[i].low.z);
  EXPECT_EQ(runs.back().first, scenery.cells()[13].coarse.first);
  EXPECT_LT(runs.back().count, runs.front().count);
}

}  // namespace
}  // namespace tr
