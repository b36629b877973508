/*
 * Moves tyre emissions into bounded stores and turns those stores into triangles.
 * TyreEffectsFeed::Update pulls the new segments and puffs out of each live tyre's record, and the
 * two Append methods later write what is held to the caller's vertex list. Sequence numbers
 * remembered per tyre stop an emission being copied twice. The times given to Update and
 * AppendPuffs must come from one clock, since a puff's age is now minus its birth.
 */
#include "platform/render/tyre_marks.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/tyre_effects.h"

namespace tr {

namespace {

constexpr float kMarkHalfWidth = 0.13f;
constexpr float kMarkLift = 0.14f;  // above the ground it was laid on and the road on it
constexpr Vector3 kMarkColor{0.05f, 0.05f, 0.05f};
constexpr float kMarkAlpha = 0.55f;
constexpr Vector3 kSmokeColor{0.86f, 0.86f, 0.84f};
constexpr int kPuffSides = 8;
// Every second emission makes a puff: a skidding tyre emits once a physics step.
constexpr std::uint64_t kPuffEvery = 2;

}  // namespace

void SkidMarkRing::Add(const SkidMark& mark) {
  ++version_;
  if (capacity_ == 0) return;
  if (marks_.size() < capacity_) {
    marks_.push_back(mark);
    return;
  }
  // With capacity 3, the fourth mark overwrites slot 0 and head_ becomes 1, so at(0) to at(2) read
  // slots 1, 2, 0: still oldest first.
  marks_[head_] = mark;
  head_ = (head_ + 1) % capacity_;
}

void SkidMarkRing::Clear() {
  marks_.clear();
  // While the ring refills by push_back the oldest mark is in slot 0, so a stale head_ would break
  // the order of at().
  head_ = 0;
  ++version_;
}

void SkidMarkRing::AppendStrips(MeshVertices& out) const {
  const std::size_t n = size();
  for (std::size_t i = 0; i < n; ++i) {
    const SkidMark m = at(i);
    const Vector3 along{m.to.x - m.from.x, 0.0f, m.to.z - m.from.z};
    // Too short on the ground plane (under 1e-4) to give a direction for the sideways vector.
    if (along.sqrMagnitude() < 1e-8f) continue;
    const Vector3 side = Vector3{along.z, 0.0f, -along.x}.normalized() * kMarkHalfWidth;
    const Vector3 lift{0.0f, kMarkLift, 0.0f};
    // The oldest third fades out, so the ring's end is never a hard edge.
    const float age = static_cast<float>(i) / static_cast<float>(std::max<std::size_t>(n, 1));
    // Age runs from 0 at the oldest towards 1 at the newest: of 30 marks, number 0 gets 5% of
    // kMarkAlpha, number 9 gets 95%, and number 10 onwards all of it.
    const float alpha = kMarkAlpha * std::min(1.0f, age * 3.0f + 0.05f);
    const Vector3 a = m.from - side + lift, b = m.from + side + lift, c = m.to + side + lift, d = m.to - side + lift;
    for (Vector3 p : {a, b, c, a, c, d}) out.push_back({p, Vector3::up(), kMarkColor, alpha, 0.0f});
  }
}

void SmokeCloud::SetCapacity(std::size_t capacity) {
  capacity_ = capacity;
  if (particles_.size() > capacity_)
    particles_.erase(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(particles_.size() - capacity_));
}

void SmokeCloud::Add(Vector3 position, float now, float seed) {
  if (capacity_ == 0) return;
  if (particles_.size() >= capacity_) particles_.erase(particles_.begin());
  particles_.push_back({position, now, seed});
}

void SmokeCloud::Age(float now) {
  // A puff born after now goes too, otherwise a clock set back would leave it hanging until time
  // caught up.
  std::erase_if(particles_, [now](const SmokeParticle& p) { return now - p.born > kLife || now < p.born; });
}

void SmokeCloud::AppendPuffs(float now, Vector3 right, Vector3 up, MeshVertices& out) const {
  for (const SmokeParticle& p : particles_) {
    const float t = std::clamp((now - p.born) / kLife, 0.0f, 1.0f);
    const float radius = 0.35f + 1.3f * t * (0.8f + 0.4f * p.seed);
    const Vector3 drift{(p.seed - 0.5f) * 1.2f * t, 0.25f + 1.6f * t, (0.5f - p.seed) * 0.8f * t};
    const Vector3 centre = p.position + drift;
    // Quick to appear, slow to go.
    const float alpha = 0.42f * std::min(1.0f, t * 8.0f) * (1.0f - t) * (1.0f - t);
    const Vector3 toCamera = Vector3::Cross(right, up);
    auto rim = [&](int k) {
      // The seed turns the octagon by up to one side, so puffs don't line up; rim(8) lands on
      // rim(0) and closes the fan.
      const float a = 2.0f * kPi * (static_cast<float>(k) + p.seed) / kPuffSides;
      return centre + right * (std::cos(a) * radius) + up * (std::sin(a) * radius);
    };
    for (int k = 0; k < kPuffSides; ++k) {
      out.push_back({centre, toCamera, kSmokeColor, alpha, 1.0f});
      out.push_back({rim(k), toCamera, kSmokeColor, 0.0f, 1.0f});
      out.push_back({rim(k + 1), toCamera, kSmokeColor, 0.0f, 1.0f});
    }
  }
}

void TyreEffectsFeed::Update(Engine& engine, float now, SkidMarkRing& marks, SmokeCloud& smoke) {
  // The search below goes by address, so a dead entry left here could pass its old sequence
  // numbers to a new tyre at the same address.
  std::erase_if(seen_, [](const Seen& s) { return s.effects.get() == nullptr; });
  for (SceneObject* o : engine.AllObjects()) {
    if (o->destroyed() || !o->IsLive()) continue;
    for (TyreEffects* effects : o->GetComponents<TyreEffects>()) {
      if (!effects->created()) continue;
      auto it = std::find_if(seen_.begin(), seen_.end(), [effects](const Seen& s) { return s.raw == effects; });
      if (it == seen_.end()) {
        seen_.push_back({Ref<TyreEffects>(effects), effects});
        it = seen_.end() - 1;
      }
      const SkidRecord& record = effects->record();
      for (const SkidSegment& s : record.SkidSegments()) {
        // Relies on the record listing sequences in rising order: a higher one first would make
        // the rest look already copied.
        if (s.sequence <= it->lastSegment) continue;
        marks.Add({s.from, s.to});
        it->lastSegment = s.sequence;
      }
      for (const SmokePuff& p : record.SmokePuffs()) {
        if (p.sequence <= it->lastPuff) continue;
        it->lastPuff = p.sequence;
        // Counted on the tyre's own sequence, so the choice doesn't depend on how often Update
        // runs.
        if (p.sequence % kPuffEvery != 0) continue;
        const float seed = static_cast<float>((p.sequence * 2654435761u) % 1000u) / 1000.0f;
        smoke.Add(p.position, now, seed);
      }
    }
  }
  smoke.Age(now);
}

}  // namespace tr
