// What a wheel contact reports: zero hits without contact, a pose that carries suspension travel,
// steer and spin, slips when spinning or sliding, and a brake that stops but never reverses.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "test_scene.h"

namespace tr::test {
namespace {

TEST(WheelModel, WithoutGroundEveryHitFieldIsZero) {
  PhysicsWorld world;
  auto ground = world.AddTriangleMesh(FlatGround());
  TestVehicle v = MakeVehicle(world, {0, 50, 0});
  v.SetMotor(300.0f);
  world.Step(kStep);
  for (const auto& w : v.wheels) {
    const WheelHit& h = w->GroundHit();
    EXPECT_FALSE(w->IsGrounded());
    EXPECT_EQ(h.normal, Vector3{});
    EXPECT_EQ(h.point, Vector3{});
    EXPECT_EQ(h.forwardDir, Vector3{});
    EXPECT_EQ(h.sidewaysDir, Vector3{});
    EXPECT_EQ(h.force, 0.0f);
    EXPECT_EQ(h.forwardSlip, 0.0f);
    EXPECT_EQ(h.sidewaysSlip, 0.0f);
    // Hanging at full extension below its top point.
    const Vector3 top = v.body->Position() + v.body->Rotation() * w->Settings().localPosition;
    EXPECT_NEAR(w->WorldPose().position.y, top.y - w->Settings().suspensionDistance, 1e-4f);
    EXPECT_GT(w->Rpm(), 0.0f);  // the motor spins a wheel in the air
  }
}

TEST(WheelModel, PoseCarriesSuspensionTravelAndSteer) {
  PhysicsWorld world;
  auto ground = world.AddTriangleMesh(FlatGround());
  TestVehicle v = MakeVehicle(world, {0, kRideHeight, 0});
  Simulate(world, 2.0f);
  v.wheels[0]->SetSteerAngle(20.0f);
  world.Step(kStep);
  for (std::size_t i = 0; i < v.wheels.size(); ++i) {
    const WheelModel& w = *v.wheels[i];
    const WheelHit& h = w.GroundHit();
    ASSERT_TRUE(w.IsGrounded());
    EXPECT_GT(w.Compression(), 0.05f);
    EXPECT_LT(w.Compression(), w.Settings().suspensionDistance);
    // The wheel sits on the ground: centre one radius above the contact.
    EXPECT_NEAR(w.WorldPose().position.y - h.point.y, w.Settings().radius, 2e-3f) << i;
    EXPECT_NEAR(h.normal.y, 1.0f, 1e-5f);
    EXPECT_NEAR(h.force, 1000.0f * 9.81f / 4.0f, 150.0f) << i;
  }
  // The steered wheel's axle points 20 degrees clockwise of the body's right.
  const Vector3 axle = v.wheels[0]->WorldPose().rotation * Vector3::right();
  EXPECT_NEAR(std::atan2(axle.x, axle.z) * kRad2Deg, 90.0f + 20.0f, 0.2f);
  const Vector3 steeredForward = v.wheels[0]->GroundHit().forwardDir;
  EXPECT_NEAR(std::atan2(steeredForward.x, steeredForward.z) * kRad2Deg, 20.0f, 0.2f);
  EXPECT_NEAR(v.wheels[0]->GroundHit().sidewaysDir.x, std::cos(20.0f * kDeg2Rad), 1e-3f);
}

TEST(WheelModel, SlipsShowSpinningAndSliding) {
  PhysicsWorld world;
  auto ground = world.AddTriangleMesh(FlatGround());
  TestVehicle v = MakeVehicle(world, {0, kRideHeight, 0});
  Simulate(world, 1.0f);

  v.SetMotor(5000.0f);  // far beyond grip
  Simulate(world, 0.3f);
  for (int i = 0; i < 4; ++i) EXPECT_GT(v.wheels[i]->GroundHit().forwardSlip, 0.35f) << i;

  v.SetMotor(0.0f);
  Simulate(world, 2.0f);
  v.body->SetLinearVelocity(v.body->Right() * 8.0f);  // shoved sideways to the right
  world.Step(kStep);
  for (int i = 0; i < 4; ++i) EXPECT_GT(v.wheels[i]->GroundHit().sidewaysSlip, 0.35f) << i;

  v.body->SetLinearVelocity(v.body->Forward() * 15.0f);
  Simulate(world, 0.5f);
  v.SetBrake(1e30f);  // locked wheels
  Simulate(world, 0.2f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_LT(v.wheels[i]->GroundHit().forwardSlip, -0.35f) << i;
    EXPECT_EQ(v.wheels[i]->Rpm(), 0.0f) << i;
  }
}

TEST(WheelModel, BrakeStopsAFreeWheelWithoutReversingIt) {
  PhysicsWorld world;
  TestVehicle v = MakeVehicle(world, {0, 50, 0});
  WheelModel& w = *v.wheels[0];
  w.SetMotorTorque(200.0f);
  world.Step(kStep);
  const float spinning = w.Rpm();
  ASSERT_GT(spinning, 0.0f);
  w.SetMotorTorque(0.0f);
  w.SetBrakeTorque(1.0f);  // far too weak to stop it in one step
  world.Step(kStep);
  EXPECT_GT(w.Rpm(), 0.0f);
  EXPECT_LT(w.Rpm(), spinning);
  w.SetBrakeTorque(1e6f);
  world.Step(kStep);
  EXPECT_EQ(w.Rpm(), 0.0f);
}

// A switched-off body's wheels leave the ground and run free: a turning wheel is braked to a
// stop and then stays put, pose and all, until its motor turns it again.
TEST(WheelModel, SwitchedOffBodyWheelsRunFreeStopAndStartAgain) {
  PhysicsWorld world;
  auto ground = world.AddTriangleMesh(FlatGround());
  TestVehicle v = MakeVehicle(world, {0, kRideHeight, 0});
  Simulate(world, 1.0f);
  WheelModel& w = *v.wheels[0];
  ASSERT_TRUE(w.IsGrounded());
  w.SetMotorTorque(200.0f);
  world.Step(kStep);

  v.body->SetEnabled(false);
  world.Step(kStep);
  EXPECT_FALSE(w.IsGrounded());
  EXPECT_EQ(w.GroundHit().force, 0.0f);
  EXPECT_EQ(w.Compression(), 0.0f);
  const float spinning = w.Rpm();
  EXPECT_GT(spinning, 0.0f);

  w.SetMotorTorque(0.0f);
  w.SetBrakeTorque(1e6f);
  world.Step(kStep);
  ASSERT_EQ(w.Rpm(), 0.0f);
  const WheelPose stopped = w.WorldPose();
  Simulate(world, 1.0f);
  EXPECT_EQ(w.Rpm(), 0.0f);
  EXPECT_EQ(w.WorldPose().position, stopped.position);
  EXPECT_EQ(w.WorldPose().rotation, stopped.rotation);

  w.SetBrakeTorque(0.0f);
  w.SetMotorTorque(200.0f);
  world.Step(kStep);
  EXPECT_GT(w.Rpm(), 0.0f);
  world.Step(kStep);
  EXPECT_NE(w.WorldPose().rotation, stopped.rotation);
}

TEST(WheelModel, SuspensionPushesButNeverPulls) {
  PhysicsWorldSettings space;
  space.gravity = {};
  PhysicsWorld world(space);
  auto ground = world.AddTriangleMesh(FlatGround());
  // Touching, but less compressed than the spring's rest point (0.1 m of 0.3, target 0.5).
  TestVehicle v = MakeVehicle(world, {0, 0.80f, 0});
  Simulate(world, 1.0f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(v.wheels[i]->IsGrounded());
    EXPECT_EQ(v.wheels[i]->GroundHit().force, 0.0f);
    EXPECT_NEAR(v.wheels[i]->Compression(), 0.1f, 1e-4f);
  }
  EXPECT_EQ(v.body->LinearVelocity(), Vector3{});
}

TEST(WheelModel, PushesBackOnADynamicBodyUnderIt) {
  PhysicsWorldSettings space;
  space.gravity = {};
  PhysicsWorld world(space);
  RigidBodySettings plank;
  plank.mass = 500.0f;
  plank.boxes = {{{0, 0, 0}, {3, 0.1f, 5}, {}}};
  plank.userTag = 77;
  auto raft = world.CreateBody(plank);
  TestVehicle v = MakeVehicle(world, {0, 0.1f + 0.55f, 0});  // springs squeezed: they push apart
  for (int i = 0; i < 10; ++i) world.Step(kStep);
  const Vector3 carMomentum = v.body->LinearVelocity() * v.body->Mass();
  const Vector3 raftMomentum = raft->LinearVelocity() * raft->Mass();
  EXPECT_GT(carMomentum.y, 100.0f);
  EXPECT_LT((carMomentum + raftMomentum).magnitude(), 1e-3f * carMomentum.magnitude());
  EXPECT_EQ(v.wheels[0]->GroundHit().colliderTag, 77u);
}

TEST(WheelModel, RejectsUnusableSettings) {
  PhysicsWorld world;
  TestVehicle v = MakeVehicle(world, {0, 50, 0});
  const std::function<void(WheelContactSettings&)> breakers[] = {
      [](WheelContactSettings& s) { s.radius = 0; },
      [](WheelContactSettings& s) { s.mass = -1; },
      [](WheelContactSettings& s) { s.suspensionDistance = NAN; },
      [](WheelContactSettings& s) { s.suspension.targetPosition = 1.5f; },
      [](WheelContactSettings& s) { s.forwardFriction.asymptoteSlip = s.forwardFriction.extremumSlip; },
      [](WheelContactSettings& s) { s.sidewaysFriction.extremumSlip = 0; },
  };
  for (const auto& breakIt : breakers) {
    WheelContactSettings s = v.wheels[0]->Settings();
    breakIt(s);
    EXPECT_THROW(v.wheels[0]->SetSettings(s), PhysicsError);
  }
  EXPECT_THROW(v.wheels[0]->SetMotorTorque(INFINITY), PhysicsError);
}

}  // namespace
}  // namespace tr::test
