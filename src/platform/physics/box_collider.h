#pragma once
// A box collider. On an object with a PhysicsBody it is part of the body's shape;
// otherwise it is fixed ground, a wall or a ramp. A trigger box collides with nothing and
// tells the components of both objects when another collider enters or leaves it.

#include <memory>

#include "platform/core/component.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/static_collider.h"
#include "platform/physics/trigger_volume.h"

namespace tr {

class BoxCollider : public ComponentOf<BoxCollider>, public PhysicsParticipant {
 public:
  static constexpr std::string_view kTypeName = "BoxCollider";

  Vector3 center;                  // in the object's frame, metres
  Vector3 size{1.0f, 1.0f, 1.0f};  // full edge lengths, metres
  bool isTrigger = false;
  float friction = 0.8f;

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void BeforeWorldStep() override;
  void OnDestroy() override;
  int creationOrder() const override { return -90; }

 private:
  std::unique_ptr<StaticCollider> static_;
  std::unique_ptr<TriggerVolume> trigger_;
  ColliderTag tag_ = 0;
  bool partOfBody_ = false;
  bool attached_ = false;  // a trigger riding on this object's body
};

}  // namespace tr
