#pragma once
// Follows the rider's vehicle along the course route: credits the distance covered
// (`progressDistance`), turns it into the ride's progress in kilometres (`postep`) and
// its read-out, and keeps a look-ahead target object moving ahead of the vehicle.
//
// Sits on the vehicle. Along the route the credited distance runs 33 to about 50 units
// ahead of the vehicle's true place; point to point it follows the waypoints one by one.

#include <string>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/route/waypoint_circuit.h"
#include "platform/ui/ui_text.h"

namespace tr {

enum class ProgressStyle { SmoothAlongRoute = 0, PointToPoint = 1 };

class WaypointProgressTracker : public ComponentOf<WaypointProgressTracker> {
 public:
  static constexpr std::string_view kTypeName = "WaypointProgressTracker";

  // Up to this much credited route the progress reads 0, so the read-out starts at 0.0 km.
  static constexpr float kDeadZone = 145.0f;
  // Along the route the progress point is pushed on while it is less than this far ahead.
  static constexpr float kLeadAlongRoute = 33.0f;

  Ref<WaypointCircuit> circuit;
  float lookAheadForTargetOffset = 5;     // target distance ahead of the progress point
  float lookAheadForTargetFactor = 0.1f;  // extra target distance per unit of speed
  float lookAheadForSpeedOffset = 10;     // where the target's heading is taken
  float lookAheadForSpeedFactor = 0.2f;   // extra heading distance per unit of speed
  ProgressStyle progressStyle = ProgressStyle::SmoothAlongRoute;
  float pointToPointThreshold = 4;  // how close the vehicle must come to move the target on

  RoutePoint progressPoint;  // route point at progressDistance; written only here
  Ref<SceneObject> target;   // the look-ahead target; made at creation if the scene gives none
  float progressDistance = 0;
  int progressNum = 0;           // point to point: the current waypoint
  Vector3 lastPosition;          // vehicle position at the end of the previous frame
  float speed = 0;               // smoothed, route units per second
  float postep = 0;              // progress in kilometres (0 in the dead zone)
  float dzielnikprogres = 1140;  // route units per displayed kilometre
  std::string postepinfo;        // postep as "0.0 km"
  Ref<UiText> TimerowyText;
  bool Miasto = false;  // free ride: the tracker does nothing

  void Reset();

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnFrame() override;

 private:
  void FollowAlongRoute(Vector3 vehicle);
  void FollowPointToPoint(Vector3 vehicle);
};

}  // namespace tr
