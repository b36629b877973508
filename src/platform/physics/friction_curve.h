#pragma once
// Tyre friction coefficient as a function of slip.
//
// With a = |slip|, e = extremumSlip, A = asymptoteSlip and stiffness k:
//   a <= e       : f = extremumValue * t * (2 - t),            t = a / e
//   e < a < A    : f = extremumValue + (asymptoteValue - extremumValue) * (3u^2 - 2u^3),
//                  u = (a - e) / (A - e)
//   a >= A       : f = asymptoteValue
//   result       : k * sign(slip) * f
// The curve rises from 0 with slope 2 * extremumValue / e, peaks smoothly at the extremum
// (zero slope there) and eases into the asymptote (zero slope there too), so it is C1
// everywhere. It is odd: negative slip gives the negative force coefficient.

namespace tr {

struct FrictionCurve {
  float extremumSlip = 0.2f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.6f;
  float asymptoteValue = 0.75f;
  float stiffness = 1.0f;

  float Evaluate(float slip) const;
  // Largest coefficient the curve reaches.
  float Peak() const;
  // Slope at zero slip.
  float InitialSlope() const;
  // Evaluate(slip) / slip for slip > 0, InitialSlope() at 0.
  float Secant(float slip) const;
};

}  // namespace tr
