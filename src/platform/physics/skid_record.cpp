#include "platform/physics/skid_record.h"

#include "platform/physics/wheel_model.h"

namespace tr {

void SkidRecord::AttachTo(const WheelModel* wheel) {
  // Attaching the same wheel again (the tyre effects do so on every emission) keeps the trail.
  if (wheel == wheel_) return;
  wheel_ = wheel;
  trailOpen_ = false;
}

void SkidRecord::EmitTyreSmoke() {
  ++emissions_;
  const bool grounded = wheel_ != nullptr && wheel_->IsGrounded();
  const Vector3 where = wheel_ == nullptr ? Vector3{}
                        : grounded        ? wheel_->GroundHit().point
                                          : wheel_->WorldPose().position;
  puffs_.push_back({emissions_, where});
  if (puffs_.size() > kMaxPuffs) puffs_.pop_front();

  if (!grounded) {
    trailOpen_ = false;
    return;
  }
  if (!trailOpen_) {
    trailOpen_ = true;
    trailEnd_ = where;
    return;
  }
  // Short pieces would only cost the renderer; keep growing the open end until it is worth one.
  if (Vector3::Distance(trailEnd_, where) < kMinSegmentLength) return;
  segments_.push_back({emissions_, trailEnd_, where});
  if (segments_.size() > kMaxSegments) segments_.pop_front();
  trailEnd_ = where;
}

}  // namespace tr
