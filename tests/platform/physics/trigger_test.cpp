// Trigger volumes report each collider once on entering and once on leaving, in a fixed order;
// and the whole world is deterministic.

#include <gtest/gtest.h>

#include <cstring>

#include "test_scene.h"

namespace tr::test {
namespace {

using Events = std::vector<TriggerEvent>;

// With no gravity a body keeps the velocity it was given, so the tests can work out where it is
// from speed and time.
PhysicsWorldSettings NoGravity() {
  PhysicsWorldSettings s;
  s.gravity = {};
  return s;
}

// The body starts along +X at 5 m/s, which is 0.1 m a step. Extra boxes are strung along Z, 0.6 m
// apart and 0.5 m wide, but they share one body and one tag. Keep the returned pointer: resetting
// it removes the body from the world.
std::unique_ptr<RigidBody> Mover(PhysicsWorld& world, Vector3 at, ColliderTag tag, int boxes = 1) {
  RigidBodySettings s;
  s.mass = 50.0f;
  for (int i = 0; i < boxes; ++i) s.boxes.push_back({{0, 0, 0.6f * static_cast<float>(i)}, {0.25f, 0.25f, 0.25f}, {}});
  s.position = at;
  s.userTag = tag;
  auto body = world.CreateBody(s);
  body->SetLinearVelocity({5, 0, 0});
  return body;
}

// Appending step by step keeps the order of events, both within a step and across steps, so
// callers can compare whole sequences.
Events RunCollecting(PhysicsWorld& world, int steps) {
  Events all;
  for (int i = 0; i < steps; ++i) {
    Events e = world.Step(kStep);
    all.insert(all.end(), e.begin(), e.end());
  }
  return all;
}

TEST(Trigger, ABodyPassingThroughEntersOnceAndLeavesOnce) {
  PhysicsWorld world(NoGravity());
  TriggerSettings t;
  t.position = {5, 0, 0};
  // The trigger spans x = 4 to 6. With its half width of 0.25 m the body meets it at x = 3.75,
  // around step 38, and is clear of it at 6.25, around step 63.
  t.halfExtents = {1, 2, 2};
  t.userTag = 50;
  auto trigger = world.AddTrigger(t);
  auto body = Mover(world, {0, 0, 0}, 1);

  const Events events = RunCollecting(world, 100);  // 10 m at 5 m/s
  const Events expected = {{TriggerEventKind::Enter, 50, 1}, {TriggerEventKind::Leave, 50, 1}};
  EXPECT_EQ(events, expected);
  EXPECT_NEAR(body->Position().x, 10.0f, 1e-3f);  // triggers do not push back
}

TEST(Trigger, EachColliderCountsOnceHoweverManyBoxesItHas) {
  PhysicsWorld world(NoGravity());
  TriggerSettings t;
  t.position = {5, 0, 0};
  t.halfExtents = {1, 3, 3};
  t.userTag = 50;
  auto trigger = world.AddTrigger(t);
  auto second = Mover(world, {0, 1, 0}, 2, 3);  // created first: reported first
  auto first = Mover(world, {0, -1, 0}, 1);

  // After 60 steps the bodies are at x = 6 and their rear faces at 5.75, still inside, so no leave
  // event is due. Both entered in the same step, which is what puts their order to the test: tag 2
  // comes before tag 1.
  const Events events = RunCollecting(world, 60);
  const Events expected = {{TriggerEventKind::Enter, 50, 2}, {TriggerEventKind::Enter, 50, 1}};
  EXPECT_EQ(events, expected);
  // Four boxes are inside, three of one body and one of the other, yet the count is two.
  EXPECT_EQ(trigger->OverlapCount(), 2u);
}

TEST(Trigger, AttachedSphereSeesStaticCollidersAndQuietlyForgetsTheDestroyed) {
  PhysicsWorld world(NoGravity());
  auto wall = world.AddBox({{5, 0, 0}, {0.5f, 2, 2}, {}, 0.8f, 0.0f, 70});
  auto carrier = Mover(world, {0, 0, 0}, 1);
  TriggerSettings t;
  t.shape = TriggerShape::Sphere;
  t.radius = 0.5f;
  t.attachedTo = carrier.get();
  t.userTag = 60;
  auto sensor = world.AddTrigger(t);
  auto visitor = Mover(world, {-20, 0, 0}, 3);
  // Mover has set it going; at 5 m/s it would be 4 m away from x = -20 before the zone is placed
  // there.
  visitor->SetLinearVelocity({});

  Events events = RunCollecting(world, 40);  // touches the wall at about x = 4
  ASSERT_FALSE(events.empty());
  // The wall coming first also shows that the sensor did not report its own carrier, tag 1, whose
  // box it surrounds from the start.
  EXPECT_EQ(events.front(), (TriggerEvent{TriggerEventKind::Enter, 60, 70}));

  // A static trigger holding a body that is destroyed: no leave event for a dead tag.
  TriggerSettings zone;
  zone.position = {-20, 0, 0};
  zone.userTag = 80;
  auto trap = world.AddTrigger(zone);
  events = world.Step(kStep);
  EXPECT_NE(std::find(events.begin(), events.end(), TriggerEvent{TriggerEventKind::Enter, 80, 3}), events.end());
  visitor.reset();
  for (const TriggerEvent& e : RunCollecting(world, 5)) EXPECT_NE(e.otherTag, 3u);
  EXPECT_EQ(trap->OverlapCount(), 0u);
}

// Position, rotation and velocities of a vehicle driven over a ramp with changing inputs.
std::vector<float> DriveAndRecord() {
  PhysicsWorld world;
  auto ground = world.AddTriangleMesh(FlatGround());
  auto ramp = world.AddTriangleMesh(Ramp());
  TestVehicle v = MakeVehicle(world, {0, kRideHeight, 0}, {}, 8);
  std::vector<float> record;
  for (int i = 0; i < 300; ++i) {
    v.SetMotor(i < 150 ? 600.0f : 0.0f);
    v.SetSteer(i % 90 < 45 ? 6.0f : -6.0f);
    v.SetBrake(i > 250 ? 800.0f : 0.0f);
    // The centre of mass cycles through x = 0, 0.05 and 0.1, so it changes while driving. Inputs
    // depend on the step number alone, which makes two runs comparable.
    v.body->SetCentreOfMass({0.05f * static_cast<float>(i % 3), -0.2f, 0});
    world.Step(kStep);
    const Vector3 p = v.body->Position(), l = v.body->LinearVelocity(), a = v.body->AngularVelocity();
    const Quaternion q = v.body->Rotation();
    // Fifteen floats a step, with p.z third; the determinism test indexes the last record by these
    // numbers, so change both together.
    record.insert(record.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, l.x, l.y, l.z, a.x, a.y, a.z, v.wheels[0]->Rpm(),
                                 v.wheels[5]->GroundHit().sidewaysSlip});
  }
  return record;
}

TEST(Determinism, TwoIdenticalRunsMatchBitForBit) {
  const std::vector<float> a = DriveAndRecord();
  const std::vector<float> b = DriveAndRecord();
  ASSERT_EQ(a.size(), b.size());
  // Comparing bytes lets no rounding difference through. The size check before it must stop the
  // test on a mismatch, or this would read past the shorter record.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
  EXPECT_GT(a[a.size() - 15 + 2], 40.0f);  // it did get somewhere
}

}  // namespace
}  // namespace tr::test
