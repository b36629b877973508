/*
 * Moves a target object along the circuit for the vehicle and measures how far along the route the
 * vehicle has come. Each frame runs one of two follow styles, which place the target and advance
 * progressDistance, and then turns that distance into the text for the next frame. The follow
 * steps only ever add to progressDistance; Reset takes it back to zero.
 */
#include "course/waypoint_progress_tracker.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/number_format.h"
#include "scenes/field_access.h"

namespace tr {

void WaypointProgressTracker::OnCreate() {
  // An assigned target is kept. One must exist before Reset, which may place it.
  if (!target) target = Ref<SceneObject>(&engine().CreateObject(object().name() + " Waypoint Target"));
  Reset();
}

void WaypointProgressTracker::Reset() {
  progressDistance = 0;
  progressNum = 0;
  // The smooth style needs no placement here, because its follow step derives the target's place
  // from progressDistance each time.
  if (progressStyle == ProgressStyle::PointToPoint) {
    SceneObject& first = circuit->waypoint(0);
    target->SetPosition(first.position());
    target->SetRotation(first.rotation());
  }
}

void WaypointProgressTracker::OnFrame() {
  // With Miasto set, the target, the progress and the read-out all stay as they were.
  if (Miasto) return;

  // Last frame's text: the read-out lags the progress by one frame.
  TimerowyText->Set(postepinfo);

  const Vector3 vehicle = object().position();
  if (progressStyle == ProgressStyle::SmoothAlongRoute)
    FollowAlongRoute(vehicle);
  else
    FollowPointToPoint(vehicle);

  // Stored only after the follow step, which measures speed against the previous position.
  lastPosition = vehicle;
  // The dead zone is a threshold, not an offset: beyond it the full distance is divided, so 2500
  // with a divisor of 1000 reads 2.5.
  postep = progressDistance <= kDeadZone ? 0.0f : progressDistance / dzielnikprogres;
  postepinfo = FormatFixed(postep, 1) + " km";
}

void WaypointProgressTracker::FollowAlongRoute(Vector3 vehicle) {
  const float dt = engine().time().deltaTime();
  // With no time elapsed the division has no meaning, so speed keeps its last value.
  if (dt > 0) {
    const float measured = (lastPosition - vehicle).magnitude() / dt;
    // Blending by dt smooths out jumps: at dt 0.02, a speed of 10 with 20 measured becomes 10.2.
    speed = mathf::Lerp(speed, measured, dt);
  }

  // The look-ahead grows with speed: offset 5, factor 0.1 and speed 20 put the target 7 beyond
  // progressDistance.
  target->SetPosition(
      circuit->GetRoutePosition(progressDistance + lookAheadForTargetOffset + lookAheadForTargetFactor * speed));
  // The facing has its own look-ahead pair, so the target can turn for a bend at a different
  // distance from where it stands.
  target->SetRotation(Quaternion::LookRotation(
      circuit->GetRoutePoint(progressDistance + lookAheadForSpeedOffset + lookAheadForSpeedFactor * speed).direction,
      Vector3::up()));

  progressPoint = circuit->GetRoutePoint(progressDistance);
  const Vector3 delta = progressPoint.position - vehicle;
  // The dot product tells how far the progress point lies ahead of the vehicle along the route.
  // While that lead is too small, half the gap is added each frame: a gap of 8 adds 4.
  if (Vector3::Dot(delta, progressPoint.direction) < kLeadAlongRoute) progressDistance += delta.magnitude() * 0.5f;
}

void WaypointProgressTracker::FollowPointToPoint(Vector3 vehicle) {
  const std::size_t count = circuit->waypointCount();
  // Stops before the modulo below, which would divide by zero.
  if (count == 0) throw MissingReference("the route has no waypoints");

  // Moves on by at most one waypoint per frame and wraps round: with 4 waypoints, 3 is followed by
  // 0.
  if ((target->position() - vehicle).magnitude() < pointToPointThreshold)
    progressNum = static_cast<int>((static_cast<std::size_t>(progressNum) + 1) % count);

  SceneObject& next = circuit->waypoint(static_cast<std::size_t>(progressNum));
  target->SetPosition(next.position());
  target->SetRotation(next.rotation());

  progressPoint = circuit->GetRoutePoint(progressDistance);
  const Vector3 delta = progressPoint.position - vehicle;
  // Negative means the vehicle has passed the progress point; the whole gap is added, not half as
  // in the smooth style.
  if (Vector3::Dot(delta, progressPoint.direction) < 0) progressDistance += delta.magnitude();
}

void WaypointProgressTracker::Describe(FieldBinder& b) {
  b.Field("circuit", circuit);
  b.Field("lookAheadForTargetOffset", lookAheadForTargetOffset);
  b.Field("lookAheadForTargetFactor", lookAheadForTargetFactor);
  b.Field("lookAheadForSpeedOffset", lookAheadForSpeedOffset);
  b.Field("lookAheadForSpeedFactor", lookAheadForSpeedFactor);
  b.Enum("progressStyle", progressStyle,
         {{"SmoothAlongRoute", ProgressStyle::SmoothAlongRoute}, {"PointToPoint", ProgressStyle::PointToPoint}});
  b.Field("pointToPointThreshold", pointToPointThreshold);
  b.Property("progressPoint", [this] {
    const Vector3 p = progressPoint.position, d = progressPoint.direction;
    return nlohmann::json{{"position", {FloatJson(p.x), FloatJson(p.y), FloatJson(p.z)}},
                          {"direction", {FloatJson(d.x), FloatJson(d.y), FloatJson(d.z)}}};
  });
  b.Field("target", target);
  b.Field("progressDistance", progressDistance);
  b.Field("progressNum", progressNum);
  b.Field("lastPosition", lastPosition);
  b.Field("speed", speed);
  b.Field("postep", postep);
  b.Field("dzielnikprogres", dzielnikprogres);
  b.Field("postepinfo", postepinfo);
  b.Field("TimerowyText", TimerowyText);
  b.Field("Miasto", Miasto);
  b.Operation("Reset", [this] { Reset(); });
}

}  // namespace tr
