#pragma once
// A dynamic rigid body owned by the caller. Created by PhysicsWorld::CreateBody.
//
// The body has a visible pose (Position/Rotation: the frame its boxes are given in, the one the
// engine draws) and a centre of mass given in that frame. Moving the centre of mass keeps the
// visible pose where it is and shifts the mass under it.

#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/physics_types.h"

namespace tr {

namespace detail {
struct BodyState;
}

struct RigidBodySettings {
  float mass = 1.0f;           // kg, > 0
  std::vector<BoxPart> boxes;  // at least one; a compound when more than one
  Vector3 position;
  Quaternion rotation;
  // Body-local centre of mass; by default the volume centroid of the boxes.
  std::optional<Vector3> centreOfMass;
  // Principal moments of inertia (kg*m^2) about the body's axes; by default from the boxes
  // with uniform density (products of inertia are left out).
  std::optional<Vector3> inertia;
  float friction = 0.5f;
  float restitution = 0.0f;
  float linearDamping = 0.0f;  // Bullet's sense: fraction of velocity lost per second
  float angularDamping = 0.0f;
  bool canSleep = true;
  ColliderTag userTag = 0;
};

class RigidBody {
 public:
  explicit RigidBody(std::unique_ptr<detail::BodyState> state);
  ~RigidBody();
  RigidBody(const RigidBody&) = delete;
  RigidBody& operator=(const RigidBody&) = delete;

  // Visible pose. Setting it teleports the body and keeps its velocities.
  Vector3 Position() const;
  Quaternion Rotation() const;
  void SetPosition(Vector3 position);
  void SetRotation(Quaternion rotation);
  void Teleport(Vector3 position, Quaternion rotation);

  Vector3 Forward() const { return Rotation() * Vector3::forward(); }
  Vector3 Up() const { return Rotation() * Vector3::up(); }
  Vector3 Right() const { return Rotation() * Vector3::right(); }

  // Velocity of the centre of mass (m/s) and angular velocity (rad/s, world axes).
  Vector3 LinearVelocity() const;
  void SetLinearVelocity(Vector3 velocity);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 velocity);
  Vector3 PointVelocity(Vector3 worldPoint) const;

  // Centre of mass in the body's local (visible) frame; may be changed at any time.
  Vector3 CentreOfMass() const;
  void SetCentreOfMass(Vector3 local);
  Vector3 WorldCentreOfMass() const;

  float Mass() const;
  Vector3 Inertia() const;

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  // A body that cannot sleep is simulated every step even at rest (vehicles).
  void SetCanSleep(bool canSleep);
  bool CanSleep() const;
  bool IsSleeping() const;

  // A disabled body leaves the simulation: it does not move, collide, carry wheels or appear in
  // triggers (it drops out of them without a leave event).
  void SetEnabled(bool enabled);
  bool Enabled() const;

  ColliderTag UserTag() const;
  void SetUserTag(ColliderTag tag);

  // For the physics layer itself; the type is opaque outside it.
  detail::BodyState& State() { return *state_; }
  const detail::BodyState& State() const { return *state_; }

 private:
  std::unique_ptr<detail::BodyState> state_;
};

}  // namespace tr
