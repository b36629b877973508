// Big drops and jumps: the sub-stepped suspension and its bump stop keep the vehicle out of the
// ground, it does not bounce away, and in the air every contact reads all zero.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "test_scene.h"

namespace tr::test {
namespace {

// Lowest corner of the test vehicle's box.
float LowestCorner(const RigidBody& body) {
  // The corners are turned with the body before their heights are compared, so a nose or a side
  // that dips counts even when the origin stays high.
  float lowest = 1e9f;
  for (float x : {-0.9f, 0.9f})
    for (float y : {-0.35f, 0.35f})
      for (float z : {-2.0f, 2.0f}) lowest = std::min(lowest, (body.Position() + body.Rotation() * Vector3{x, y, z}).y);
  return lowest;
}

// The comparison with zero is exact: a small leftover force or slip from the last contact fails
// it.
bool AllZero(const WheelHit& h) {
  return h.point == Vector3{} && h.normal == Vector3{} && h.forwardDir == Vector3{} && h.sidewaysDir == Vector3{} &&
         h.force == 0.0f && h.forwardSlip == 0.0f && h.sidewaysSlip == 0.0f && h.colliderTag == 0;
}

// The parameter is the number of wheel contacts, 4 or 8.
class Drop : public ::testing::TestWithParam<int> {};

TEST_P(Drop, FromTenMetresLandsAndStays) {
  PhysicsWorld world;
  auto ground = world.AddTriangleMesh(FlatGround());
  TestVehicle v = MakeVehicle(world, {0, 10.0f + kRideHeight, 0}, {}, GetParam());
  bool touched = false, probeTouched = false;
  int airborneAfterTouch = 0;
  float lowest = 1e9f;
  // 250 steps are 5 s. The fall of 10 m takes about 1.4 s, which leaves some 3.5 s to settle
  // before the checks at rest.
  for (int i = 0; i < 250; ++i) {
    world.Step(kStep);
    // The size is tested first because contact 5 does not exist on the vehicle with four contacts.
    // The probe has to touch during the landing and be clear again at the end.
    if (v.wheels.size() == 8 && v.wheels[5]->IsGrounded()) probeTouched = true;
    lowest = std::min(lowest, LowestCorner(*v.body));
    // Airborne steps count only after the first touch, so the fall itself is left out and what
    // remains is bouncing.
    if (!v.MainWheelsAirborne())
      touched = true;
    else if (touched)
      ++airborneAfterTouch;
  }
  EXPECT_TRUE(touched);
  if (v.wheels.size() == 8) {
    EXPECT_TRUE(probeTouched) << "the landing probe felt nothing";
    EXPECT_FALSE(v.wheels[5]->IsGrounded()) << "the landing probe still touches at rest";
  }
  // At ride height the box's underside is 0.72 - 0.35 = 0.37 m up, so the limit allows the body to
  // sink about 0.22 m below that.
  EXPECT_GT(lowest, 0.15f) << "the box hit the ground: the wheels did not take the landing";
  EXPECT_LE(airborneAfterTouch, 3) << "bounced off the ground";
  EXPECT_LT(v.Speed(), 0.05f);
  EXPECT_NEAR(v.body->Position().y, kRideHeight, 0.1f);
  EXPECT_GT(v.body->Up().y, 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Contacts, Drop, ::testing::Values(4, 8),
                         [](const auto& info) { return std::to_string(info.param) + "Contacts"; });

TEST(Jump, OffTheRampFliesLongWithAllHitsZero) {
  PhysicsWorld world;
  auto ground = world.AddTriangleMesh(FlatGround());
  auto ramp = world.AddTriangleMesh(Ramp());
  TestVehicle v = MakeVehicle(world, {0, kRideHeight, 0}, {}, 8);
  Simulate(world, 0.5f);
  v.body->SetLinearVelocity({0, 0, 22});
  int airborne = 0, longest = 0;
  for (int i = 0; i < 400; ++i) {
    v.SetMotor(v.Speed() < 22.0f ? 400.0f : 0.0f);
    world.Step(kStep);
    if (v.MainWheelsAirborne()) {
      ++airborne;
      // The counter restarts at a touch, so this keeps the longest unbroken flight and not the sum
      // of small hops. More than 45 steps means over 0.9 s.
      longest = std::max(longest, airborne);
      for (const auto& w : v.wheels) {
        ASSERT_FALSE(w->IsGrounded()) << "step " << i;
        ASSERT_TRUE(AllZero(w->GroundHit())) << "step " << i;
      }
    } else {
      airborne = 0;
    }
  }
  EXPECT_GT(longest, 45) << "steps of 0.02 s with all four main contacts in the air";
  EXPECT_FALSE(v.MainWheelsAirborne());
  EXPECT_GT(v.body->Position().z, 60.0f);
  EXPECT_GT(LowestCorner(*v.body), -0.02f);
  EXPECT_GT(v.body->Up().y, 0.9f);
}

}  // namespace
}  // namespace tr::test
