#pragma once
// Skid effects of one tyre: smoke puffs, the skid sound flag and skid trails. Headless it only
// keeps state; a renderer or the audio layer reads the small bounded records below.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/core/math.h"

namespace tr {

class WheelModel;

struct SmokePuff {
  std::uint64_t sequence = 0;  // emission number, for fading by age
  Vector3 position;
};

struct SkidSegment {
  std::uint64_t sequence = 0;
  Vector3 from;
  Vector3 to;
};

class SkidRecord {
 public:
  static constexpr std::size_t kMaxPuffs = 64;
  static constexpr std::size_t kMaxSegments = 256;
  static constexpr float kMinSegmentLength = 0.05f;

  SkidRecord() = default;
  // The wheel gives the positions of puffs and trail points; it must outlive this object or be
  // detached with AttachTo(nullptr).
  explicit SkidRecord(const WheelModel* wheel) : wheel_(wheel) {}
  void AttachTo(const WheelModel* wheel);

  // One smoke puff at the tyre's contact point (the wheel centre when airborne); while the tyre
  // touches the ground the skid trail grows to that point.
  void EmitTyreSmoke();
  void PlayAudio() { playingAudio_ = true; }
  void StopAudio() { playingAudio_ = false; }
  bool PlayingAudio() const { return playingAudio_; }
  // The next emission starts a new trail.
  void EndSkidTrail() { trailOpen_ = false; }

  std::uint64_t SmokeEmissions() const { return emissions_; }
  bool TrailOpen() const { return trailOpen_; }
  const std::deque<SmokePuff>& SmokePuffs() const { return puffs_; }
  const std::deque<SkidSegment>& SkidSegments() const { return segments_; }

 private:
  const WheelModel* wheel_ = nullptr;
  bool playingAudio_ = false;
  bool trailOpen_ = false;
  Vector3 trailEnd_;
  std::uint64_t emissions_ = 0;
  std::deque<SmokePuff> puffs_;
  std::deque<SkidSegment> segments_;
};

}  // namespace tr
