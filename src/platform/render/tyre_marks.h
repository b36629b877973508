#pragma once
// What the tyres leave behind: skid marks kept in a bounded ring (the oldest fade and
// go first) and smoke puffs that rise, grow and fade over their short life. Fed from the
// tyres' skid records, which only keep the latest emissions, so the renderer keeps its
// own copies with the time each arrived.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/missing_reference.h"
#include "platform/render/mesh_vertex.h"

namespace tr {

class Engine;
class TyreEffects;

struct SkidMark {
  Vector3 from;
  Vector3 to;
};

class SkidMarkRing {
 public:
  explicit SkidMarkRing(std::size_t capacity) : capacity_(capacity) {}
  void Add(const SkidMark& mark);
  void Clear();
  std::size_t size() const { return marks_.size(); }
  std::size_t capacity() const { return capacity_; }
  // Oldest first.
  SkidMark at(std::size_t i) const { return marks_[(head_ + i) % marks_.size()]; }
  // Changes whenever a mark is added or cleared, so the GPU copy knows when to refill.
  std::uint64_t version() const { return version_; }
  // Dark strips lying on the marks, the oldest faded most.
  void AppendStrips(MeshVertices& out) const;

 private:
  std::size_t capacity_;
  std::vector<SkidMark> marks_;
  std::size_t head_ = 0;  // index of the oldest once full
  std::uint64_t version_ = 0;
};

struct SmokeParticle {
  Vector3 position;
  float born = 0.0f;  // game seconds
  float seed = 0.0f;  // 0..1, varies drift and size
};

class SmokeCloud {
 public:
  static constexpr float kLife = 1.6f;  // seconds

  explicit SmokeCloud(std::size_t capacity) : capacity_(capacity) {}
  void SetCapacity(std::size_t capacity);
  void Add(Vector3 position, float now, float seed);
  // Drops the puffs whose life is over.
  void Age(float now);
  void Clear() { particles_.clear(); }
  const std::vector<SmokeParticle>& particles() const { return particles_; }
  // Soft round puffs facing the camera, given its right and up axes.
  void AppendPuffs(float now, Vector3 right, Vector3 up, MeshVertices& out) const;

 private:
  std::size_t capacity_;
  std::vector<SmokeParticle> particles_;  // oldest first
};

// Copies what each tyre emitted since the last look into the ring and the cloud.
class TyreEffectsFeed {
 public:
  void Update(Engine& engine, float now, SkidMarkRing& marks, SmokeCloud& smoke);

 private:
  struct Seen {
    Ref<TyreEffects> effects;
    const TyreEffects* raw = nullptr;
    std::uint64_t lastPuff = 0;
    std::uint64_t lastSegment = 0;
  };
  std::vector<Seen> seen_;
};

}  // namespace tr
