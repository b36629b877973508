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

void PhysicsScene::AddParticipant(PhysicsParticipant& p, Follows follows) {
  participants_.push_back(&p);
  if (follows == Follows::EveryStep)
    everyStep_.push_back(&p);
  else
    livenessSeen_ = 0;  // its first call is at the next step
}

void PhysicsScene::RemoveParticipant(PhysicsParticipant& p) {
  std::erase(participants_, &p);
  std::erase(everyStep_, &p);
}

void PhysicsScene::Step(float fixedDeltaTime) {
  // Game code may have moved objects since the last step; bodies follow their objects.
  // (and colliders of objects switched off drop out until they are switched on again).
  // After a change to the scene's objects every participant is called, in the order they
  // came, as the order colliders join the world in is kept.
  if (const std::uint64_t version = engine_.hierarchyVersion(); version != livenessSeen_) {
    livenessSeen_ = version;
    for (PhysicsParticipant* p : participants_) p->BeforeWorldStep();
  } else {
    for (PhysicsParticipant* p : everyStep_) p->BeforeWorldStep();
  }
  std::vector<TriggerEvent> events = world_.Step(fixedDeltaTime);
  for (PhysicsParticipant* p : everyStep_) p->AfterWorldStep();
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
