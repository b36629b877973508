/*
 * Keeps a fixed collider's enabled flag in step with its presence in the Bullet world; leaving the
 * world also bumps staticVersion and makes the core forget the collider's serial.
 */
#include "platform/physics/static_collider.h"

#include "platform/physics/detail/world_core.h"

namespace tr {

StaticCollider::StaticCollider(std::unique_ptr<detail::StaticState> state) : state_(std::move(state)) {}

StaticCollider::~StaticCollider() {
  if (!state_) return;
  // A disabled collider went through this removal in SetEnabled, so it must not be taken out
  // twice.
  if (state_->enabled) {
    state_->core->world.removeCollisionObject(state_->object.get());
    ++state_->core->staticVersion;
    state_->core->ForgetCollider(state_->record.serial);
  }
}

void StaticCollider::SetEnabled(bool enabled) {
  detail::StaticState& s = *state_;
  // Repeated calls must not add the object again or bump staticVersion needlessly.
  if (enabled == s.enabled) return;
  s.enabled = enabled;
  if (enabled) {
    s.AddToWorld();
  } else {
    s.core->world.removeCollisionObject(s.object.get());
    ++s.core->staticVersion;
    s.core->ForgetCollider(s.record.serial);
  }
}

bool StaticCollider::Enabled() const { return state_->enabled; }

ColliderTag StaticCollider::UserTag() const { return state_->record.tag; }

void StaticCollider::SetUserTag(ColliderTag tag) { state_->record.tag = tag; }

std::size_t StaticCollider::TriangleCount() const { return state_->triangles; }

}  // namespace tr
