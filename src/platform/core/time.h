#pragma once
// The game clock. Scaled time is what the game plays in (pause and a won course set
// the scale to 0); unscaled time is the wall clock of the frame loop. Inside a physics
// step the frame step reads as the fixed physics step.

#include <cstdint>

namespace tr {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;  // physics step, seconds

  // Frame step in scaled seconds; the fixed step while a physics step runs.
  float deltaTime() const { return inPhysicsStep_ ? kFixedDeltaTime : static_cast<float>(delta_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  // Scaled seconds since the program started.
  float time() const { return static_cast<float>(time_); }
  double timeAsDouble() const { return time_; }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  double unscaledTimeAsDouble() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  std::uint64_t frameCount() const { return frameCount_; }
  bool inPhysicsStep() const { return inPhysicsStep_; }

 private:
  friend class Engine;
  double delta_ = 0.0;
  double unscaledDelta_ = 0.0;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double physicsAccumulator_ = 0.0;
  float timeScale_ = 1.0f;
  std::uint64_t frameCount_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace tr
