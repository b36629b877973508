/*
 * Numbers only the non-static bodies for Bullet's island search, unless bulletOwn_ hands both
 * passes to Bullet. The first pass fills moving_ and the second reads it back, so no body may be
 * added, removed or reordered between them.
 */
#include "platform/physics/detail/moving_islands.h"

#include <algorithm>

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace tr::detail {

void MovingIslands::SettleFixed(btCollisionObject& fixed) {
  // The tag and companion that kinematic bodies end up with, set here because moving_ leaves fixed
  // objects out.
  fixed.setIslandTag(-1);
  fixed.setCompanionId(-2);
  fixed.setHitFraction(1);
}

void MovingIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
  if (bulletOwn_) {
    btSimulationIslandManager::updateActivationState(world, dispatcher);
    return;
  }
  const btAlignedObjectArray<btRigidBody*>& bodies = world_.getNonStaticRigidBodies();
  moving_.clear();
  for (int i = 0; i < bodies.size(); ++i) moving_.push_back(bodies[i]);
  // Numbering follows the world's list: bodies at 7, 2 and 5, with 5 kinematic, give 2 tag 0 and 7
  // tag 1.
  std::sort(moving_.begin(), moving_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
  });
  // Kinematic bodies take no part in islands, as fixed colliders.
  int index = 0;
  for (btCollisionObject* o : moving_) {
    if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
    o->setCompanionId(-1);
    o->setHitFraction(1);
  }
  initUnionFind(index);
  findUnions(dispatcher, world);
}

void MovingIslands::storeIslandActivationState(btCollisionWorld* world) {
  if (bulletOwn_) {
    btSimulationIslandManager::storeIslandActivationState(world);
    return;
  }
  btUnionFind& islands = getUnionFind();
  int index = 0;
  for (btCollisionObject* o : moving_) {
    // Must skip the same bodies as the numbering did, or index would name another body's element.
    if (!o->isStaticOrKinematicObject()) {
      o->setIslandTag(islands.find(index));
      // Where the object sits in the world's list, as the islands are built from it.
      islands.getElement(index).m_sz = o->getWorldArrayIndex();
      o->setCompanionId(-1);
      ++index;
    } else {
      o->setIslandTag(-1);
      o->setCompanionId(-2);
    }
  }
}

}  // namespace tr::detail
