// The drive model's formulas that are easy to get subtly wrong.

#include <gtest/gtest.h>

#include "vehicle/drive_formulas.h"

namespace tr::drive {
namespace {

TEST(DriveFormulas, SteerAngleFallsInFiveSteps) {
  const std::pair<float, float> table[] = {{0, 26},     {9.99f, 26}, {10, 20},    {17.9f, 20}, {18, 18},
                                           {29.9f, 18}, {30, 14},    {44.9f, 14}, {45, 12},    {120, 12}};
  for (auto [speed, angle] : table) EXPECT_EQ(MaximumSteerAngle(speed), angle) << speed;
}

TEST(DriveFormulas, GearsChangeFromTheStartOfCallGear) {
  // Five gears, top speed 76 mph: 16 mph (f = 0.2105) shifts 0 -> 1 at once, 15 mph stays.
  EXPECT_EQ(GearAfterChange(0, 16.0f / 76.0f, 5), 1);
  EXPECT_EQ(GearAfterChange(0, 15.0f / 76.0f, 5), 0);
  // Both limits come from the gear the call started in: from gear 2 a speed below 0.4
  // drops to 1 and is not raised again in the same call even though it is above 0.2.
  EXPECT_EQ(GearAfterChange(2, 0.3f, 5), 1);
  // One gear per call at most, in each direction.
  EXPECT_EQ(GearAfterChange(0, 0.95f, 5), 1);
  EXPECT_EQ(GearAfterChange(4, 0.05f, 5), 3);
  EXPECT_EQ(GearAfterChange(4, 1.5f, 5), 4);  // never above the top gear
}

TEST(DriveFormulas, TheShareOfTheTopSpeedIsANumberEvenWithoutOne) {
  struct Case {
    float speed, topSpeed, share;
  };
  const Case table[] = {{38, 76, 0.5f}, {-38, 76, 0.5f}, {0, 76, 0}, {0, 0, 0}, {12, 0, 0}, {-12, 0, 0}};
  for (const Case& c : table) EXPECT_EQ(TopSpeedShare(c.speed, c.topSpeed), c.share) << c.speed << " / " << c.topSpeed;
}

TEST(DriveFormulas, RevsAndPredkosc) {
  // Gear 2 of 5 with the boundary 1: low = CurveFactor(0.4) = 0.64, high = 1.
  RevRange r = RevRangeOf(0.4f, 1.0f);
  EXPECT_FLOAT_EQ(r.low, 0.64f);
  EXPECT_FLOAT_EQ(r.high, 1.0f);
  // Predkosc at |v| = 20 m/s is low + 2 × (high - low): not clamped.
  EXPECT_FLOAT_EQ(ULerp(r.low, r.high, 20.0f / 10.0f), r.low + 2 * (r.high - r.low));
  RevRange half = RevRangeOf(0.2f, 0.5f);
  EXPECT_FLOAT_EQ(half.low, 0.5f * 0.36f);
  EXPECT_FLOAT_EQ(half.high, 0.5f + 0.5f * 0.2f);
}

TEST(DriveFormulas, TractionControlUsesTheSignedSlip) {
  // Slip at the limit cuts, a large negative slip (locking) raises.
  EXPECT_FLOAT_EQ(AdjustedTorque(1000, 0.35f, 0.35f, 0.5f, 2000), 995);
  EXPECT_FLOAT_EQ(AdjustedTorque(1000, -0.9f, 0.35f, 0.5f, 2000), 1005);
  EXPECT_FLOAT_EQ(AdjustedTorque(1998, 0.0f, 0.35f, 0.5f, 2000), 2000);  // capped at full torque
  // A negative torque is never cut further.
  EXPECT_FLOAT_EQ(AdjustedTorque(-2, 0.9f, 0.35f, 0.5f, 2000), 3);
}

TEST(DriveFormulas, CentreOfMassLeansWithTheAxis) {
  const Vector3 o{0, 0.2f, 0};
  EXPECT_EQ(LeanedCentreOfMass(o, -1, 0.1f, 0.2f, 0), (Vector3{-0.1f, 0.2f - 0.2f, 0}));
  EXPECT_EQ(LeanedCentreOfMass(o, 1, 0.1f, 0.2f, 0), (Vector3{0.1f, 0.2f + 0.2f, 0}));
  EXPECT_EQ(LeanedCentreOfMass(o, 0, 0.1f, 0.2f, 0.3f), o);
  EXPECT_EQ(LeanedCentreOfMass(o, -0.5f, 0.1f, 0, 0.3f), (Vector3{-0.05f, 0.2f, -0.3f}));
}

TEST(DriveFormulas, AttitudeHoldThresholdIsAboveFifteen) {
  EXPECT_FALSE(AttitudeHoldActs(2, 15.0f));
  EXPECT_TRUE(AttitudeHoldActs(2, 15.1f));
  EXPECT_FALSE(AttitudeHoldActs(0, 40.0f));
}

}  // namespace
}  // namespace tr::drive
