#pragma once
// A trigger volume: reports colliders entering and leaving it, never collides physically.
// Created by PhysicsWorld::AddTrigger.
//
// A "collider" is one simulated object: one rigid body (however many boxes it has) or one static
// collider. A trigger standing still sees bodies only; a trigger attached to a body also sees
// static colliders. Triggers do not see each other.

#include <memory>

#include "platform/physics/physics_types.h"

namespace tr {

class RigidBody;

namespace detail {
struct TriggerState;
}

enum class TriggerShape { Box, Sphere };

struct TriggerSettings {
  TriggerShape shape = TriggerShape::Box;
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                    // sphere
  // World pose, or the pose in the attached body's local (visible) frame.
  Vector3 position;
  Quaternion rotation;
  const RigidBody* attachedTo = nullptr;  // a trigger whose body is destroyed goes quiet
  ColliderTag userTag = 0;
};

class TriggerVolume {
 public:
  explicit TriggerVolume(std::unique_ptr<detail::TriggerState> state);
  ~TriggerVolume();
  TriggerVolume(const TriggerVolume&) = delete;
  TriggerVolume& operator=(const TriggerVolume&) = delete;

  // Moves a free-standing trigger (or re-places an attached one in its body's frame).
  void SetPose(Vector3 position, Quaternion rotation);
  // A disabled trigger forgets what was inside it, without leave events.
  void SetEnabled(bool enabled);
  bool Enabled() const;
  ColliderTag UserTag() const;
  std::size_t OverlapCount() const;

 private:
  std::unique_ptr<detail::TriggerState> state_;
};

}  // namespace tr
