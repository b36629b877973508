#include "platform/physics/detail/world_core.h"

#include <algorithm>

#include "platform/physics/detail/bullet_convert.h"

namespace tr::detail {

WorldCore::WorldCore(const PhysicsWorldSettings& s) : settings(s) {
  world.setGravity(ToBt(settings.gravity));
  world.getSolverInfo().m_numIterations = settings.solverIterations;
  // Static colliders never move; only awake bodies need their bounds refreshed each sub-step.
  world.setForceUpdateAllAabbs(false);
}

WorldCore::~WorldCore() = default;

void WorldCore::ForgetCollider(std::uint64_t serial) {
  for (TriggerState* trigger : triggers) {
    auto& inside = trigger->inside;
    inside.erase(
        std::remove_if(inside.begin(), inside.end(), [serial](const ColliderRecord& r) { return r.serial == serial; }),
        inside.end());
  }
}

void WorldCore::OnBodyDestroyed(BodyState* body) {
  for (TriggerState* trigger : triggers) {
    if (trigger->attached == body) {
      trigger->attached = nullptr;
      trigger->inside.clear();
    }
  }
  for (WheelState* wheel : body->wheels) wheel->body = nullptr;
  bodies.erase(std::remove(bodies.begin(), bodies.end(), body), bodies.end());
}

void StaticState::AddToWorld() {
  object->setActivationState(ISLAND_SLEEPING);
  ++core->staticVersion;
  core->world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void BodyState::SetVisible(const btTransform& visible) {
  const btTransform centre = visible * btTransform(btQuaternion::getIdentity(), com);
  body->setCenterOfMassTransform(centre);
  body->setInterpolationWorldTransform(centre);
  if (enabled) {
    core->world.updateSingleAabb(body.get());
    body->activate(true);
  }
}

}  // namespace tr::detail
