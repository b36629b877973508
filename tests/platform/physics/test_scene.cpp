/*
 * Builds the grounds and vehicles for physics tests, with helpers that drive them and read them
 * back. With y up and +z forward, the slope and the ramp rise towards +z, so an unturned vehicle
 * faces uphill. MakeVehicle fixes the order of the wheels and the TestVehicle methods pick them by
 * index, so the two must change together.
 */
#include "test_scene.h"

#include <cmath>

namespace tr::test {

namespace {
// Corners must go round the quad in the callers' order, which makes (b - a) x (c - a) point
// upwards.
void AddQuad(TriangleMeshSettings& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.insert(m.vertices.end(), {a, b, c, d});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

TriangleMeshSettings FlatGround(float halfSize, int cells) {
  TriangleMeshSettings m;
  const float size = 2.0f * halfSize / static_cast<float>(cells);
  for (int i = 0; i < cells; ++i) {
    for (int j = 0; j < cells; ++j) {
      const float x0 = -halfSize + static_cast<float>(i) * size;
      const float z0 = -halfSize + static_cast<float>(j) * size;
      AddQuad(m, {x0, 0, z0}, {x0, 0, z0 + size}, {x0 + size, 0, z0 + size}, {x0 + size, 0, z0});
    }
  }
  return m;
}

// The plane passes through the origin with y = z * tan(degrees); halfSize is measured
// horizontally, not along the slope.
TriangleMeshSettings Slope(float degrees, float halfSize) {
  TriangleMeshSettings m;
  const float t = std::tan(degrees * kDeg2Rad);
  const float h = halfSize;
  AddQuad(m, {-h, -h * t, -h}, {-h, h * t, h}, {h, h * t, h}, {h, -h * t, -h});
  return m;
}

TriangleMeshSettings Ramp() {
  TriangleMeshSettings m;
  AddQuad(m, {-6, 0, 30}, {-6, 3.5f, 42}, {6, 3.5f, 42}, {6, 0, 30});
  return m;
}

WheelContactSettings TestWheel(Vector3 localPosition) {
  WheelContactSettings s;
  s.localPosition = localPosition;
  return s;
}

TestVehicle MakeVehicle(PhysicsWorld& world, Vector3 position, Quaternion rotation, int contacts) {
  RigidBodySettings b;
  b.mass = 1000.0f;
  b.boxes = {{{0, 0, 0}, {0.9f, 0.35f, 2.0f}, {}}};
  b.position = position;
  b.rotation = rotation;
  b.centreOfMass = Vector3{0, -0.2f, 0};
  b.userTag = 1000;
  TestVehicle v;
  v.body = world.CreateBody(b);
  // Order matters: 0 and 1 are the front pair, 2 and 3 the rear, left before right.
  const Vector3 corners[] = {
      {-0.85f, -0.25f, 1.35f}, {0.85f, -0.25f, 1.35f}, {-0.85f, -0.25f, -1.35f}, {0.85f, -0.25f, -1.35f}};
  for (const Vector3& c : corners) v.wheels.push_back(world.AddWheelContact(*v.body, TestWheel(c)));
  if (contacts == 8) {
    // Short contacts: they reach the ground only when the body sinks well into its suspension
    // (landings, hard roll), which is what lets contact 5 serve as the landing probe.
    const Vector3 extras[] = {
        {-0.85f, -0.25f, 0.45f}, {0.85f, -0.25f, 0.45f}, {-0.85f, -0.25f, -0.45f}, {0.85f, -0.25f, -0.45f}};
    for (const Vector3& c : extras) {
      WheelContactSettings s = TestWheel(c);
      s.radius = 0.3f;
      s.suspensionDistance = 0.08f;
      v.wheels.push_back(world.AddWheelContact(*v.body, s));
    }
  }
  return v;
}

void TestVehicle::SetMotor(float perWheel) {
  for (int i = 0; i < 4; ++i) wheels[i]->SetMotorTorque(perWheel);
}

void TestVehicle::SetBrake(float perWheel) {
  for (int i = 0; i < 4; ++i) wheels[i]->SetBrakeTorque(perWheel);
}

// Only the rear pair, 2 and 3, stays straight; with eight contacts, 4 to 7 turn as well.
void TestVehicle::SetSteer(float degrees) {
  for (std::size_t i = 0; i < wheels.size(); ++i)
    if (i != 2 && i != 3) wheels[i]->SetSteerAngle(degrees);
}

// A zero normal means the wheel has no ground contact. The short extra contacts are not asked.
bool TestVehicle::MainWheelsAirborne() const {
  for (int i = 0; i < 4; ++i)
    if (wheels[i]->GroundHit().normal != Vector3{}) return false;
  return true;
}

float TestVehicle::Speed() const { return body->LinearVelocity().magnitude(); }

float TestVehicle::Heading() const { return HeadingOf(body->Rotation()); }

float HeadingOf(Quaternion rotation) {
  const Vector3 f = rotation * Vector3::forward();
  return std::atan2(f.x, f.z) * kRad2Deg;
}

// The yaw is applied first and the tilt second, so the vehicle turns within the slope's plane; a
// yaw of 180 faces straight downhill.
Quaternion OnSlope(float degrees, float yaw) {
  return Quaternion::AngleAxis(-degrees, Vector3::right()) * Quaternion::AngleAxis(yaw, Vector3::up());
}

Vector3 SlopeNormal(float degrees) { return OnSlope(degrees, 0) * Vector3::up(); }

void Simulate(PhysicsWorld& world, float seconds) {
  // Rounding keeps 1 s at 50 steps of 0.02 s even if the division lands just below 50.
  const int steps = static_cast<int>(std::lround(seconds / kStep));
  for (int i = 0; i < steps; ++i) world.Step(kStep);
}

}  // namespace tr::test
