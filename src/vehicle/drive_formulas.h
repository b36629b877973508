#pragma once
// The drive model's small formulas, kept pure so each can be checked on its own.

#include <cmath>

#include "platform/core/math.h"

namespace tr::drive {

// (1 - t) × from + t × to, unclamped.
inline float ULerp(float from, float to, float t) { return (1.0f - t) * from + t * to; }
inline float CurveFactor(float f) { return 1.0f - (1.0f - f) * (1.0f - f); }

// Largest steer angle (degrees) for a read-out speed.
inline float MaximumSteerAngle(float readOutSpeed) {
  if (readOutSpeed < 10) return 26;
  if (readOutSpeed < 18) return 20;
  if (readOutSpeed < 30) return 18;
  if (readOutSpeed < 45) return 14;
  return 12;
}

// |speed / top speed|, the share of the top speed the gears and revs follow. A top speed
// of 0 (nothing stored yet) gives 0 rather than 0/0, so the revs stay numbers.
inline float TopSpeedShare(float speed, float topSpeed) {
  return topSpeed == 0.0f ? 0.0f : std::fabs(speed / topSpeed);
}

// The gear after one change, both limits taken from the gear at the start of the call.
// `f` is |speed / top speed|; at most one gear down and one up per call.
inline int GearAfterChange(int gear, float f, int gears) {
  const float step = 1.0f / static_cast<float>(gears);
  const float up = step * static_cast<float>(gear + 1);
  const float down = step * static_cast<float>(gear);
  int g = gear;
  if (g > 0 && f < down) --g;
  if (f > up && g < gears - 1) ++g;
  return g;
}

struct RevRange {
  float low;
  float high;
};
// The rev range of a gear; `q` is gear / number of gears.
inline RevRange RevRangeOf(float q, float boundary) {
  return {ULerp(0.0f, boundary, CurveFactor(q)), ULerp(boundary, 1.0f, q)};
}

// Traction control: one step of the total drive torque for a driven wheel's signed
// forward slip.
inline float AdjustedTorque(float torque, float forwardSlip, float slipLimit, float tractionControl, float fullTorque) {
  if (forwardSlip >= slipLimit && torque >= 0) return torque - 10 * tractionControl;
  torque += 10 * tractionControl;
  return torque > fullTorque ? fullTorque : torque;
}

// Centre of mass while steering: the sideways shift follows the axis; the y and z
// shifts are added steering right and taken away steering left.
inline Vector3 LeanedCentreOfMass(Vector3 offset, float axis, float masax, float masay, float masaz) {
  if (axis > 0) return {offset.x + masax * axis, offset.y + masay, offset.z + masaz};
  if (axis < 0) return {offset.x + masax * axis, offset.y - masay, offset.z - masaz};
  return offset;
}

// The in-air attitude hold acts while the front is lifted above read-out speed 15.
inline bool AttitudeHoldActs(float latanie, float readOutSpeed) { return latanie > 0 && readOutSpeed > 15; }

}  // namespace tr::drive
