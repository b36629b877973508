#include "platform/physics/physics_scene.h"

#include <algorithm>

namespace tr {

PhysicsScene::PhysicsScene(Engine& engine, const PhysicsWorldSettings& settings) : engine_(engine), world_(settings) {
  engine_.SetPhysicsStepper(this);
  engine_.SetService<PhysicsScene>(this);
}

PhysicsScene::~PhysicsScene() {
  engine_.SetPhysicsStepper(nullptr);
  engine_.SetService<PhysicsScene>(nullptr);
}

PhysicsScene& PhysicsScene::Of(const Component& component) {
  PhysicsScene* scene = component.engine().FindService<PhysicsScene>();
  if (!scene) throw MissingReference("no physics world");
  return *scene;
}

ColliderTag PhysicsScene::Register(Component& collider) {
  ColliderTag tag = nextTag_++;
  colliders_.emplace(tag, Ref<Component>(&collider));
  return tag;
}

void PhysicsScene::Unregister(ColliderTag tag) { colliders_.erase(tag); }

Component* PhysicsScene::ComponentOf(ColliderTag tag) const {
  auto it = colliders_.find(tag);
  return it == colliders_.end() ? nullptr : it->second.get();
}

void PhysicsScene::RemoveParticipant(PhysicsParticipant& p) { std::erase(participants_, &p); }

void PhysicsScene::Step(float fixedDeltaTime) {
  // Game code may have moved objects since the last step; bodies follow their objects.
  // (and colliders of objects switched off drop out until they are switched on again).
  for (PhysicsParticipant* p : participants_) p->BeforeWorldStep();
  std::vector<TriggerEvent> events = world_.Step(fixedDeltaTime);
  for (PhysicsParticipant* p : participants_) p->AfterWorldStep();
  for (const TriggerEvent& e : events) {
    Component* trigger = ComponentOf(e.triggerTag);
    Component* other = ComponentOf(e.otherTag);
    if (!trigger || !other) continue;
    if (e.kind == TriggerEventKind::Enter)
      engine_.DispatchTriggerEnter(*trigger, *other);
    else
      engine_.DispatchTriggerLeave(*trigger, *other);
  }
}

}  // namespace tr
