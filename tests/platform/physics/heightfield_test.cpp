// Ground given as a height grid is the same surface as the grid's own triangles: rays
// meet it at the same points with the same normals, and a vehicle drives over it as it
// drives over the triangles.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "test_scene.h"

namespace tr::test {
namespace {

constexpr int kColumns = 40, kRows = 30;
constexpr float kCell = 4.0f;
const Vector3 kCorner{-80.0f, 0.0f, -60.0f};

// Rolling ground with a few sharp steps, so neighbouring cells differ a lot.
float GroundHeight(int c, int r) {
  const float x = static_cast<float>(c), z = static_cast<float>(r);
  float h = 3.0f * std::sin(0.31f * x) * std::cos(0.23f * z) + 0.05f * x;
  if ((c * 7 + r * 3) % 11 == 0) h += 0.8f;
  return h;
}

HeightfieldSettings Grid() {
  HeightfieldSettings g;
  g.columns = kColumns;
  g.rows = kRows;
  g.cellSize = kCell;
  g.corner = kCorner;
  for (int r = 0; r <= kRows; ++r)
    for (int c = 0; c <= kColumns; ++c) g.heights.push_back(GroundHeight(c, r));
  return g;
}

// The same grid as triangles, split the same way.
TriangleMeshSettings GridTriangles() {
  TriangleMeshSettings m;
  for (int r = 0; r <= kRows; ++r)
    for (int c = 0; c <= kColumns; ++c)
      m.vertices.push_back({kCorner.x + kCell * static_cast<float>(c), GroundHeight(c, r),
                            kCorner.z + kCell * static_cast<float>(r)});
  const auto at = [](int c, int r) { return static_cast<std::uint32_t>(r * (kColumns + 1) + c); };
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) m.indices.insert(m.indices.end(), {at(c, r), at(c, r + 1), at(c + 1, r),
                                                                          at(c + 1, r), at(c, r + 1), at(c + 1, r + 1)});
  return m;
}

// Within a centimetre of a cell's side or of the diagonal that splits it.
bool OnACellEdge(Vector3 p) {
  const float gx = (p.x - kCorner.x) / kCell, gz = (p.z - kCorner.z) / kCell;
  const float tx = gx - std::floor(gx), tz = gz - std::floor(gz);
  const float near = 0.01f / kCell;
  return tx < near || tx > 1 - near || tz < near || tz > 1 - near || std::fabs(tx + tz - 1) < near;
}

class Heightfield : public ::testing::Test {
 protected:
  PhysicsWorld gridWorld, meshWorld;
  std::unique_ptr<StaticCollider> grid = gridWorld.AddHeightfield(Grid());
  std::unique_ptr<StaticCollider> mesh = meshWorld.AddTriangleMesh(GridTriangles());
};

TEST_F(Heightfield, RaysMeetItWhereTheyMeetItsTriangles) {
  EXPECT_EQ(grid->TriangleCount(), mesh->TriangleCount());
  struct Ray {
    Vector3 origin, direction;
    float length;
  };
  std::vector<Ray> rays;
  for (float x = -79.5f; x < 80.0f; x += 3.7f)
    for (float z = -59.5f; z < 60.0f; z += 2.9f) rays.push_back({{x, 30.0f, z}, {0, -1, 0}, 60.0f});
  // Slanted, level-ish, from underneath, short of the ground, past the edge, on a cell corner.
  rays.push_back({{-70, 12, -50}, {1, -0.3f, 0.7f}, 200});
  rays.push_back({{60, 2, 40}, {-1, -0.02f, -0.4f}, 150});
  rays.push_back({{10, -20, 5}, {0.1f, 1, 0}, 60});
  rays.push_back({{10, 30, 5}, {0, -1, 0}, 5});
  rays.push_back({{90, 30, 0}, {0, -1, 0}, 60});
  rays.push_back({{kCorner.x + 8 * kCell, 30, kCorner.z + 5 * kCell}, {0, -1, 0}, 60});
  for (const Ray& ray : rays) {
    const std::optional<RayHit> a = gridWorld.RayCast(ray.origin, ray.direction, ray.length);
    const std::optional<RayHit> b = meshWorld.RayCast(ray.origin, ray.direction, ray.length);
    ASSERT_EQ(a.has_value(), b.has_value()) << ray.origin.x << ", " << ray.origin.z;
    if (!a) continue;
    EXPECT_LT(Vector3::Distance(a->point, b->point), 1e-3f) << ray.origin.x << ", " << ray.origin.z;
    if (!OnACellEdge(a->point)) {  // on an edge either triangle's normal is right
      EXPECT_GT(Vector3::Dot(a->normal, b->normal), 0.9999f) << ray.origin.x << ", " << ray.origin.z;
    }
  }
}

TEST_F(Heightfield, AVehicleDrivesOverItAsOverItsTriangles) {
  TestVehicle onGrid = MakeVehicle(gridWorld, {-60, GroundHeight(5, 15) + 1.5f, 0}, Quaternion::Euler({0, 90, 0}));
  TestVehicle onMesh = MakeVehicle(meshWorld, {-60, GroundHeight(5, 15) + 1.5f, 0}, Quaternion::Euler({0, 90, 0}));
  for (TestVehicle* car : {&onGrid, &onMesh}) {
    car->SetMotor(300.0f);
    car->SetSteer(4.0f);
  }
  float furthest = 0.0f;
  for (int step = 0; step < 200; ++step) {  // 4 s over the bumps
    gridWorld.Step(kStep);
    meshWorld.Step(kStep);
    furthest = std::max(furthest, Vector3::Distance(onGrid.body->Position(), onMesh.body->Position()));
  }
  EXPECT_GT(onGrid.body->Position().x, -50.0f) << "it got going";
  EXPECT_LT(furthest, 0.05f) << "the two rides part";
  RecordProperty("furthest_apart_m", std::to_string(furthest));
}

}  // namespace
}  // namespace tr::test
