#pragma once
// A dynamic rigid body on a scene object. Its shape is the BoxColliders of the same
// object (a 1 m cube without any); the object follows the body after every physics step,
// and a body whose object is moved by the game is moved with it.

#include <memory>

#include "platform/core/component.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/rigid_body.h"

namespace tr {

class PhysicsBody : public ComponentOf<PhysicsBody>, public PhysicsParticipant {
 public:
  static constexpr std::string_view kTypeName = "PhysicsBody";

  float mass = 1.0f;           // kg
  float linearDamping = 0.0f;  // fraction of velocity lost per second
  float angularDamping = 0.05f;
  float friction = 0.5f;
  bool canSleep = true;

  // Velocity of the centre of mass, m/s.
  Vector3 velocity() const { return body().LinearVelocity(); }
  void SetVelocity(Vector3 v) { body().SetLinearVelocity(v); }
  Vector3 angularVelocity() const { return body().AngularVelocity(); }
  void SetAngularVelocity(Vector3 v) { body().SetAngularVelocity(v); }
  // Centre of mass in the object's local frame.
  Vector3 centerOfMass() const { return body().CentreOfMass(); }
  void SetCenterOfMass(Vector3 local) { body().SetCentreOfMass(local); }
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force) { body().AddForce(force, mode); }
  Vector3 position() const { return body().Position(); }
  Quaternion rotation() const { return body().Rotation(); }
  // Moves body and object together, keeping the velocities.
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion r);

  // The simulated body; a missing reference before creation or after destruction.
  RigidBody& body() const;
  ColliderTag tag() const { return tag_; }

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnDestroy() override;
  int creationOrder() const override { return -100; }  // before wheels and the game

  void BeforeWorldStep() override;
  void AfterWorldStep() override;

 private:
  std::unique_ptr<RigidBody> body_;
  ColliderTag tag_ = 0;
  Vector3 syncedPosition_;
  Quaternion syncedRotation_;
};

}  // namespace tr
