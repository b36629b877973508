// Mathematics the components rely on: smoothing, angle stepping, Euler angles and look
// rotations in the game's left-handed, Y-up, Z-forward frame.

#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/math.h"

namespace tr {
namespace {

// Compares each component by itself with an absolute tolerance, so a failure names the axis that
// is off.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Same rotation (q and -q are the same rotation).
void ExpectSameRotation(Quaternion a, Quaternion b) { EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1.0f, 1e-5f); }

// Starting at rest from 0 makes c equal to the target, 10. The test holds every step to rising
// without passing the target and compares with the exact curve once a second.
TEST(SmoothDamp, FollowsACriticallyDampedCurveWithoutOvershoot) {
  // Critically damped from rest: x(t) = target - c (1 + w t) e^(-w t), w = 2 / T.
  const float smoothTime = 0.8f, dt = 0.02f, target = 10.0f;
  float x = 0.0f, velocity = 0.0f, previous = 0.0f;
  for (int step = 1; step <= 500; ++step) {
    // The velocity is both read and written, so it must be carried from call to call; resetting it
    // would make every step start from rest.
    x = mathf::SmoothDamp(x, target, velocity, smoothTime, dt);
    ASSERT_GE(x, previous) << "step " << step;
    ASSERT_LE(x, target) << "step " << step;
    previous = x;
    if (step % 50 == 0) {
      // Here w is 2 / 0.8 = 2.5. At t = 1 the exact value is 10 - 10 * 3.5 * e^(-2.5), about 7.13.
      float t = step * dt, w = 2.0f / smoothTime;
      float exact = target - target * (1.0f + w * t) * std::exp(-w * t);
      EXPECT_NEAR(x, exact, 0.02f) << "t = " << t;
    }
  }
  EXPECT_NEAR(x, target, 1e-3f);
}

// The starting speeds are large enough to carry the value past the target in one step, from below,
// from above and from very close by. Clearing the velocity keeps the next step from moving off
// again.
TEST(SmoothDamp, OvershootLandsExactlyOnTheTargetAndStops) {
  struct Case {
    float current, target, velocity;
  };
  for (Case c : {Case{0.0f, 1.0f, 100.0f}, Case{5.0f, -2.0f, -300.0f}, Case{0.99f, 1.0f, 50.0f}}) {
    SCOPED_TRACE(c.current);
    float velocity = c.velocity;
    float result = mathf::SmoothDamp(c.current, c.target, velocity, 0.3f, 0.1f);
    EXPECT_EQ(result, c.target);
    EXPECT_EQ(velocity, 0.0f);
  }
}

// The curve's rate is 2 / T, which a zero T would turn into a division by zero. The result just
// has to be finite, above the start and not beyond the target.
TEST(SmoothDamp, ZeroSmoothTimeIsTakenAsTheSmallestPositiveOne) {
  float velocity = 0.0f;
  float result = mathf::SmoothDamp(0.0f, 4.0f, velocity, 0.0f, 0.02f);
  EXPECT_TRUE(std::isfinite(result));
  EXPECT_TRUE(std::isfinite(velocity));
  EXPECT_GT(result, 0.0f);
  EXPECT_LE(result, 4.0f);
}

TEST(Angles, DeltaAngleAndMoveTowardsAngle) {
  struct Delta {
    float current, target, expected;
  };
  // Results lie in (-180, 180]: exactly half a turn comes out positive, as in 10 to 190. Whole
  // turns drop out first, so 0 to 540 also gives 180 and 720 to 30 gives 30.
  for (Delta c : {Delta{350, 0, 10}, Delta{0, 350, -10}, Delta{10, 190, 180}, Delta{0, 540, 180}, Delta{0, -190, 170},
                  Delta{720, 30, 30}, Delta{45, 45, 0}}) {
    EXPECT_FLOAT_EQ(mathf::DeltaAngle(c.current, c.target), c.expected) << c.current << " -> " << c.target;
  }
  struct Move {
    float current, target, maxDelta, expected;
  };
  // The result is the current angle plus the step along the shorter way and is not wrapped, so 0
  // towards 270 by 30 gives -30.
  for (Move c :
       {Move{350, 0, 5, 355}, Move{350, 0, 20, 0},  // within reach: the target itself
        Move{350, 0, 10, 360},                      // exactly d away: moved by d, not wrapped
        Move{10, 350, 5, 5}, Move{0, 90, 30, 30}, Move{0, 270, 30, -30}, Move{0, 10, 10, 10}, Move{90, 90, 0, 90}}) {
    EXPECT_FLOAT_EQ(mathf::MoveTowardsAngle(c.current, c.target, c.maxDelta), c.expected)
        << c.current << " -> " << c.target << " by " << c.maxDelta;
  }
}

TEST(Euler, AppliesRollThenPitchThenYawInTheLeftHandedFrame) {
  // Single-axis turns pin down the signs: positive yaw turns forward to the right, positive pitch
  // turns it down, positive roll lifts the right side.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
  // The ride camera's 21-degree tilt looks down.
  float s = std::sin(21.0f * kDeg2Rad), c = std::cos(21.0f * kDeg2Rad);
  ExpectNear(Quaternion::Euler(21, 0, 0) * Vector3::forward(), {0, -s, c});
  // In a quaternion product the rightmost factor acts first. Three different non-zero angles make
  // a swapped order show up as another rotation.
  ExpectSameRotation(Quaternion::Euler(30, 40, 50),
                     Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 50));
}

TEST(Euler, EulerAnglesRoundTrip) {
  // Pitch in (-90, 90): the angles come back, each wrapped into [0, 360).
  for (Vector3 e : {Vector3{0, 0, 0}, Vector3{10, 20, 30}, Vector3{-45, 170, -120}, Vector3{80, 359, 1},
                    Vector3{-89, 270, 90}, Vector3{0, -90, 0}, Vector3{5, 720 + 15, 0}}) {
    SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y << ", " << e.z);
    Vector3 back = Quaternion::Euler(e).eulerAngles();
    for (float a : {back.x, back.y, back.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    // std::fmod keeps the sign of its argument, so 720 is added first to lift negative angles
    // above zero: -45 becomes 675 and then 315, and 735 becomes 1455 and then 15.
    ExpectNear(back, {std::fmod(e.x + 720, 360.0f), std::fmod(e.y + 720, 360.0f), std::fmod(e.z + 720, 360.0f)}, 2e-3f);
    ExpectSameRotation(Quaternion::Euler(back), Quaternion::Euler(e));
  }
  // Straight up or down the angles are not unique, but the rotation still comes back.
  for (Vector3 e : {Vector3{90, 30, 40}, Vector3{-90, 10, 0}}) {
    // At a pitch of 90 or -90 yaw and roll turn about the same axis, so other angles can describe
    // the same rotation; comparing them one by one would fail without cause.
    ExpectSameRotation(Quaternion::Euler(Quaternion::Euler(e).eulerAngles()), Quaternion::Euler(e));
  }
}

TEST(LookRotation, ForwardLooksAlongTheDirectionWithUpKeptUp) {
  ExpectSameRotation(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity());
  ExpectSameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0));
  // Several directions are not of unit length, so the length must not affect the result. The last
  // two are parallel to the up axis, which leaves the roll undetermined.
  for (Vector3 d : {Vector3{1, 0, 0}, Vector3{0, 0, -3}, Vector3{1, 2, 3}, Vector3{-4, -1, 0.5f}, Vector3{0, 1, 0},
                    Vector3{0, -2, 0}}) {
    SCOPED_TRACE(::testing::Message() << d.x << ", " << d.y << ", " << d.z);
    Quaternion q = Quaternion::LookRotation(d);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    ExpectNear(q * Vector3::forward(), d.normalized());
    Vector3 up = q * Vector3::up();
    EXPECT_NEAR(Vector3::Dot(up, d.normalized()), 0.0f, 1e-5f);
    // Leaves out the vertical directions, for which upright and level have no meaning. {1, 2, 3}
    // has a normalized y of about 0.53 and is checked.
    if (std::fabs(d.normalized().y) < 0.99f) {
      EXPECT_GT(up.y, 0.0f);                               // not upside down
      EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f);  // no roll
    }
  }
}

}  // namespace
}  // namespace tr
