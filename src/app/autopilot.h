#pragma once
// The built-in rider (--autopilot). It rides with the rider's own controls only: the
// throttle and brake operations, the "Horizontal" axis and the device tilt (or the
// arrow operations with arrow steering), and the boost button when it holds a boost.
// It steers toward the progress tracker's look-ahead target and slows down for the
// bends it sees coming along the route.

#include "platform/core/component.h"
#include "vehicle/oblusga_gazu.h"

namespace tr {

class CarController;
class Engine;
class Scene;

class Autopilot : public ComponentOf<Autopilot> {
 public:
  static constexpr std::string_view kTypeName = "Autopilot";

  float steerGain = 1.0f / 20.0f;  // axis per degree off the target
  float topSpeed = 30.0f;          // m/s wanted on a straight
  float bendSpeed = 9.0f;          // m/s wanted through a right-angle bend
  float lookAhead = 35.0f;         // route units ahead where bends are judged
  // 1: ride on and on (long soak runs): restart the course after a win and start
  // course 1 again from the main menu. Kept from scene to scene once set.
  int rideAgain = 0;

  void Describe(FieldBinder& b) override;
  void OnFrame() override;

 private:
  void Throttle(CarController& car, OblusgaGazu* controls, bool on);
  void Brake(SceneObject& vehicle, OblusgaGazu* controls, bool on);
  void Steer(CarController& car, OblusgaGazu* controls, float steer);
  void RideAgain();

  friend class AutopilotKeeper;
  int* keptRideAgain_ = nullptr;  // the keeper's copy, handed to the next scene's autopilot
  int idleFrames_ = 0;
  bool movedOn_ = false;

  bool throttle_ = false;
  bool brake_ = false;
  int arrow_ = 0;  // -1 left, 0 none, 1 right
  float wanted_ = 0;
  Ref<OblusgaGazu> controls_;
};

// Gives every newly loaded scene an autopilot (call once per frame before it runs).
class AutopilotKeeper {
 public:
  void BeforeFrame(Engine& engine);

 private:
  const Scene* scene_ = nullptr;
  int rideAgain_ = 0;
};

}  // namespace tr
