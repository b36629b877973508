#pragma once
// Small value types shared by the physics layer's public headers.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/core/math.h"

namespace tr {

// Opaque value the engine attaches to a body, static collider or trigger, so that ray hits,
// wheel hits and trigger events can be mapped back to its own objects. 0 means "none".
using ColliderTag = std::uintptr_t;

// Thrown for input the physics layer cannot accept (non-positive mass, bad mesh indices,
// non-finite values, ...). The message names the operation, the field and the reason.
class PhysicsError : public std::runtime_error {
 public:
  explicit PhysicsError(const std::string& what) : std::runtime_error(what) {}
};

// How AddForce and friends interpret their vector.
enum class ForceMode {
  Force,           // newtons, acts continuously over the next Step (all of its sub-steps)
  Acceleration,    // m/s^2, like Force but independent of the mass
  Impulse,         // N*s, changes the velocity at once
  VelocityChange,  // m/s, changes the velocity at once, independent of the mass
};

// One box of a body's or static collider's shape, placed in the owner's local frame.
struct BoxPart {
  Vector3 centre;
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};
  Quaternion rotation;
};

struct RayHit {
  Vector3 point;
  Vector3 normal;  // unit length, facing the ray's origin
  float distance = 0.0f;
  ColliderTag colliderTag = 0;
};

enum class TriggerEventKind { Enter, Leave };

struct TriggerEvent {
  TriggerEventKind kind = TriggerEventKind::Enter;
  ColliderTag triggerTag = 0;
  ColliderTag otherTag = 0;
  friend bool operator==(const TriggerEvent&, const TriggerEvent&) = default;
};

}  // namespace tr
