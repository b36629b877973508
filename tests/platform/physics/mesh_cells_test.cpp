// A fixed triangle mesh's own cells answer as Bullet's mesh shape does: a short ray meets the
// mesh where Bullet's ray meets it, at the same fraction to the bit, and a box said to be clear
// of the mesh is one Bullet finds no contact for. The mesh has bumpy ground split both ways
// with its corners pushed off the cell lines, a steep wall, a deck over the ground (two
// layers) and a leaning sheet that overhangs it.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "lifted_boxes.h"
#include "platform/physics/detail/mesh_cells.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/wheel_model.h"
#include "test_scene.h"

namespace tr::detail {
namespace {

constexpr int kColumns = 12, kRows = 10;
constexpr float kCell = 2.0f;
constexpr float kCornerX = -12.0f, kCornerZ = -10.0f;

struct Mesh {
  std::vector<float> vertices;
  std::vector<int> indices;

  int Add(float x, float y, float z) {
    vertices.insert(vertices.end(), {x, y, z});
    return static_cast<int>(vertices.size() / 3 - 1);
  }
  void Triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
  btVector3 Vertex(int i) const { return {vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]}; }
};

float Ground(int c, int r) {
  return 1.5f * std::sin(0.7f * static_cast<float>(c)) * std::cos(0.5f * static_cast<float>(r)) +
         ((c * 5 + r * 3) % 7 == 0 ? 0.6f : 0.0f);
}

// With `jitter` the ground's inner corners are pushed off the lines, so triangles straddle cells
// of any size; without it every ground triangle's bounds end on the cells' lines.
Mesh MakeMesh(bool jitter) {
  Mesh m;
  const auto at = [](int c, int r) { return r * (kColumns + 1) + c; };
  for (int r = 0; r <= kRows; ++r)
    for (int c = 0; c <= kColumns; ++c) {
      const bool inner = jitter && c > 0 && c < kColumns && r > 0 && r < kRows;
      const float dx = inner ? 0.3f * std::sin(1.3f * static_cast<float>(c * 7 + r)) : 0.0f;
      const float dz = inner ? 0.3f * std::cos(0.9f * static_cast<float>(c + r * 5)) : 0.0f;
      m.Add(kCornerX + kCell * static_cast<float>(c) + dx, Ground(c, r), kCornerZ + kCell * static_cast<float>(r) + dz);
    }
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      if ((c + r) % 2 == 0) {
        m.Triangle(at(c, r), at(c, r + 1), at(c + 1, r));
        m.Triangle(at(c + 1, r), at(c, r + 1), at(c + 1, r + 1));
      } else {
        m.Triangle(at(c, r), at(c, r + 1), at(c + 1, r + 1));
        m.Triangle(at(c, r), at(c + 1, r + 1), at(c + 1, r));
      }
    }
  // A wall standing on the plane x = 6.5.
  const int w0 = m.Add(6.5f, -3, -3), w1 = m.Add(6.5f, -3, 3), w2 = m.Add(6.5f, 5, 3), w3 = m.Add(6.5f, 5, -3);
  m.Triangle(w0, w1, w2);
  m.Triangle(w0, w2, w3);
  // A deck at 2.5 m over the ground, facing up.
  const int d0 = m.Add(-6, 2.5f, -4), d1 = m.Add(-6, 2.5f, 2), d2 = m.Add(0, 2.5f, 2), d3 = m.Add(0, 2.5f, -4);
  m.Triangle(d0, d1, d2);
  m.Triangle(d0, d2, d3);
  // A sheet leaning out over the ground.
  const int s0 = m.Add(2, 4.5f, 4), s1 = m.Add(5, 4.5f, 4), s2 = m.Add(3.5f, 0.5f, 8);
  m.Triangle(s0, s1, s2);
  return m;
}

// Bullet's own mesh shape over the same triangles, in a collision world.
class MeshCellsTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    array_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh_.indices.size() / 3), mesh_.indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(mesh_.vertices.size() / 3), mesh_.vertices.data(), 3 * static_cast<int>(sizeof(float)));
    shape_ = std::make_unique<btBvhTriangleMeshShape>(array_.get(), true, true);
    ground_.setCollisionShape(shape_.get());
    world_.addCollisionObject(&ground_);
    world_.updateAabbs();
  }

  Mesh mesh_ = MakeMesh(GetParam());
  MeshCells cells_{mesh_.vertices, mesh_.indices};
  std::unique_ptr<btTriangleIndexVertexArray> array_;
  std::unique_ptr<btBvhTriangleMeshShape> shape_;
  btCollisionObject ground_;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_{&dispatcher_, &broadphase_, &configuration_};
};

struct Ray {
  std::string what;
  btVector3 from, to;
};

// What both sides found for one ray; `cells` false when the cells left the ray to Bullet.
struct Answers {
  bool cells = false;
  bool ours = false, bullets = false;
  btScalar ourFraction = 1, bulletFraction = 1;
  btVector3 ourNormal{0, 0, 0}, bulletNormal{0, 0, 0};
};

Answers Ask(const MeshCells& cells, btCollisionWorld& world, const Ray& ray, unsigned flags) {
  Answers a;
  btCollisionWorld::ClosestRayResultCallback bullet(ray.from, ray.to);
  bullet.m_flags = flags;
  world.rayTest(ray.from, ray.to, bullet);
  a.bullets = bullet.hasHit();
  a.bulletFraction = bullet.m_closestHitFraction;
  a.bulletNormal = bullet.m_hitNormalWorld;
  const MeshRayOutcome outcome = cells.Cast(ray.from, ray.to, flags, 1, a.ourFraction, a.ourNormal);
  a.cells = outcome != MeshRayOutcome::TooLong;
  a.ours = outcome == MeshRayOutcome::Hit;
  return a;
}

// Every triangle Bullet's own test says the ray meets, one by one.
struct EveryHit final : btTriangleRaycastCallback {
  EveryHit(const btVector3& from, const btVector3& to, unsigned flags) : btTriangleRaycastCallback(from, to, flags) {}
  btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
    hits.push_back({fraction, normal});
    return m_hitFraction;  // keep looking over the whole ray
  }
  struct Hit {
    btScalar fraction;
    btVector3 normal;
  };
  std::vector<Hit> hits;
};

void ExpectSame(const Mesh& mesh, const Answers& a, const Ray& ray, unsigned flags) {
  ASSERT_TRUE(a.cells) << ray.what << ": left to Bullet";
  ASSERT_EQ(a.ours, a.bullets) << ray.what;
  if (!a.bullets) return;
  // Both keep the least fraction of the same test over every triangle that can be met.
  EXPECT_EQ(a.ourFraction, a.bulletFraction) << ray.what;
  if (a.ourNormal == a.bulletNormal) return;
  // Through a corner or down an edge several triangles are met at that same fraction, and
  // the two may keep different ones of them: ours must be one of them.
  EveryHit every(ray.from, ray.to, flags);
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    btVector3 corners[3] = {mesh.Vertex(mesh.indices[i]), mesh.Vertex(mesh.indices[i + 1]),
                            mesh.Vertex(mesh.indices[i + 2])};
    every.processTriangle(corners, 0, static_cast<int>(i / 3));
  }
  int tied = 0;
  bool found = false;
  for (const EveryHit::Hit& hit : every.hits) {
    if (hit.fraction != a.ourFraction) continue;
    ++tied;
    found = found || hit.normal == a.ourNormal;
  }
  EXPECT_TRUE(found && tied > 1) << ray.what << ": not one of the nearest triangles";
}

TEST_P(MeshCellsTest, ARayMeetsTheMeshWhereBulletsRayDoes) {
  ASSERT_FALSE(cells_.Empty());
  const btVector3 corner = mesh_.Vertex(3 * (kColumns + 1) + 4);  // an inner corner of six triangles
  const btVector3 edgeA = mesh_.Vertex(5 * (kColumns + 1) + 6), edgeB = mesh_.Vertex(6 * (kColumns + 1) + 6);
  const btVector3 onEdge = edgeA.lerp(edgeB, 0.37f);
  const btVector3 down(0, -4, 0);
  const std::vector<Ray> table = {
      {"straight down", {3.3f, 4, -7.1f}, {3.3f, -4, -7.1f}},
      {"slanted like a tilted vehicle", {-9.2f, 3, 5.5f}, {-8.1f, -3, 6.2f}},
      {"through a corner shared by six triangles", corner + btVector3(0, 2, 0), corner + down},
      {"down a shared edge", onEdge + btVector3(0, 2, 0), onEdge + down},
      {"grazing along a shared edge", edgeA + btVector3(0, 0.01f, 0) - (edgeB - edgeA) * 0.2f,
       edgeB + btVector3(0, -0.01f, 0)},
      {"short of the ground", {1, 5, 1}, {1, 4, 1}},
      {"beside the mesh", {14, 3, 0}, {14, -3, 0}},
      {"beyond a far corner", {12.4f, 3, 10.4f}, {12.4f, -3, 10.4f}},
      {"on the mesh's rim", {12, 3, 0}, {12, -3, 0}},
      {"just past the rim, within Bullet's edge tolerance", {12.0001f, 3, 0.5f}, {12.0001f, -3, 0.5f}},
      {"down a line between cells", {-6, 3, 1.3f}, {-6, -3, 1.3f}},
      {"from under the ground (a back face)", {-3.1f, -4, 7.3f}, {-3.1f, 3, 7.3f}},
      {"level into the wall", {5.5f, 1, 0.4f}, {7.5f, 1, 0.4f}},
      {"level into the wall from behind", {7.5f, 1, -1.2f}, {5.5f, 1, -1.2f}},
      {"along the wall's plane", {6.5f, 1, -4}, {6.5f, 1, -3.5f}},
      {"onto the deck, over the ground (nearest wins)", {-3, 5, -1}, {-3, -4, -1}},
      {"up into the deck from between the layers", {-3, 1.8f, -1}, {-3, 3, -1}},
      {"onto the leaning sheet, over the ground", {3.5f, 6, 5}, {3.5f, -3, 5}},
      {"ending exactly on the deck", {-2, 3, 0}, {-2, 2.5f, 0}},
      {"no length", {2, 3, 2}, {2, 3, 2}},
  };
  for (const unsigned flags : {0u, unsigned(btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest),
                               unsigned(btTriangleRaycastCallback::kF_FilterBackfaces)}) {
    for (const Ray& ray : table) ExpectSame(mesh_, Ask(cells_, world_, ray, flags), ray, flags);
  }
  // The deck is met before the ground under it, the wall from either side.
  const Answers deck = Ask(cells_, world_, table[15], 0);
  EXPECT_NEAR(deck.ourFraction * 9, 2.5f, 1e-4f);
  EXPECT_NEAR(deck.ourNormal.y(), 1, 1e-6f);
  const Answers back = Ask(cells_, world_, table[13], 0);
  EXPECT_NEAR(back.ourNormal.x(), 1, 1e-6f) << "the normal faces the ray's start";
}

TEST_P(MeshCellsTest, ShortRaysEverywhereMeetTheMeshAsBulletsDo) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> across(-13.0f, 13.0f), height(-2.0f, 3.5f), aim(-1.0f, 1.0f),
      length(0.2f, 2.0f);
  int hits = 0, rays = 0;
  for (int i = 0; i < 4000; ++i) {
    const btVector3 from(across(random), height(random), across(random) * 0.85f);
    btVector3 direction(aim(random), aim(random) - 0.5f, aim(random));
    if (direction.length2() < 1e-4f) continue;
    const Ray ray{"random ray " + std::to_string(i), from, from + direction.normalized() * length(random)};
    const Answers a = Ask(cells_, world_, ray, btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest);
    ExpectSame(mesh_, a, ray, btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest);
    ++rays;
    hits += a.bullets ? 1 : 0;
  }
  // Straight down through every corner and the middle of every edge of the ground.
  for (int r = 0; r <= kRows; ++r)
    for (int c = 0; c <= kColumns; ++c) {
      const btVector3 v = mesh_.Vertex(r * (kColumns + 1) + c);
      std::vector<btVector3> points = {v};
      if (c < kColumns) points.push_back(v.lerp(mesh_.Vertex(r * (kColumns + 1) + c + 1), 0.5f));
      if (r < kRows) points.push_back(v.lerp(mesh_.Vertex((r + 1) * (kColumns + 1) + c), 0.5f));
      for (const btVector3& p : points) {
        const Ray ray{"down at " + std::to_string(c) + ", " + std::to_string(r), p + btVector3(0, 0.4f, 0),
                      p - btVector3(0, 0.6f, 0)};
        const Answers a = Ask(cells_, world_, ray, 0);
        ExpectSame(mesh_, a, ray, 0);
        ++rays;
        hits += a.bullets ? 1 : 0;
      }
    }
  EXPECT_GT(hits, rays / 6) << hits << " of " << rays;
}

TEST_P(MeshCellsTest, ALongRayIsLeftToBullet) {
  btScalar fraction = 1;
  btVector3 normal(0, 0, 0);
  EXPECT_EQ(cells_.Cast({-11, 3, -9}, {11, -3, 9}, 0, 1, fraction, normal), MeshRayOutcome::TooLong);
}

TEST_P(MeshCellsTest, ABoxClearOfTheMeshHasNoContactWithIt) {
  test::LiftedBoxes boxes(world_, 11.0f);
  int clear = 0, hovering = 0, clearWhileHovering = 0;
  for (int i = 0; i < 2000; ++i) {
    test::LiftedBox b = boxes.Next();
    btCollisionObject object;
    object.setCollisionShape(&b.shape);
    object.setWorldTransform(b.pose);
    test::Contacts contacts;
    world_.contactPairTest(&object, &ground_, contacts);
    const bool saidClear = BoxClearOfMesh(cells_, b.pose, b.shape.getHalfExtentsWithMargin(), b.low, b.high, 0.1f);
    if (saidClear) {
      ++clear;
      EXPECT_EQ(contacts.count, 0) << "box " << i << " at " << b.gap << " m";
    }
    // Over the bumpy ground only, away from the wall, the deck and the sheet.
    if (b.gap > 0.3f && b.high.z() < -4.2f) {
      ++hovering;
      clearWhileHovering += saidClear ? 1 : 0;
    }
  }
  EXPECT_GT(clear, 0);
  // How often the short cut works, not whether it is right (that is the check above): the
  // random boxes fall a little differently with another compiler's arithmetic, so the bar
  // leaves room below the nine in ten seen with either.
  EXPECT_GE(clearWhileHovering * 100, hovering * 85)
      << clearWhileHovering << " of " << hovering << ": boxes well above the ground are seen to be clear of it";
}

INSTANTIATE_TEST_SUITE_P(Meshes, MeshCellsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "CornersOffTheLines" : "CornersOnTheLines");
                         });

// Through the world: a mesh placed turned and moved, wheels over it at many places. Each wheel's
// contact is where Bullet's own ray, cast in the same world, meets the mesh.
TEST(MeshCellsInTheWorld, AWheelOnATurnedMeshStandsWhereBulletsRayMeetsIt) {
  PhysicsWorld world;
  world.SetSubSteps(1);  // the wheels look from the pose set before the step
  const Mesh m = MakeMesh(true);
  TriangleMeshSettings settings;
  for (std::size_t i = 0; i < m.vertices.size(); i += 3)
    settings.vertices.push_back({m.vertices[i], m.vertices[i + 1], m.vertices[i + 2]});
  for (const int i : m.indices) settings.indices.push_back(static_cast<std::uint32_t>(i));
  settings.position = {40, -2, 15};
  settings.rotation = Quaternion::Euler(6, 35, -4);
  const auto ground = world.AddTriangleMesh(settings);
  test::TestVehicle vehicle = test::MakeVehicle(world, {40, 0, 15});

  std::mt19937 random(3);
  std::uniform_real_distribution<float> across(-10.0f, 10.0f), heading(0.0f, 360.0f);
  int grounded = 0;
  for (int i = 0; i < 300; ++i) {
    // A spot over the mesh, the vehicle lifted to stand a little into its travel there.
    const Vector3 spot = settings.position + settings.rotation * Vector3{across(random), 0, across(random) * 0.8f};
    const auto below = world.RayCast(spot + Vector3{0, 20, 0}, {0, -1, 0}, 40, vehicle.body.get());
    if (!below) continue;
    const Quaternion rotation = Quaternion::Euler(0, heading(random), 0);
    vehicle.body->Teleport(below->point + Vector3{0, test::kRideHeight, 0}, rotation);
    vehicle.body->SetLinearVelocity({});
    vehicle.body->SetAngularVelocity({});
    world.Step(test::kStep);
    for (const auto& wheel : vehicle.wheels) {
      const WheelContactSettings& s = wheel->Settings();
      const Vector3 top = below->point + Vector3{0, test::kRideHeight, 0} + rotation * s.localPosition;
      const auto expected =
          world.RayCast(top, rotation * Vector3{0, -1, 0}, s.suspensionDistance + s.radius, vehicle.body.get());
      ASSERT_EQ(wheel->IsGrounded(), expected.has_value()) << "spot " << i;
      if (!expected) continue;
      ++grounded;
      const WheelHit& hit = wheel->GroundHit();
      EXPECT_LT((hit.point - expected->point).magnitude(), 1e-4f) << "spot " << i;
      EXPECT_GT(Vector3::Dot(hit.normal, expected->normal), 0.9999f) << "spot " << i;
    }
  }
  EXPECT_GT(grounded, 500) << grounded;
}

}  // namespace
}  // namespace tr::detail
