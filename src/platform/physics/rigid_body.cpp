/*
 * Drives one Bullet body through the state object it owns, translating between the visible pose
 * that callers use and the centre-of-mass pose that Bullet integrates. Pose setters write through
 * SetVisible. Continuous forces collect in pendingForce and pendingTorque, while impulses and
 * velocity changes reach the Bullet body at once. Setters that take vectors or rotations check
 * them before touching any state. The enabled flag mirrors membership in the Bullet world, so code
 * that adds, removes or refreshes the body there looks at it first.
 */
#include "platform/physics/rigid_body.h"

#include "platform/physics/detail/bullet_convert.h"
#include "platform/physics/detail/world_core.h"

namespace tr {

using detail::FromBt;
using detail::ToBt;

RigidBody::RigidBody(std::unique_ptr<detail::BodyState> state) : state_(std::move(state)) {}

RigidBody::~RigidBody() {
  if (!state_) return;
  auto& core = *state_->core;
  // A disabled body already left the world in SetEnabled, so only an enabled one is removed here;
  // the core is told of the destruction in both cases, while the state still exists.
  if (state_->enabled) {
    core.world.removeRigidBody(state_->body.get());
    core.ForgetCollider(state_->record.serial);
  }
  core.OnBodyDestroyed(state_.get());
}

Vector3 RigidBody::Position() const { return FromBt(state_->Visible().getOrigin()); }

// The visible frame and the centre-of-mass frame differ by a translation alone, so Bullet's
// rotation is the visible one.
Quaternion RigidBody::Rotation() const { return FromBt(state_->body->getWorldTransform().getRotation()); }

void RigidBody::SetPosition(Vector3 position) {
  detail::RequireFinite(position, "RigidBody::SetPosition");
  btTransform visible = state_->Visible();
  visible.setOrigin(ToBt(position));
  state_->SetVisible(visible);
}

void RigidBody::SetRotation(Quaternion rotation) {
  const btQuaternion q = detail::RequireRotation(rotation, "RigidBody::SetRotation");
  btTransform visible = state_->Visible();
  visible.setRotation(q);
  state_->SetVisible(visible);
}

void RigidBody::Teleport(Vector3 position, Quaternion rotation) {
  detail::RequireFinite(position, "RigidBody::Teleport");
  const btQuaternion q = detail::RequireRotation(rotation, "RigidBody::Teleport");
  state_->SetVisible(btTransform(q, ToBt(position)));
}

Vector3 RigidBody::LinearVelocity() const { return FromBt(state_->body->getLinearVelocity()); }

void RigidBody::SetLinearVelocity(Vector3 velocity) {
  detail::RequireFinite(velocity, "RigidBody::SetLinearVelocity");
  state_->body->setLinearVelocity(ToBt(velocity));
  state_->body->activate(true);
}

Vector3 RigidBody::AngularVelocity() const { return FromBt(state_->body->getAngularVelocity()); }

void RigidBody::SetAngularVelocity(Vector3 velocity) {
  detail::RequireFinite(velocity, "RigidBody::SetAngularVelocity");
  state_->body->setAngularVelocity(ToBt(velocity));
  state_->body->activate(true);
}

// Bullet wants the offset from the centre of mass in world axes and returns v + w x r. With v =
// (0, 0, 10), w = (0, 2, 0) and offset (1, 0, 0) the result is (0, 0, 8).
Vector3 RigidBody::PointVelocity(Vector3 worldPoint) const {
  const btRigidBody& b = *state_->body;
  return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

Vector3 RigidBody::CentreOfMass() const { return FromBt(state_->com); }

void RigidBody::SetCentreOfMass(Vector3 local) {
  detail::RequireFinite(local, "RigidBody::SetCentreOfMass");
  detail::BodyState& s = *state_;
  const btVector3 com = ToBt(local);
  if (com == s.com) return;  // the game re-sets the same value every frame

  // Both poses are read before s.com changes: the visible one must stay put, and the old centre is
  // needed for the velocity shift.
  const btTransform visible = s.Visible();
  const btVector3 oldCentre = s.body->getCenterOfMassPosition();
  s.com = com;
  for (int i = 0; i < static_cast<int>(s.boxLocal.size()); ++i) {
    // Starts from the box's pose in the visible frame, not from the compound's current child, so
    // repeated changes do not add up. A box at height 1 with the centre at 0.4 becomes a child at
    // 0.6. Passing false puts off the bounds update until all children have moved.
    btTransform child = s.boxLocal[i];
    child.setOrigin(child.getOrigin() - com);
    s.compound->updateChildTransform(i, child, false);
  }
  s.compound->recalculateLocalAabb();

  // Same motion, described at the new centre: v' = v + w x (c' - c).
  const btTransform centre = visible * btTransform(btQuaternion::getIdentity(), com);
  // With w = (0, 0, 2) and the centre moving by (0, 0.5, 0), the velocity gains (-1, 0, 0).
  const btVector3 velocity =
      s.body->getLinearVelocity() + s.body->getAngularVelocity().cross(centre.getOrigin() - oldCentre);
  // This call also copies the old linear velocity into Bullet's interpolation velocity, so both
  // velocities are written after it.
  s.body->setCenterOfMassTransform(centre);
  s.body->setInterpolationWorldTransform(centre);
  s.body->setLinearVelocity(velocity);
  s.body->setInterpolationLinearVelocity(velocity);
  // Refreshes the broadphase bounds now instead of at the next step; a disabled body has no
  // broadphase entry to refresh.
  if (s.enabled) s.core->world.updateSingleAabb(s.body.get());
}

Vector3 RigidBody::WorldCentreOfMass() const { return FromBt(state_->body->getCenterOfMassPosition()); }

float RigidBody::Mass() const { return state_->mass; }

// Bullet stores inverse moments, so 0.005 comes back as 200. An inverse of zero, Bullet's mark for
// an axis that cannot be turned, is reported as 0.
Vector3 RigidBody::Inertia() const {
  const btVector3 inv = state_->body->getInvInertiaDiagLocal();
  return {inv.x() > 0 ? 1.0f / inv.x() : 0.0f, inv.y() > 0 ? 1.0f / inv.y() : 0.0f,
          inv.z() > 0 ? 1.0f / inv.z() : 0.0f};
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
  detail::RequireFinite(force, "RigidBody::AddForce");
  detail::BodyState& s = *state_;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: s.pendingForce += f; break;
    // Scaled by mass to become a force: 3 m/s^2 on 200 kg adds 600 N.
    case ForceMode::Acceleration: s.pendingForce += f * s.mass; break;
    case ForceMode::Impulse: s.body->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: s.body->setLinearVelocity(s.body->getLinearVelocity() + f); break;
  }
  s.body->activate(true);
}

void RigidBody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  detail::RequireFinite(force, "RigidBody::AddForceAtPosition");
  detail::RequireFinite(worldPoint, "RigidBody::AddForceAtPosition");
  detail::BodyState& s = *state_;
  // The lever arm starts at the centre of mass, not the visible origin, so moving the centre
  // changes the torque that the same call produces.
  const btVector3 arm = ToBt(worldPoint) - s.body->getCenterOfMassPosition();
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      s.pendingForce += f;
      s.pendingTorque += arm.cross(f);
      break;
    case ForceMode::Acceleration:
      s.pendingForce += f * s.mass;
      s.pendingTorque += arm.cross(f * s.mass);
      break;
    case ForceMode::Impulse: s.body->applyImpulse(f, arm); break;
    // As an impulse of f * mass this changes the linear velocity by exactly f, and the spin by
    // whatever the arm and inertia give.
    case ForceMode::VelocityChange: s.body->applyImpulse(f * s.mass, arm); break;
  }
  s.body->activate(true);
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
  detail::RequireFinite(torque, "RigidBody::AddTorque");
  detail::BodyState& s = *state_;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: s.pendingTorque += t; break;
    // Inverting the world inverse inertia tensor gives the inertia tensor itself, which turns an
    // angular acceleration into a torque.
    case ForceMode::Acceleration: s.pendingTorque += s.body->getInvInertiaTensorWorld().inverse() * t; break;
    case ForceMode::Impulse: s.body->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: s.body->setAngularVelocity(s.body->getAngularVelocity() + t); break;
  }
  s.body->activate(true);
}

void RigidBody::SetCanSleep(bool canSleep) {
  state_->canSleep = canSleep;
  // The state has to be forced, because Bullet's ordinary setter refuses to leave
  // DISABLE_DEACTIVATION.
  state_->body->forceActivationState(canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
  state_->body->activate(true);
}

bool RigidBody::CanSleep() const { return state_->canSleep; }

bool RigidBody::IsSleeping() const { return state_->body->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::SetEnabled(bool enabled) {
  detail::BodyState& s = *state_;
  if (enabled == s.enabled) return;
  s.enabled = enabled;
  if (enabled) {
    s.core->world.addRigidBody(s.body.get());
    s.body->activate(true);
  } else {
    s.core->world.removeRigidBody(s.body.get());
    s.core->ForgetCollider(s.record.serial);
    // Triggers carried by this body forget their contents, so they start empty when it is enabled
    // again.
    for (detail::TriggerState* trigger : s.core->triggers)
      if (trigger->attached == &s) trigger->inside.clear();
  }
}

bool RigidBody::Enabled() const { return state_->enabled; }

ColliderTag RigidBody::UserTag() const { return state_->record.tag; }

void RigidBody::SetUserTag(ColliderTag tag) { state_->record.tag = tag; }

}  // namespace tr
