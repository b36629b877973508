// Trigger volumes are collision objects kept out of the Bullet world: each step their shape is
// tested against the world's colliders with contactTest, so they never take part in contacts.

#include <algorithm>

#include "platform/physics/detail/world_core.h"

namespace tr::detail {

namespace {

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* ignore = nullptr;
  std::vector<ColliderRecord> found;

  // The trigger's box and bounds, to pass over a height grid it is clear of (no contact).
  const btBoxShape* box = nullptr;
  btTransform pose = btTransform::getIdentity();
  btVector3 low{0, 0, 0}, high{0, 0, 0};

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == ignore) return false;
    if (!ContactResultCallback::needsCollision(proxy)) return false;
    return !ClearOf(*object);
  }

  bool ClearOf(const btCollisionObject& object) const {
    constexpr btScalar kClearance = 0.1f;  // only touching contacts count
    const void* p = object.getUserPointer();
    const HeightGrid* grid = p ? static_cast<const ColliderRecord*>(p)->grid : nullptr;
    if (grid == nullptr) return false;
    if (box != nullptr) return BoxClearOfGrid(*grid, pose, box->getHalfExtentsWithMargin(), low, high, kClearance);
    return GridBeyondPlane(*grid, low, high, low, btVector3(0, -1, 0), kClearance, true);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() > 0) return 0;
    for (const btCollisionObjectWrapper* w : {a, b}) {
      const btCollisionObject* object = w->getCollisionObject();
      if (object == ignore || object->getUserPointer() == nullptr) continue;
      // Compound children arrive as separate contacts; they are one collider.
      found.push_back(*static_cast<const ColliderRecord*>(object->getUserPointer()));
    }
    return 0;
  }
};

bool BySerial(const ColliderRecord& a, const ColliderRecord& b) { return a.serial < b.serial; }

// The bounds of the enabled bodies, once for every fixed trigger of the step.
struct BodyBounds {
  btVector3 low, high;
};

void FindBodyBounds(const WorldCore& core, std::vector<BodyBounds>& bounds) {
  bounds.clear();
  for (const BodyState* b : core.bodies) {
    if (!b->enabled) continue;
    BodyBounds box;
    b->body->getCollisionShape()->getAabb(b->body->getWorldTransform(), box.low, box.high);
    bounds.push_back(box);
  }
}

// Whether any body could touch a fixed trigger: a contact needs the shapes' bounds to meet,
// so a trigger far from every body skips the world's contact test (it would find nothing).
bool NearAnyBody(const std::vector<BodyBounds>& bodies, const TriggerState& trigger) {
  constexpr btScalar kSlack = 0.1f;  // metres, for rounding in the bounds
  btVector3 low, high;
  trigger.shape->getAabb(trigger.pose, low, high);
  low -= btVector3(kSlack, kSlack, kSlack);
  high += btVector3(kSlack, kSlack, kSlack);
  for (const BodyBounds& b : bodies)
    if (TestAabbAgainstAabb2(low, high, b.low, b.high)) return true;
  return false;
}

}  // namespace

void CollectTriggerEvents(WorldCore& core, std::vector<TriggerEvent>& events) {
  std::vector<BodyBounds> bodies;
  FindBodyBounds(core, bodies);
  for (TriggerState* trigger : core.triggers) {
    if (!trigger->enabled) continue;
    OverlapCollector collector;
    collector.m_collisionFilterGroup = btBroadphaseProxy::SensorTrigger;
    if (trigger->wasAttached) {
      const BodyState* body = trigger->attached;
      if (body == nullptr || !body->enabled) {
        trigger->inside.clear();
        continue;
      }
      trigger->object->setWorldTransform(body->Visible() * trigger->pose);
      collector.ignore = body->body.get();
      collector.m_collisionFilterMask = btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::StaticFilter;
    } else {
      trigger->object->setWorldTransform(trigger->pose);
      collector.m_collisionFilterMask = btBroadphaseProxy::DefaultFilter;
    }
    if (trigger->wasAttached || NearAnyBody(bodies, *trigger)) {
      collector.pose = trigger->object->getWorldTransform();
      trigger->shape->getAabb(collector.pose, collector.low, collector.high);
      if (trigger->shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
        collector.box = static_cast<const btBoxShape*>(trigger->shape.get());
      core.world.contactTest(trigger->object.get(), collector);
    }

    auto& now = collector.found;
    std::sort(now.begin(), now.end(), BySerial);
    now.erase(std::unique(now.begin(), now.end(),
                          [](const ColliderRecord& a, const ColliderRecord& b) { return a.serial == b.serial; }),
              now.end());

    std::vector<ColliderRecord> changed;
    std::set_difference(trigger->inside.begin(), trigger->inside.end(), now.begin(), now.end(),
                        std::back_inserter(changed), BySerial);
    for (const ColliderRecord& r : changed) events.push_back({TriggerEventKind::Leave, trigger->record.tag, r.tag});
    changed.clear();
    std::set_difference(now.begin(), now.end(), trigger->inside.begin(), trigger->inside.end(),
                        std::back_inserter(changed), BySerial);
    for (const ColliderRecord& r : changed) events.push_back({TriggerEventKind::Enter, trigger->record.tag, r.tag});
    trigger->inside = std::move(now);
  }
}

}  // namespace tr::detail
