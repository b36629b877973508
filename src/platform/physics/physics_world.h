#pragma once
// The simulated world: Bullet rigid bodies and static colliders, our wheel contacts, trigger
// volumes and ray casts. Everything it hands out is owned by the caller and may be destroyed in
// any order, before or after the world.
//
// Step(dt) runs `subSteps` equal sub-steps; in each one every wheel contact is updated (rays,
// suspension and tyre forces) and then Bullet advances by exactly that sub-step. Trigger events
// are collected once after the last sub-step. The same calls in the same order give the same
// state bit for bit.

#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/physics_types.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/static_collider.h"
#include "platform/physics/trigger_volume.h"
#include "platform/physics/wheel_model.h"

namespace tr {

namespace detail {
struct WorldCore;
}

struct PhysicsWorldSettings {
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  int subSteps = 4;           // per Step
  int wheelIterations = 4;    // Gauss-Seidel passes over a body's wheel contacts per sub-step
  int solverIterations = 10;  // Bullet's contact solver
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const PhysicsWorldSettings& settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  std::unique_ptr<RigidBody> CreateBody(const RigidBodySettings& settings);
  std::unique_ptr<StaticCollider> AddTriangleMesh(const TriangleMeshSettings& settings);
  // Ground as a height grid: the same surface as the grid's triangles, found by rays and
  // contacts by walking the grid's cells instead of a search tree (nothing to build).
  std::unique_ptr<StaticCollider> AddHeightfield(const HeightfieldSettings& settings);
  std::unique_ptr<StaticCollider> AddBox(const StaticBoxSettings& settings);
  std::unique_ptr<TriggerVolume> AddTrigger(const TriggerSettings& settings);
  // Also switches sleeping off for the body: a vehicle must be simulated while parked.
  std::unique_ptr<WheelModel> AddWheelContact(RigidBody& body, const WheelContactSettings& settings);

  // Advances the world by dt seconds (the game always passes 0.02). Returns the trigger events of
  // this step: triggers in creation order, for each its leaves then its enters, each group in the
  // creation order of the other colliders.
  std::vector<TriggerEvent> Step(float dt);

  // Closest hit along direction (normalised here) within maxDistance; triggers are not hit.
  std::optional<RayHit> RayCast(Vector3 origin, Vector3 direction, float maxDistance,
                                const RigidBody* ignore = nullptr) const;

  const PhysicsWorldSettings& Settings() const;
  void SetSubSteps(int subSteps);
  void SetGravity(Vector3 gravity);

 private:
  std::shared_ptr<detail::WorldCore> core_;
};

}  // namespace tr
