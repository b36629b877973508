/*
 * Slows bodies inside a trigger and drives one shared splash object. Enter and leave events keep
 * the list of bodies inside, the physics step applies drag to them, and the frame update puts the
 * splash at the fastest one and sets its sound. Ride-in speed is gathered between frames and spent
 * by the next frame that has a splash.
 */
#include "platform/physics/water_volume.h"

#include <algorithm>
#include <utility>

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_body.h"

namespace tr {

namespace {

// The collider may sit on a child object, so the search climbs from its own object and stops at
// the nearest body.
PhysicsBody* BodyOf(Component& collider) {
  for (SceneObject* o = &collider.object(); o; o = o->parent())
    if (PhysicsBody* body = o->GetComponent<PhysicsBody>()) return body;
  return nullptr;
}

bool Gone(const Ref<PhysicsBody>& b) { return !b.get() || b.get()->destroyed(); }

float GroundSpeed(const PhysicsBody& b) {
  const Vector3 v = b.velocity();
  return Vector3{v.x, 0.0f, v.z}.magnitude();
}

}  // namespace

void WaterVolume::OnCreate() {
  if (splash.get()) splash->SetActive(false);
}

void WaterVolume::OnTriggerEnter(Component& other) {
  PhysicsBody* body = BodyOf(other);
  if (!body) return;
  // A body with several colliders enters once.
  if (std::any_of(inside_.begin(), inside_.end(), [body](const Ref<PhysicsBody>& b) { return b.get() == body; }))
    return;
  inside_.emplace_back(body);
  // Keeps the largest speed, so several bodies riding in between two frames give one cue.
  if (body->created() && GroundSpeed(*body) > std::max(splashSpeed, 0.0f))
    entrySpeed_ = std::max(entrySpeed_, GroundSpeed(*body));
}

void WaterVolume::OnTriggerLeave(Component& other) {
  PhysicsBody* body = BodyOf(other);
  std::erase_if(inside_, [body](const Ref<PhysicsBody>& b) { return Gone(b) || b.get() == body; });
}

void WaterVolume::OnPhysicsStep() {
  // Bodies destroyed while inside are dropped first, so the loop can dereference each entry.
  std::erase_if(inside_, Gone);
  for (const Ref<PhysicsBody>& b : inside_) {
    if (!b->created()) continue;
    const Vector3 v = b->velocity();
    // Acceleration mode makes the slowing independent of mass: at 10 m/s and drag 0.4 it is 4 m/s²
    // against the motion. Vertical speed is left alone, and a negative drag counts as 0.
    b->AddForce(Vector3{-v.x, 0.0f, -v.z} * std::max(drag, 0.0f), ForceMode::Acceleration);
  }
}

void WaterVolume::OnFrame() {
  if (!splash.get()) return;
  const PhysicsBody* fastest = nullptr;
  float best = std::max(splashSpeed, 0.0f);
  for (const Ref<PhysicsBody>& b : inside_) {
    if (Gone(b) || !b->created()) continue;
    const float speed = GroundSpeed(*b);
    if (speed > best) {
      best = speed;
      fastest = b.get();
    }
  }
  // Taken before the early return, so an entry whose body has since slowed down is not sounded in
  // a later frame.
  const float entry = std::exchange(entrySpeed_, 0.0f);
  if (!fastest) {
    Sound(0.0f, 0.0f);  // while the splash is still live, so the wash ends rather than being held
    if (splash->activeSelf()) splash->SetActive(false);
    return;
  }
  const Vector3 p = fastest->object().position();
  splash->SetPosition({p.x, surface, p.z});
  if (!splash->activeSelf()) splash->SetActive(true);
  Sound(best, entry);
}

void WaterVolume::Sound(float speed, float entrySpeed) {
  AudioSource* source = splash->GetComponent<AudioSource>();
  if (!source) return;
  if (speed <= 0.0f) {
    if (source->isPlaying()) source->Stop();
    return;
  }
  // At 12.5 m/s with washFullSpeed 25 the share is 0.5, giving volume 0.5 and pitch 1.0. The floor
  // of 0.1 prevents division by zero.
  const float share = std::clamp(speed / std::max(washFullSpeed, 0.1f), 0.0f, 1.0f);
  source->SetVolume(share);
  source->SetPitch(0.85f + 0.3f * share);
  if (source->clip && !source->isPlaying()) source->Play();
  // Louder than the wash it starts, as the game's other cues are over their loops.
  if (entrySpeed > 0.0f && splashClip) source->PlayOneShot(splashClip, 1.6f);
}

void WaterVolume::Describe(FieldBinder& b) {
  b.Field("drag", drag);
  b.Field("surface", surface);
  b.Field("splashSpeed", splashSpeed);
  b.Field("splash", splash);
  b.Field("splashClip", splashClip);
  b.Field("washFullSpeed", washFullSpeed);
}

}  // namespace tr
