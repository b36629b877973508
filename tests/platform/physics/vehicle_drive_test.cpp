// Driving: torque accelerates briskly and straight, brakes stop, steering turns the right way,
// the tyres grip in moderate corners and slide when pushed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "test_scene.h"

namespace tr::test {
namespace {

class Driving : public ::testing::Test {
 protected:
  void SetUp() override {
    ground_ = world_.AddTriangleMesh(FlatGround());
    car_ = MakeVehicle(world_, {0, kRideHeight, -200});
    Simulate(world_, 1.0f);
  }
  PhysicsWorld world_;
  std::unique_ptr<StaticCollider> ground_;
  TestVehicle car_;
};

TEST_F(Driving, AcceleratesBrisklyAndStraight) {
  car_.SetMotor(500.0f);  // 2000 N*m over the four wheels
  Simulate(world_, 3.0f);
  const Vector3 v = car_.body->LinearVelocity();
  EXPECT_GT(v.z, 12.0f);
  EXPECT_LT(std::fabs(v.x), 0.1f);
  EXPECT_LT(std::fabs(car_.body->Position().x), 0.1f);
  EXPECT_LT(std::fabs(car_.Heading()), 0.5f);
  for (int i = 0; i < 4; ++i) {
    const float slip = car_.wheels[i]->GroundHit().forwardSlip;
    EXPECT_GT(slip, 0.0f) << i;  // driven wheels turn a little faster than the ground goes by
    EXPECT_LT(slip, 0.2f) << i;
  }
}

TEST_F(Driving, BrakeStopsAndHolds) {
  car_.body->SetLinearVelocity({0, 0, 15});
  Simulate(world_, 0.2f);
  car_.SetBrake(1500.0f);
  const float start = car_.body->Position().z;
  Simulate(world_, 3.0f);
  EXPECT_LT(car_.Speed(), 0.02f);
  EXPECT_LT(car_.body->Position().z - start, 20.0f);  // about 1 g
  const Vector3 stopped = car_.body->Position();
  Simulate(world_, 1.0f);
  EXPECT_LT(Vector3::Distance(stopped, car_.body->Position()), 0.01f);
}

struct SteerCase {
  std::string name;
  float steer;
  float speed;
  bool expectSkid;  // some contact beyond a sideways slip of 0.35 (the recommended slip limit)
  friend void PrintTo(const SteerCase& c, std::ostream* os) { *os << c.name; }
};

class Steering : public ::testing::TestWithParam<SteerCase> {};

TEST_P(Steering, TurnsTheRightWayAndGripsOrSlides) {
  const SteerCase& c = GetParam();
  PhysicsWorld world;
  auto ground = world.AddTriangleMesh(FlatGround());
  TestVehicle car = MakeVehicle(world, {0, kRideHeight, 0});
  Simulate(world, 1.0f);
  car.body->SetLinearVelocity({0, 0, c.speed});
  car.SetSteer(c.steer);
  float largestSlip = 0.0f;
  float turned = 0.0f;
  for (int i = 0; i < 75; ++i) {
    const float before = car.Heading();
    // Hold the speed roughly, as a driver would.
    car.SetMotor(car.Speed() < c.speed ? 300.0f : 0.0f);
    world.Step(kStep);
    turned += mathf::DeltaAngle(before, car.Heading());
    for (const auto& w : car.wheels) largestSlip = std::max(largestSlip, std::fabs(w->GroundHit().sidewaysSlip));
  }
  if (c.steer > 0)
    EXPECT_GT(turned, 10.0f);  // clockwise seen from above
  else
    EXPECT_LT(turned, -10.0f);
  EXPECT_EQ(largestSlip >= 0.35f, c.expectSkid) << "largest sideways slip " << largestSlip;
  EXPECT_GT(car.body->Up().y, 0.9f);  // still on its wheels
}

INSTANTIATE_TEST_SUITE_P(Corners, Steering,
                         ::testing::Values(SteerCase{"RightAtModerateSpeed", 12, 10, false},
                                           SteerCase{"LeftAtModerateSpeed", -12, 10, false},
                                           SteerCase{"HardRightWhenFast", 26, 22, true},
                                           SteerCase{"HardLeftWhenFast", -26, 22, true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tr::test
