// The height grid's own short cuts answer as Bullet's grid shape does: a wheel's ray meets
// the grid where Bullet's ray meets it, and a box said to be clear of the grid is one that
// Bullet finds no contact for.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "lifted_boxes.h"
#include "platform/physics/detail/grid_ray.h"

namespace tr::detail {
namespace {

constexpr int kColumns = 12, kRows = 10;
constexpr float kCell = 2.0f;
constexpr float kCornerX = -12.0f, kCornerZ = -10.0f;

// Bumpy, with a few sharp steps so that neighbouring cells lean different ways.
std::vector<float> Heights() {
  std::vector<float> h;
  for (int r = 0; r <= kRows; ++r)
    for (int c = 0; c <= kColumns; ++c)
      h.push_back(1.5f * std::sin(0.7f * static_cast<float>(c)) * std::cos(0.5f * static_cast<float>(r)) +
                  ((c * 5 + r * 3) % 7 == 0 ? 0.6f : 0.0f));
  return h;
}

// Bullet's own grid shape over the same heights, placed as the physics world places it.
class GridClearance : public ::testing::Test {
 protected:
  void SetUp() override {
    low_ = *std::min_element(heights_.begin(), heights_.end());
    high_ = *std::max_element(heights_.begin(), heights_.end());
    shape_ = std::make_unique<btHeightfieldTerrainShape>(kColumns + 1, kRows + 1, heights_.data(), low_, high_, 1,
                                                         false);
    shape_->setLocalScaling({kCell, 1, kCell});
    ground_.setCollisionShape(shape_.get());
    ground_.setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                          {kCornerX + 0.5f * kCell * kColumns, 0.5f * (low_ + high_),
                                           kCornerZ + 0.5f * kCell * kRows}));
    world_.addCollisionObject(&ground_);
    world_.updateAabbs();
  }

  std::vector<float> heights_ = Heights();
  HeightGrid grid_{heights_.data(), kColumns, kRows, kCell, kCornerX, kCornerZ};
  float low_ = 0, high_ = 0;
  std::unique_ptr<btHeightfieldTerrainShape> shape_;
  btCollisionObject ground_;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_{&dispatcher_, &broadphase_, &configuration_};
};

TEST_F(GridClearance, AWheelsRayMeetsTheGridWhereBulletsRayDoes) {
  struct Ray {
    btVector3 from, to;
  };
  std::vector<Ray> rays;
  // Straight down over the grid, on cell sides, corners and diagonals too (not on the grid's
  // outer rim, where Bullet itself answers one way on some sides and the other on others).
  for (float x = -11.5f; x <= 11.5f; x += 0.5f)
    for (float z = -9.5f; z <= 9.5f; z += 0.5f) rays.push_back({{x, 3.5f, z}, {x, -2.5f, z}});
  // Leaning (a tilted vehicle), level, from below, short of the ground, off the grid.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(-11.5f, 11.5f), lean(-0.6f, 0.6f);
  for (int i = 0; i < 400; ++i) {
    const btVector3 top(across(random), 3.0f, across(random) * 0.85f);
    rays.push_back({top, top + btVector3(lean(random), -6.0f, lean(random))});
  }
  rays.push_back({{1.1f, 0.2f, 0.3f}, {3.7f, 0.2f, 0.9f}});
  rays.push_back({{1.0f, -3.0f, 1.0f}, {1.0f, 3.0f, 1.0f}});
  rays.push_back({{1.0f, 5.0f, 1.0f}, {1.0f, 4.0f, 1.0f}});
  rays.push_back({{13.0f, 3.0f, 0.0f}, {13.0f, -3.0f, 0.0f}});
  rays.push_back({{11.9f, 3.0f, 9.9f}, {12.4f, -3.0f, 10.4f}});

  int hits = 0;
  for (const Ray& ray : rays) {
    btCollisionWorld::ClosestRayResultCallback bullet(ray.from, ray.to);
    world_.rayTest(ray.from, ray.to, bullet);
    btScalar fraction = 1;
    btVector3 normal(0, 0, 0);
    const GridRayOutcome ours = CastGridRay(grid_, ray.from, ray.to, 1, fraction, normal);
    ASSERT_NE(ours, GridRayOutcome::TooLong);
    ASSERT_EQ(ours == GridRayOutcome::Hit, bullet.hasHit()) << ray.from.x() << ", " << ray.from.z();
    if (!bullet.hasHit()) continue;
    ++hits;
    const btVector3 at = ray.from.lerp(ray.to, fraction);
    EXPECT_LT(at.distance(bullet.m_hitPointWorld), 1e-4f) << ray.from.x() << ", " << ray.from.z();
    // On an edge either triangle's normal is right; off the edges they are the same.
    const btScalar gx = (at.x() - kCornerX) / kCell, gz = (at.z() - kCornerZ) / kCell;
    const btScalar tx = gx - std::floor(gx), tz = gz - std::floor(gz);
    const bool onEdge = tx < 1e-3f || tx > 1 - 1e-3f || tz < 1e-3f || tz > 1 - 1e-3f || std::fabs(tx + tz - 1) < 1e-3f;
    if (!onEdge) {
      EXPECT_GT(normal.dot(bullet.m_hitNormalWorld.normalized()), 0.9999f) << at.x() << ", " << at.z();
    }
  }
  EXPECT_GT(hits, 1000);
}

TEST_F(GridClearance, ABoxClearOfTheGridHasNoContactWithIt) {
  test::LiftedBoxes boxes(world_, 10.0f);
  int clear = 0, hovering = 0, clearWhileHovering = 0;
  for (int i = 0; i < 2000; ++i) {
    test::LiftedBox b = boxes.Next();
    btCollisionObject object;
    object.setCollisionShape(&b.shape);
    object.setWorldTransform(b.pose);
    test::Contacts contacts;
    world_.contactPairTest(&object, &ground_, contacts);
    const bool saidClear = BoxClearOfGrid(grid_, b.pose, b.shape.getHalfExtentsWithMargin(), b.low, b.high, 0.1f);
    if (saidClear) {
      ++clear;
      EXPECT_EQ(contacts.count, 0) << "box " << i << " at " << b.gap << " m";
    }
    if (b.gap > 0.3f) {
      ++hovering;
      clearWhileHovering += saidClear ? 1 : 0;
    }
  }
  EXPECT_GT(clear, 0);
  EXPECT_GT(clearWhileHovering, hovering * 9 / 10) << "boxes well above the ground are seen to be clear of it";
}

}  // namespace
}  // namespace tr::detail
