#pragma once
// The physics world of a running game, tied to the engine: steps the world at the fixed
// step, keeps bodies and scene objects in the same place, and hands trigger enter and
// leave events to the components of both objects.
//
// The app makes one for the whole run and registers it with the engine (as its physics
// stepper and as a service); physics components find it through the engine.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace tr {

// Something that must be brought in line with its scene object around each world step.
class PhysicsParticipant {
 public:
  virtual ~PhysicsParticipant() = default;
  virtual void BeforeWorldStep() {}
  virtual void AfterWorldStep() {}
};

class PhysicsScene : public PhysicsStepper {
 public:
  explicit PhysicsScene(Engine& engine, const PhysicsWorldSettings& settings = {});
  ~PhysicsScene() override;
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // The scene of the engine the component lives in; a missing reference without one.
  static PhysicsScene& Of(const Component& component);

  PhysicsWorld& world() { return world_; }

  // Colliders (bodies, static boxes, triggers) get a tag that maps back to their component.
  ColliderTag Register(Component& collider);
  void Unregister(ColliderTag tag);
  Component* ComponentOf(ColliderTag tag) const;

  // A participant that only follows its object's liveness (a fixed collider dropping out
  // while its object is switched off) has work only after the scene's objects changed; it
  // is called then alone, and never after a step.
  enum class Follows { EveryStep, LivenessOnly };
  void AddParticipant(PhysicsParticipant& p, Follows follows = Follows::EveryStep);
  void RemoveParticipant(PhysicsParticipant& p);

  void Step(float fixedDeltaTime) override;

 private:
  Engine& engine_;
  PhysicsWorld world_;
  std::unordered_map<ColliderTag, Ref<Component>> colliders_;
  ColliderTag nextTag_ = 1;
  std::vector<PhysicsParticipant*> participants_;  // all, in the order they came
  std::vector<PhysicsParticipant*> everyStep_;     // those with work at every step
  std::uint64_t livenessSeen_ = 0;                 // the engine's hierarchy version last followed
};

}  // namespace tr
