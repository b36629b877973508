#pragma once
// Random boxes over the ground of a collision world, for the clearance tests: each a little
// turned and lifted so that its lowest corner is `gap` above the highest ground under it
// (the first surface down from high above: a deck or sheet where there is one), and a
// count of the contacts Bullet finds between such a box and the ground.

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <random>

namespace tr::test {

struct LiftedBox {
  btBoxShape shape{btVector3(1, 1, 1)};
  btTransform pose;
  btVector3 low, high;  // its bounds where it is lifted to
  float gap = 0;        // metres from its lowest corner down to the ground; under 0, inside it
};

class LiftedBoxes {
 public:
  // Boxes whose centres lie within `reach` across and 0.8 of it along, over `world`'s ground.
  LiftedBoxes(btCollisionWorld& world, float reach) : world_(world), across_(-reach, reach) {}

  LiftedBox Next() {
    LiftedBox b;
    b.shape = btBoxShape(btVector3(size_(random_), 0.3f * size_(random_), size_(random_)));
    // One after another: the order of a call's arguments is the compiler's.
    const float roll = turn_(random_), yaw = 6.0f * turn_(random_), pitch = turn_(random_);
    btQuaternion rotation;
    rotation.setEulerZYX(roll, yaw, pitch);
    const float x = across_(random_), z = across_(random_) * 0.8f;
    b.pose = btTransform(rotation, {x, 0, z});
    b.shape.getAabb(b.pose, b.low, b.high);
    float ground = -1e9f;
    for (float gx = b.low.x(); gx <= b.high.x(); gx += 0.05f)
      for (float gz = b.low.z(); gz <= b.high.z(); gz += 0.05f) {
        btCollisionWorld::ClosestRayResultCallback down({gx, 10, gz}, {gx, -10, gz});
        world_.rayTest({gx, 10, gz}, {gx, -10, gz}, down);
        if (down.hasHit()) ground = std::max(ground, static_cast<float>(down.m_hitPointWorld.y()));
      }
    b.gap = above_(random_);
    b.pose.getOrigin().setY(b.pose.getOrigin().y() + ground + b.gap - b.low.y());
    b.shape.getAabb(b.pose, b.low, b.high);
    return b;
  }

 private:
  btCollisionWorld& world_;
  std::mt19937 random_{11};
  std::uniform_real_distribution<float> across_, turn_{-0.5f, 0.5f}, above_{-0.3f, 1.2f}, size_{0.3f, 2.0f};
};

// The contacts Bullet finds between a box and the ground, at any distance it keeps.
struct Contacts : btCollisionWorld::ContactResultCallback {
  int count = 0;
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                           int, int) override {
    ++count;
    return 0;
  }
};

}  // namespace tr::test
