#include "platform/physics/water_volume.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/physics/physics_body.h"

namespace tr {

namespace {

PhysicsBody* BodyOf(Component& collider) {
  for (SceneObject* o = &collider.object(); o; o = o->parent())
    if (PhysicsBody* body = o->GetComponent<PhysicsBody>()) return body;
  return nullptr;
}

bool Gone(const Ref<PhysicsBody>& b) { return !b.get() || b.get()->destroyed(); }

}  // namespace

void WaterVolume::OnCreate() {
  if (splash.get()) splash->SetActive(false);
}

void WaterVolume::OnTriggerEnter(Component& other) {
  PhysicsBody* body = BodyOf(other);
  if (!body) return;
  // A body with several colliders enters once.
  if (std::none_of(inside_.begin(), inside_.end(), [body](const Ref<PhysicsBody>& b) { return b.get() == body; }))
    inside_.emplace_back(body);
}

void WaterVolume::OnTriggerLeave(Component& other) {
  PhysicsBody* body = BodyOf(other);
  std::erase_if(inside_, [body](const Ref<PhysicsBody>& b) { return Gone(b) || b.get() == body; });
}

void WaterVolume::OnPhysicsStep() {
  std::erase_if(inside_, Gone);
  for (const Ref<PhysicsBody>& b : inside_) {
    if (!b->created()) continue;
    const Vector3 v = b->velocity();
    b->AddForce(Vector3{-v.x, 0.0f, -v.z} * std::max(drag, 0.0f), ForceMode::Acceleration);
  }
}

void WaterVolume::OnFrame() {
  if (!splash.get()) return;
  const PhysicsBody* fastest = nullptr;
  float best = std::max(splashSpeed, 0.0f);
  for (const Ref<PhysicsBody>& b : inside_) {
    if (Gone(b) || !b->created()) continue;
    const Vector3 v = b->velocity();
    const float speed = Vector3{v.x, 0.0f, v.z}.magnitude();
    if (speed > best) {
      best = speed;
      fastest = b.get();
    }
  }
  if (!fastest) {
    if (splash->activeSelf()) splash->SetActive(false);
    return;
  }
  const Vector3 p = fastest->object().position();
  splash->SetPosition({p.x, surface, p.z});
  if (!splash->activeSelf()) splash->SetActive(true);
}

void WaterVolume::Describe(FieldBinder& b) {
  b.Field("drag", drag);
  b.Field("surface", surface);
  b.Field("splashSpeed", splashSpeed);
  b.Field("splash", splash);
}

}  // namespace tr
