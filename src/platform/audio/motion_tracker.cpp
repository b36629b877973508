/*
 * Divides the distance moved between two samples by the time between them, and keeps the result
 * until the clock moves on.
 */
#include "platform/audio/motion_tracker.h"

namespace tr {

Vector3 MotionTracker::Sample(Vector3 position, double seconds) {
  if (started_ && seconds == seconds_) return velocity_;
  const double dt = seconds - seconds_;
  if (started_ && dt > 1e-6) {
    velocity_ = (position - position_) / static_cast<float>(dt);
    if (velocity_.sqrMagnitude() > kTeleportSpeed * kTeleportSpeed) velocity_ = Vector3::zero();
  } else {
    // The first sample, or a clock that stood still or ran back, gives no interval to divide by.
    velocity_ = Vector3::zero();
  }
  started_ = true;
  seconds_ = seconds;
  position_ = position;
  return velocity_;
}

}  // namespace tr
