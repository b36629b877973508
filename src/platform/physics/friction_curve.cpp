/*
 * Gives tyre force coefficients: Magnitude shapes the curve for a slip of zero or more, and the
 * public methods add sign and stiffness.
 */
#include "platform/physics/friction_curve.h"

#include <algorithm>
#include <cmath>

namespace tr {

namespace {
float Magnitude(const FrictionCurve& c, float a) {
  // With no rising part the curve is a step, and the division below is avoided.
  if (c.extremumSlip <= 0.0f) return a > 0.0f ? c.asymptoteValue : 0.0f;
  if (a <= c.extremumSlip) {
    const float t = a / c.extremumSlip;
    return c.extremumValue * t * (2.0f - t);
  }
  if (a < c.asymptoteSlip) {
    const float u = (a - c.extremumSlip) / (c.asymptoteSlip - c.extremumSlip);
    return c.extremumValue + (c.asymptoteValue - c.extremumValue) * u * u * (3.0f - 2.0f * u);
  }
  return c.asymptoteValue;
}
}  // namespace

float FrictionCurve::Evaluate(float slip) const {
  const float f = stiffness * Magnitude(*this, std::fabs(slip));
  return slip < 0.0f ? -f : f;
}

float FrictionCurve::Peak() const { return stiffness * std::max(extremumValue, asymptoteValue); }

float FrictionCurve::InitialSlope() const {
  return extremumSlip > 0.0f ? stiffness * 2.0f * extremumValue / extremumSlip : 0.0f;
}

float FrictionCurve::Secant(float slip) const {
  const float a = std::fabs(slip);
  // Near zero the quotient would become 0 / 0, so its limit is used. With the defaults that is 10,
  // against 0.75 / 0.1 = 7.5 at slip 0.1.
  if (a < 1e-6f) return InitialSlope();
  return stiffness * Magnitude(*this, a) / a;
}

}  // namespace tr
