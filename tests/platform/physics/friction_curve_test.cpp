/*
 * Checks that a friction curve rises to its peak, falls to its asymptote, stays flat from there
 * on, and mirrors its sign for negative input.
 */
#include "platform/physics/friction_curve.h"

#include <gtest/gtest.h>

namespace tr {
namespace {

TEST(FrictionCurve, PassesItsPointsSmoothlyAndIsOdd) {
  // The last number scales both heights: 1.0 * 1.5 = 1.5 at 0.2, and 0.75 * 1.5 = 1.125 from 0.6
  // on.
  const FrictionCurve c{0.2f, 1.0f, 0.6f, 0.75f, 1.5f};
  EXPECT_EQ(c.Evaluate(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.2f), 1.5f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.6f), 1.125f);
  EXPECT_FLOAT_EQ(c.Evaluate(5.0f), 1.125f);
  EXPECT_FLOAT_EQ(c.Peak(), 1.5f);
  // Twice the slope of a straight line to the peak: 2 * 1.5 / 0.2 = 15.
  EXPECT_FLOAT_EQ(c.InitialSlope(), 15.0f);
  for (float s = 0.01f; s < 1.0f; s += 0.01f) {
    EXPECT_FLOAT_EQ(c.Evaluate(-s), -c.Evaluate(s));
    EXPECT_NEAR(c.Evaluate(s + 1e-3f), c.Evaluate(s), 0.02f) << s;  // no jumps
    EXPECT_NEAR(c.Secant(s) * s, c.Evaluate(s), 1e-5f);
    if (s < 0.2f) {
      EXPECT_GT(c.Evaluate(s + 0.01f), c.Evaluate(s));
    }
    if (s > 0.2f && s < 0.59f) {
      EXPECT_LT(c.Evaluate(s + 0.01f), c.Evaluate(s));
    }
  }
  // Flat at both joins: the peak and the asymptote.
  EXPECT_NEAR(c.Evaluate(0.2f + 1e-3f), c.Evaluate(0.2f - 1e-3f), 1e-4f);
  EXPECT_NEAR(c.Evaluate(0.6f - 1e-3f), 1.125f, 1e-4f);
}

}  // namespace
}  // namespace tr
