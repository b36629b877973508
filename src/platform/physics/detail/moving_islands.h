#pragma once
// Bullet's simulation islands, made from the moving bodies alone. Bullet's own manager
// visits every collider of the world twice a sub-step, writing the same values into the
// fixed ones again and again; a course has hundreds of fixed colliders and one or two
// bodies. Here the fixed colliders are given those values once, as they join the world,
// and the moving bodies are visited in the world's own order with the values Bullet writes,
// so the islands and everything solved from them are exactly Bullet's.

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <vector>

namespace tr::detail {

class MovingIslands : public btSimulationIslandManager {
 public:
  // The manager of `world`, whose moving rigid bodies it reads.
  explicit MovingIslands(const btDiscreteDynamicsWorld& world) : world_(world) {}

  // What Bullet's passes leave in a fixed collider; call as it joins the world.
  static void SettleFixed(btCollisionObject& fixed);
  // A collider that is neither fixed nor a rigid body joined the world: from now on the
  // passes are Bullet's own, which visit it.
  void LeaveToBullet() { bulletOwn_ = true; }

  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
  void storeIslandActivationState(btCollisionWorld* world) override;

 private:
  const btDiscreteDynamicsWorld& world_;
  bool bulletOwn_ = false;
  std::vector<btCollisionObject*> moving_;  // this sub-step's, in the world's order
};

}  // namespace tr::detail
