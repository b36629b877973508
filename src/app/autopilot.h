#pragma once
// The built-in rider (--autopilot). It rides with the rider's own controls only: the
// throttle and brake operations, the "Horizontal" axis and the device tilt (or the
// arrow operations with arrow steering), and the boost button when it holds a boost.
// It keeps its own place on the course route (the vehicle's route circuit), steers for
// a point a little ahead of it, and slows down for the bends it sees coming. Its own
// place, rather than the progress tracker's look-ahead target (which runs 40 m and more
// ahead and would cut every corner across the hills), also works where the tracker
// stands still, in the free-ride city.
//
// With keysOnly set it rides as a person at a keyboard: it only holds and releases the
// bound steering, throttle and brake keys, through the desktop mapping, and every key it
// decides on goes down or up 0.2 s after the frame it saw. It steers by tapping: the key
// is held for the share of each tapping period that the wanted steering asks for.

#include <deque>

#include "platform/core/component.h"
#include "vehicle/oblusga_gazu.h"

namespace tr {

class CarController;
class WaypointCircuit;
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
  float aimAhead = 12.0f;           // route units ahead of its place that it steers for
  float aimPerSpeed = 0.9f;        // extra aim per m/s
  float yawDamping = 0.15f;        // seconds of the present turn rate taken off the aim
  float gentleFrom = 15.0f;        // m/s above which the steering gain falls with speed
  // 1: the bound keys alone, 0.2 s late (see above). Kept from scene to scene once set.
  int keysOnly = 0;
  float tapPeriod = 0.15f;  // s, one press and release of a steering key at half steering

  void Describe(FieldBinder& b) override;
  void OnFrame() override;

 private:
  void Throttle(CarController& car, OblusgaGazu* controls, bool on);
  void Brake(SceneObject& vehicle, OblusgaGazu* controls, bool on);
  void Steer(CarController& car, OblusgaGazu* controls, float steer);
  void RideAgain();

  friend class AutopilotKeeper;
  // What it would do with the controls, for the key-only ride.
  struct Wish {
    float steer = 0;  // -1 .. 1
    bool throttle = false;
    bool brake = false;
  };
  Wish wish_;
  void BackOffWhenStuck(float speed);
  static constexpr float kStuckSeconds = 1.0f, kBackOffSeconds = 1.2f;
  bool ridden_ = false;  // has been faster than 5 m/s: standing still is then being stuck
  float stuckFor_ = 0, backOff_ = 0;
  int* keptRideAgain_ = nullptr;  // the keeper's copy, handed to the next scene's autopilot
  int idleFrames_ = 0;
  bool movedOn_ = false;
  // Moves the autopilot's place on the route up to the vehicle; searches the whole
  // route when it has lost the vehicle (the start, or after a respawn).
  void FollowRoute(WaypointCircuit& circuit, Vector3 position);

  bool throttle_ = false;
  bool brake_ = false;
  int arrow_ = 0;  // -1 left, 0 none, 1 right
  float wanted_ = 0;
  float lastHeading_ = 0;
  bool hasHeading_ = false;
  float place_ = -1;  // distance along the route; below 0 until found
  Ref<OblusgaGazu> controls_;
};

class ScriptedKeyboard;

// Gives every newly loaded scene an autopilot (call once per frame before it runs) and,
// for the key-only ride, carries its keys to `keyboard` through the reaction delay.
class AutopilotKeeper {
 public:
  void BeforeFrame(Engine& engine, ScriptedKeyboard* keyboard = nullptr);

  static constexpr double kReactionSeconds = 0.2;

 private:
  struct Keys {
    bool left = false, right = false, throttle = false, brake = false;
  };
  void DriveKeys(Engine& engine, ScriptedKeyboard& keyboard);

  const Scene* scene_ = nullptr;
  int rideAgain_ = 0;
  int keysOnly_ = 0;
  Ref<Autopilot> pilot_;
  double tapPhase_ = 0;
  std::deque<std::pair<double, Keys>> seen_;  // decisions with the time they act
  Keys held_;
};

}  // namespace tr
