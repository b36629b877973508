// Rigid bodies: centre of mass, forces over a step, ray casts, bad input.

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "test_scene.h"

namespace tr::test {
namespace {

RigidBodySettings Crate(Vector3 position, ColliderTag tag = 1) {
  RigidBodySettings s;
  s.mass = 100.0f;
  s.boxes = {{{0, 0, 0}, {1, 0.5f, 2}, {}}};
  s.position = position;
  s.userTag = tag;
  return s;
}

PhysicsWorldSettings NoGravity() {
  PhysicsWorldSettings s;
  s.gravity = {};
  return s;
}

TEST(RigidBody, MovingTheCentreOfMassKeepsThePoseAndMovesThePivot) {
  PhysicsWorld world(NoGravity());
  auto body = world.CreateBody(Crate({1, 2, 3}));
  body->SetRotation(Quaternion::AngleAxis(30, Vector3::up()));
  body->SetAngularVelocity({0, 1, 0});
  const Vector3 before = body->Position();
  const Vector3 surfaceVelocity = body->PointVelocity({3, 2, 3});

  body->SetCentreOfMass({0, -0.4f, 0.5f});
  EXPECT_EQ(body->Position(), before);
  EXPECT_LT(Vector3::Distance(body->PointVelocity({3, 2, 3}), surfaceVelocity), 1e-5f);
  const Vector3 expectedCentre = before + body->Rotation() * Vector3{0, -0.4f, 0.5f};
  EXPECT_LT(Vector3::Distance(body->WorldCentreOfMass(), expectedCentre), 1e-5f);

  body->SetAngularVelocity({});
  body->SetLinearVelocity({});
  // A push through the new centre only translates; the same push at the origin also turns.
  body->AddForceAtPosition({0, 0, 1000}, body->WorldCentreOfMass());
  world.Step(kStep);
  EXPECT_LT(body->AngularVelocity().magnitude(), 1e-5f);
  body->AddForceAtPosition({0, 0, 1000}, body->Position());
  world.Step(kStep);
  EXPECT_GT(body->AngularVelocity().magnitude(), 1e-3f);
}

TEST(RigidBody, ForceActsOverTheWholeStepImpulseAtOnce) {
  PhysicsWorld world(NoGravity());
  auto body = world.CreateBody(Crate({}));
  body->AddForce({100, 0, 0});  // 1 m/s^2 on 100 kg, for all sub-steps of one step
  world.Step(kStep);
  EXPECT_NEAR(body->LinearVelocity().x, 0.02f, 1e-6f);
  world.Step(kStep);  // forces do not carry over to the next step
  EXPECT_NEAR(body->LinearVelocity().x, 0.02f, 1e-6f);
  body->AddForce({0, 50, 0}, ForceMode::Impulse);
  EXPECT_NEAR(body->LinearVelocity().y, 0.5f, 1e-6f);
  body->AddForce({0, 0, 2}, ForceMode::VelocityChange);
  body->AddForce({0, 0, 1}, ForceMode::Acceleration);
  world.Step(kStep);
  EXPECT_NEAR(body->LinearVelocity().z, 2.02f, 1e-5f);
}

TEST(RigidBody, RayCastFindsTheClosestColliderAndCanIgnoreABody) {
  PhysicsWorld world;
  TriangleMeshSettings ground = FlatGround();
  ground.userTag = 7;
  auto terrain = world.AddTriangleMesh(ground);
  auto crate = world.CreateBody(Crate({0, 3, 0}, 9));

  auto hit = world.RayCast({0, 10, 0}, {0, -2, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->colliderTag, 9u);
  EXPECT_NEAR(hit->distance, 6.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-5f);

  hit = world.RayCast({0, 10, 0}, {0, -1, 0}, 20, crate.get());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->colliderTag, 7u);
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
  EXPECT_FALSE(world.RayCast({0, 10, 0}, {0, 1, 0}, 20));
}

TEST(RigidBody, BadInputIsRefusedWithAClearError) {
  PhysicsWorld world;
  RigidBodySettings noMass = Crate({});
  noMass.mass = 0;
  EXPECT_THROW(world.CreateBody(noMass), PhysicsError);
  RigidBodySettings noBoxes = Crate({});
  noBoxes.boxes.clear();
  EXPECT_THROW(world.CreateBody(noBoxes), PhysicsError);
  TriangleMeshSettings badMesh = FlatGround(10, 1);
  badMesh.indices.back() = 99;
  try {
    world.AddTriangleMesh(badMesh);
    FAIL() << "accepted an index past the last vertex";
  } catch (const PhysicsError& e) {
    EXPECT_NE(std::string(e.what()).find("index 5 (99)"), std::string::npos) << e.what();
  }
  EXPECT_THROW(world.Step(-0.02f), PhysicsError);
  EXPECT_THROW({ PhysicsWorld broken(PhysicsWorldSettings{.subSteps = 0}); }, PhysicsError);
}

TEST(RigidBody, HandlesOutliveOrPredeceaseTheWorld) {
  std::unique_ptr<RigidBody> body;
  std::unique_ptr<WheelModel> wheel;
  {
    PhysicsWorld world;
    body = world.CreateBody(Crate({}));
    wheel = world.AddWheelContact(*body, TestWheel({0, -0.5f, 0}));
  }
  body->SetLinearVelocity({1, 0, 0});
  body.reset();  // the wheel's body goes first
  EXPECT_FALSE(wheel->Attached());
  EXPECT_EQ(wheel->GroundHit().normal, Vector3{});
}

// Bodies that touch are one island: they fall asleep together, and waking one wakes the
// other, while a body resting apart sleeps and wakes on its own. The world's order of its
// colliders is shuffled first (a body made before them goes again), as it is in a course.
TEST(RigidBody, TouchingBodiesSleepAndWakeTogetherAndOthersOnTheirOwn) {
  PhysicsWorld world;
  auto floor = world.AddBox({{0, -0.5f, 0}, {20, 0.5f, 20}, {}});
  auto gone = world.CreateBody(Crate({0, 10, 10}));
  auto bottom = world.CreateBody(Crate({0, 0.5f, 0}));
  auto top = world.CreateBody(Crate({0, 1.5f, 0}));
  auto apart = world.CreateBody(Crate({8, 0.5f, 0}));
  auto post = world.AddBox({{-15, 1, 0}, {0.5f, 1, 0.5f}, {}});  // takes the gone body's place in the world's list
  gone.reset();
  const auto stepFor = [&](float seconds) {
    for (float t = 0; t < seconds; t += 0.02f) world.Step(0.02f);
  };
  stepFor(5);
  ASSERT_TRUE(bottom->IsSleeping() && top->IsSleeping() && apart->IsSleeping()) << "all at rest";

  apart->SetLinearVelocity({0, 0, 0.5f});
  stepFor(0.1f);
  EXPECT_FALSE(apart->IsSleeping());
  EXPECT_TRUE(bottom->IsSleeping() && top->IsSleeping()) << "nothing touches them";

  bottom->SetLinearVelocity({0.5f, 0, 0});
  stepFor(0.1f);
  EXPECT_FALSE(bottom->IsSleeping());
  EXPECT_FALSE(top->IsSleeping()) << "woken with the body it stands on";
}

}  // namespace
}  // namespace tr::test
