// A parked vehicle must settle and then stay put: no jitter, no creep, on flat ground and on a
// 15 degree slope, with four or eight contacts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "test_scene.h"

namespace tr::test {
namespace {

struct RestCase {
  std::string name;
  float slopeDegrees;
  float yaw;    // 0 faces uphill, 90 stands across the slope
  float brake;  // per main wheel
  int contacts;
  friend void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }
};

class VehicleAtRest : public ::testing::TestWithParam<RestCase> {};

TEST_P(VehicleAtRest, SettlesWithoutDriftOrJitter) {
  const RestCase& c = GetParam();
  PhysicsWorld world;
  auto ground = world.AddTriangleMesh(c.slopeDegrees == 0 ? FlatGround() : Slope(c.slopeDegrees));
  TestVehicle v =
      MakeVehicle(world, SlopeNormal(c.slopeDegrees) * kRideHeight, OnSlope(c.slopeDegrees, c.yaw), c.contacts);
  v.SetBrake(c.brake);
  Simulate(world, 3.0f);

  const Vector3 settled = v.body->Position();
  const Quaternion settledRotation = v.body->Rotation();
  float fastest = 0.0f;
  for (int i = 0; i < 250; ++i) {
    world.Step(kStep);
    fastest = std::max(fastest, v.Speed());
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(v.wheels[k]->IsGrounded()) << "contact " << k << ", step " << i;
    for (std::size_t k = 4; k < v.wheels.size(); ++k) ASSERT_FALSE(v.wheels[k]->IsGrounded()) << "contact " << k;
  }
  EXPECT_LT(Vector3::Distance(v.body->Position(), settled), 0.01f);
  EXPECT_LT(Quaternion::Angle(v.body->Rotation(), settledRotation), 0.1f);
  EXPECT_LT(fastest, 0.01f);
  EXPECT_LT(v.body->AngularVelocity().magnitude(), 0.01f);
  for (const auto& w : v.wheels) EXPECT_LT(std::fabs(w->GroundHit().forwardSlip), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Grounds, VehicleAtRest,
                         ::testing::Values(RestCase{"Flat", 0, 0, 0, 4}, RestCase{"FlatEightContacts", 0, 0, 0, 8},
                                           RestCase{"SlopeUphillBraked", 15, 0, 1000, 4},
                                           RestCase{"SlopeDownhillBraked", 15, 180, 1000, 4},
                                           RestCase{"SlopeAcrossUnbraked", 15, 90, 0, 4},
                                           RestCase{"SlopeUphillBrakedEightContacts", 15, 0, 1000, 8}),
                         [](const auto& info) { return info.param.name; });

TEST(VehicleOnSlope, RollsDownhillWithoutBrake) {
  PhysicsWorld world;
  auto ground = world.AddTriangleMesh(Slope(15));
  TestVehicle v = MakeVehicle(world, SlopeNormal(15) * kRideHeight, OnSlope(15, 0));
  Simulate(world, 2.0f);
  // Rolling back down the slope (-Z), at roughly g*sin(15) less the wheels' inertia.
  EXPECT_LT(v.body->LinearVelocity().z, -3.0f);
}

}  // namespace
}  // namespace tr::test
