/*
 * Handle to a trigger's state, which is owned here but also listed by raw pointer in the physics
 * world's core. The setters and getters work directly on that shared state.
 */
#include "platform/physics/trigger_volume.h"

#include <algorithm>

#include "platform/physics/detail/bullet_convert.h"
#include "platform/physics/detail/world_core.h"

namespace tr {

TriggerVolume::TriggerVolume(std::unique_ptr<detail::TriggerState> state) : state_(std::move(state)) {}

TriggerVolume::~TriggerVolume() {
  if (!state_) return;
  auto& triggers = state_->core->triggers;
  // Must happen before state_ is freed, or the core would keep a dangling pointer.
  triggers.erase(std::remove(triggers.begin(), triggers.end(), state_.get()), triggers.end());
}

void TriggerVolume::SetPose(Vector3 position, Quaternion rotation) {
  detail::RequireFinite(position, "TriggerVolume::SetPose");
  state_->pose = btTransform(detail::RequireRotation(rotation, "TriggerVolume::SetPose"), detail::ToBt(position));
}

void TriggerVolume::SetEnabled(bool enabled) {
  state_->enabled = enabled;
  // OverlapCount is therefore 0 straight after disabling.
  if (!enabled) state_->inside.clear();
}

bool TriggerVolume::Enabled() const { return state_->enabled; }

ColliderTag TriggerVolume::UserTag() const { return state_->record.tag; }

std::size_t TriggerVolume::OverlapCount() const { return state_->inside.size(); }

}  // namespace tr
