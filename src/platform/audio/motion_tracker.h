#pragma once
// The velocity of an object for Doppler, from how far it moved since the last sample.
// A jump faster than sound (a respawn, a teleport) counts as standing still rather than
// as a one-frame screech.

#include "platform/core/math.h"

namespace tr {

class MotionTracker {
 public:
  static constexpr float kTeleportSpeed = 343.3f;  // m/s

  // `seconds` is the frame clock (unscaled); samples at the same instant keep the
  // velocity of the first.
  Vector3 Sample(Vector3 position, double seconds);
  Vector3 velocity() const { return velocity_; }

 private:
  bool started_ = false;
  double seconds_ = 0.0;
  Vector3 position_;
  Vector3 velocity_;
};

}  // namespace tr
