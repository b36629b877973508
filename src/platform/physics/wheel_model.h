#pragma once
// Our own wheel: a suspension ray and a tyre on a rigid body. The world steps every wheel of a
// body together, once per sub-step, before Bullet advances that sub-step.
//
// The model, for a sub-step of length h (body frame: up U, wheel forward F0 = R(steer about U)·Z):
//
// Suspension
//   A ray from the top point T along -U, length L = travel + r, finds the ground at distance d
//   (point p, normal n). Extension e = d - r, compression x = clamp(travel - e, 0, travel).
//   Compression rate  x' = -(v_rel·n) / max(U·n, 0.1), v_rel = body velocity at p minus ground's.
//   Spring force      Fs = max(0, k·(x - target·travel) + c·x')   (never pulls; rebound damping
//                     can only take the push away), applied as the impulse Fs·h along n at p.
//   Bump stop         when e < 0 (wheel pushed past full compression) a one-sided contact row
//                     along n removes the closing velocity (plus a small push-out); it is what
//                     keeps the body out of the ground after big drops.
//   Normal load       N = Fs + (bump impulse) / h; this is WheelHit::force.
//
// Tyre (contact frame: f = F0 projected on the ground plane, s = n × f, which points right)
//   vx = v_rel·f, vy = v_rel·s, u = ω·r (ω: wheel spin, rad/s, positive rolling forward)
//   forwardSlip   σx = (u - vx) / max(|vx|, |u|, 1 m/s)       (+ spinning, - locking, in [-2, 2])
//   sidewaysSlip  σy = vy / max(|vx|, 1 m/s)                   (+ sliding to the right)
//   Combined slip ρ = |(σx/ex, σy/ey)| with ex, ey the extremum slips; the force coefficient
//   of each direction is curve(ρ·e)·(its share), i.e. secant stiffness Cx = curveX(ρ·ex)/(ρ·ex),
//   and likewise Cy, so that Fx = -N·Cx·(slip velocity)/D: the friction curve times the load.
//   The tyre forces are solved implicitly (as soft constraints with compliance
//   γ = D / (N·h·C)) together with the wheel's spin, so a light wheel or a stiff tyre never
//   overshoots. The result is limited to the friction ellipse (Fx/Px)^2 + (Fy/Py)^2 <= N^2 (Px,
//   Py the curves' peaks) and applied at p raised by forceAppPointDistance along U.
//   Low speed (max(|v|, |u|) below ~0.5 m/s, blended out by 2 m/s): the compliance goes to zero
//   and a small anchor term removes the tyre's accumulated creep, so the tyre holds like static
//   friction (up to the same ellipse): a vehicle at rest on a slope neither jitters nor creeps.
//   All contacts of a body are solved together by a few Gauss-Seidel passes that include the
//   velocity gravity and the body's pending forces will add in this sub-step.
//
// Wheel spin
//   ω0 = ω + motorTorque·h / I,  I = mass·r^2 / 2
//   The tyre's reaction removes Fx·r·h / I; brake, rolling resistance (coefficient·N·r) and
//   wheelDampingRate·|ω| are one friction torque that opposes the spin and can at most stop the
//   wheel within a sub-step, never reverse it.
//
// With no ground contact every field of the hit is zero (normal (0,0,0) means "not touching").
// Units: m, kg, N, N·m, s; slips are dimensionless; steerAngle in degrees (positive turns right).

#include <memory>

#include "platform/physics/friction_curve.h"
#include "platform/physics/physics_types.h"

namespace tr {

namespace detail {
struct WheelState;
}

struct SuspensionSpring {
  float spring = 35000.0f;      // N/m
  float damper = 4500.0f;       // N*s/m
  float targetPosition = 0.5f;  // 0 = the spring rests fully extended, 1 = fully compressed
};

struct WheelContactSettings {
  // Top of the suspension in the body's local frame: where the wheel centre sits at full
  // compression. At full extension it hangs suspensionDistance below.
  Vector3 localPosition;
  float radius = 0.35f;
  float mass = 20.0f;
  float suspensionDistance = 0.3f;
  SuspensionSpring suspension;
  FrictionCurve forwardFriction{0.2f, 1.0f, 0.6f, 0.75f, 1.0f};
  FrictionCurve sidewaysFriction{0.15f, 1.0f, 0.5f, 0.75f, 1.0f};
  // Tyre forces act this far above the contact point (towards the centre of mass): less roll.
  float forceAppPointDistance = 0.0f;
  float rollingResistance = 0.015f;  // fraction of the load, times the radius, as a torque
  float wheelDampingRate = 0.25f;    // N*m per rad/s of spin
};

struct WheelHit {
  Vector3 point;
  Vector3 normal;
  Vector3 forwardDir;
  Vector3 sidewaysDir;
  float force = 0.0f;  // normal load, N
  float forwardSlip = 0.0f;
  float sidewaysSlip = 0.0f;
  ColliderTag colliderTag = 0;
};

struct WheelPose {
  Vector3 position;     // wheel centre, suspension travel included
  Quaternion rotation;  // body rotation, then steer about up, then spin about right
};

class WheelModel {
 public:
  explicit WheelModel(std::unique_ptr<detail::WheelState> state);
  ~WheelModel();
  WheelModel(const WheelModel&) = delete;
  WheelModel& operator=(const WheelModel&) = delete;

  void SetMotorTorque(float torque);
  float MotorTorque() const;
  void SetBrakeTorque(float torque);  // >= 0; negative values count as 0
  float BrakeTorque() const;
  void SetSteerAngle(float degrees);
  float SteerAngle() const;

  const WheelContactSettings& Settings() const;
  void SetSettings(const WheelContactSettings& settings);

  WheelPose WorldPose() const;
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  float Rpm() const;
  float AngularVelocity() const;  // rad/s
  float Compression() const;      // m, 0 = fully extended
  bool IsGrounded() const;
  const WheelHit& GroundHit() const;
  // False once the wheel's body has been destroyed; the wheel then stays in the air.
  bool Attached() const;

  // For the physics layer itself; the type is opaque outside it.
  detail::WheelState& State() { return *state_; }

 private:
  std::unique_ptr<detail::WheelState> state_;
};

}  // namespace tr
