/*
 * Tests the record of a wheel's sound, smoke and skid marks, first without a wheel and then on a
 * moving vehicle. On the ground, each smoke emission also extends the skid trail, so the number of
 * emissions decides how many segments to expect.
 */
#include "platform/physics/skid_record.h"

#include <gtest/gtest.h>

#include "test_scene.h"

namespace tr::test {
namespace {

TEST(SkidRecord, KeepsSoundStateAndCountsPuffs) {
  SkidRecord fx;
  EXPECT_FALSE(fx.PlayingAudio());
  fx.PlayAudio();
  EXPECT_TRUE(fx.PlayingAudio());
  fx.StopAudio();
  EXPECT_FALSE(fx.PlayingAudio());
  for (int i = 0; i < 100; ++i) fx.EmitTyreSmoke();
  EXPECT_EQ(fx.SmokeEmissions(), 100u);
  EXPECT_EQ(fx.SmokePuffs().size(), SkidRecord::kMaxPuffs);
  // The newest puff stays at the back, and its number equals the running total.
  EXPECT_EQ(fx.SmokePuffs().back().sequence, 100u);
}

TEST(SkidRecord, TrailFollowsTheContactAndBreaksWhenEnded) {
  PhysicsWorld world;
  auto ground = world.AddTriangleMesh(FlatGround());
  TestVehicle v = MakeVehicle(world, {0, kRideHeight, 0});
  Simulate(world, 1.0f);
  v.body->SetLinearVelocity({0, 0, 10});
  SkidRecord fx(v.wheels[0].get());
  for (int i = 0; i < 10; ++i) {
    world.Step(kStep);
    fx.EmitTyreSmoke();
  }
  // Ten emissions make nine segments, since the first only sets the starting point.
  ASSERT_EQ(fx.SkidSegments().size(), 9u);
  EXPECT_EQ(fx.SkidSegments()[1].from, fx.SkidSegments()[0].to);  // one connected trail
  EXPECT_NEAR(fx.SkidSegments()[0].to.y, 0.0f, 1e-3f);            // on the ground
  fx.EndSkidTrail();
  world.Step(kStep);
  fx.EmitTyreSmoke();  // starts a new trail: no segment across the gap yet
  world.Step(kStep);
  fx.EmitTyreSmoke();
  ASSERT_EQ(fx.SkidSegments().size(), 10u);
  // One step of 0.02 s at about 10 m/s leaves a gap near 0.2 m.
  EXPECT_GT(Vector3::Distance(fx.SkidSegments()[9].from, fx.SkidSegments()[8].to), 0.1f);
}

}  // namespace
}  // namespace tr::test
