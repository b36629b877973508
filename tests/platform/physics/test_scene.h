#pragma once
// Grounds and a test vehicle for the physics tests: a 1000 kg box on four wheel contacts at the
// corners (0 front left, 1 front right, 2 rear left, 3 rear right), optionally four more
// short steer-only contacts (4..7) between them, as in the game's layout.

#include <memory>
#include <vector>

#include "platform/physics/physics_world.h"

namespace tr::test {

inline constexpr float kStep = 0.02f;
inline constexpr float kRideHeight = 0.72f;  // body origin above flat ground, a little above rest

TriangleMeshSettings FlatGround(float halfSize = 300.0f, int cells = 30);
// A plane through the origin rising along +Z by `degrees`.
TriangleMeshSettings Slope(float degrees, float halfSize = 100.0f);
// A ramp on flat ground: from z = 30 (ground level) up to z = 42 (3.5 m high), |x| < 6.
TriangleMeshSettings Ramp();

WheelContactSettings TestWheel(Vector3 localPosition);

struct TestVehicle {
  std::unique_ptr<RigidBody> body;
  std::vector<std::unique_ptr<WheelModel>> wheels;

  void SetMotor(float perWheel);    // contacts 0..3
  void SetBrake(float perWheel);    // contacts 0..3
  void SetSteer(float degrees);     // contacts 0, 1 and 4..7, as the game does
  bool MainWheelsAirborne() const;  // contacts 0..3 all without contact
  float Speed() const;
  float Heading() const;  // degrees about +Y, increasing when turning right
};

TestVehicle MakeVehicle(PhysicsWorld& world, Vector3 position, Quaternion rotation = {}, int contacts = 4);

float HeadingOf(Quaternion rotation);
// Rotation of a vehicle standing on a slope of `degrees` (rising along +Z), turned by `yaw`.
Quaternion OnSlope(float degrees, float yaw);
Vector3 SlopeNormal(float degrees);
void Simulate(PhysicsWorld& world, float seconds);

}  // namespace tr::test
