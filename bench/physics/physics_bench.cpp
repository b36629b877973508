// One physics step (0.02 s in 4 sub-steps) of a vehicle driving over a ~100,000-triangle terrain:
// our wheel contacts against Bullet's own btRaycastVehicle with the same body, wheel count,
// terrain and sub-steps. Goal: ours at most 0.6x Bullet's. The terrain is given both ways:
// as triangles in a search tree, and as a height grid (the courses' ground), each the
// same for both vehicles.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/physics_world.h"

namespace {

constexpr int kQuads = 224;  // 224 x 224 quads = 100,352 triangles
constexpr float kSpacing = 1.5f;
constexpr float kStep = 0.02f;
constexpr int kSubSteps = 4;
constexpr int kStepsPerLap = 500;  // then the vehicle goes back to the start
constexpr float kStartZ = -140.0f;
constexpr float kSpeed = 15.0f;
constexpr float kMass = 1000.0f;
constexpr float kRadius = 0.35f, kTravel = 0.3f;
constexpr float kTorque = 60.0f;  // per driven wheel: keeps the speed moderate over a lap

float TerrainHeight(float x, float z) {
  return 1.2f * std::sin(x / 17.0f) * std::cos(z / 23.0f) + 0.3f * std::sin(x / 5.0f + z / 7.0f);
}

struct Terrain {
  std::vector<tr::Vector3> vertices;
  std::vector<std::uint32_t> indices;
};

Terrain MakeTerrain() {
  Terrain t;
  const float half = kQuads * kSpacing * 0.5f;
  for (int i = 0; i <= kQuads; ++i)
    for (int j = 0; j <= kQuads; ++j) {
      const float x = -half + static_cast<float>(i) * kSpacing, z = -half + static_cast<float>(j) * kSpacing;
      t.vertices.push_back({x, TerrainHeight(x, z), z});
    }
  for (int i = 0; i < kQuads; ++i)
    for (int j = 0; j < kQuads; ++j) {
      const auto a = static_cast<std::uint32_t>(i * (kQuads + 1) + j);
      const auto b = a + 1, c = a + kQuads + 1, d = c + 1;
      t.indices.insert(t.indices.end(), {a, b, d, a, d, c});
    }
  return t;
}

// The same heights as a grid: rows along Z, columns along X, split the way the game's
// grid is (which is why its triangles lean the other way from MakeTerrain's).
std::vector<float> GridHeights() {
  const float half = kQuads * kSpacing * 0.5f;
  std::vector<float> h;
  for (int r = 0; r <= kQuads; ++r)
    for (int c = 0; c <= kQuads; ++c)
      h.push_back(TerrainHeight(-half + static_cast<float>(c) * kSpacing, -half + static_cast<float>(r) * kSpacing));
  return h;
}

enum class Ground { Triangles, Grid };

std::vector<tr::Vector3> WheelPoints(int count) {
  std::vector<tr::Vector3> p = {
      {-0.85f, -0.25f, 1.35f}, {0.85f, -0.25f, 1.35f}, {-0.85f, -0.25f, -1.35f}, {0.85f, -0.25f, -1.35f}};
  if (count == 8)
    p.insert(p.end(),
             {{-0.85f, -0.25f, 0.45f}, {0.85f, -0.25f, 0.45f}, {-0.85f, -0.25f, -0.45f}, {0.85f, -0.25f, -0.45f}});
  return p;
}

const tr::Vector3 kStart{0.0f, TerrainHeight(0.0f, kStartZ) + 0.9f, kStartZ};

void RideOurs(benchmark::State& state, Ground kind) {
  const int count = static_cast<int>(state.range(0));
  tr::PhysicsWorld world(tr::PhysicsWorldSettings{.subSteps = kSubSteps});
  std::unique_ptr<tr::StaticCollider> ground;
  if (kind == Ground::Triangles) {
    const Terrain terrain = MakeTerrain();
    tr::TriangleMeshSettings mesh;
    mesh.vertices = terrain.vertices;
    mesh.indices = terrain.indices;
    ground = world.AddTriangleMesh(mesh);
  } else {
    tr::HeightfieldSettings grid;
    grid.heights = GridHeights();
    grid.columns = grid.rows = kQuads;
    grid.cellSize = kSpacing;
    grid.corner = {-kQuads * kSpacing * 0.5f, 0.0f, -kQuads * kSpacing * 0.5f};
    ground = world.AddHeightfield(grid);
  }
  tr::RigidBodySettings b;
  b.mass = kMass;
  b.boxes = {{{0, 0, 0}, {0.9f, 0.35f, 2.0f}, {}}};
  b.position = kStart;
  b.centreOfMass = tr::Vector3{0, -0.2f, 0};
  auto body = world.CreateBody(b);
  std::vector<std::unique_ptr<tr::WheelModel>> wheels;
  for (const tr::Vector3& p : WheelPoints(count)) {
    tr::WheelContactSettings w;
    w.localPosition = p;
    w.radius = kRadius;
    w.suspensionDistance = kTravel;
    wheels.push_back(world.AddWheelContact(*body, w));
  }
  for (int i = 0; i < 4; ++i) wheels[i]->SetMotorTorque(kTorque);
  wheels[0]->SetSteerAngle(1.0f);
  wheels[1]->SetSteerAngle(1.0f);

  int step = 0;
  for (auto _ : state) {
    if (step++ % kStepsPerLap == 0) {
      body->Teleport(kStart, {});
      body->SetLinearVelocity({0, 0, kSpeed});
      body->SetAngularVelocity({});
    }
    benchmark::DoNotOptimize(world.Step(kStep));
  }
  benchmark::DoNotOptimize(body->Position());
}

void RideBullets(benchmark::State& state, Ground kind) {
  const int count = static_cast<int>(state.range(0));
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity({0, -9.81f, 0});
  world.setForceUpdateAllAabbs(false);

  const Terrain terrain = MakeTerrain();
  std::vector<int> indices(terrain.indices.begin(), terrain.indices.end());
  btTriangleIndexVertexArray mesh(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                                  static_cast<int>(terrain.vertices.size()),
                                  const_cast<btScalar*>(&terrain.vertices[0].x), sizeof(tr::Vector3));
  btBvhTriangleMeshShape meshShape(&mesh, true, true);
  const std::vector<float> heights = GridHeights();
  const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
  btHeightfieldTerrainShape gridShape(kQuads + 1, kQuads + 1, heights.data(), *low, *high, 1, false);
  gridShape.setLocalScaling({kSpacing, 1, kSpacing});
  gridShape.buildAccelerator();
  btCollisionShape* terrainShape = kind == Ground::Triangles ? static_cast<btCollisionShape*>(&meshShape) : &gridShape;
  // btRaycastVehicle's ray caster only stands on rigid bodies, so the terrain is a static one
  // (a grid is centred on its middle height, as ours is).
  btRigidBody::btRigidBodyConstructionInfo groundInfo(0.0f, nullptr, terrainShape);
  if (kind == Ground::Grid) groundInfo.m_startWorldTransform.setOrigin({0, 0.5f * (*low + *high), 0});
  btRigidBody ground(groundInfo);
  world.addRigidBody(&ground);

  // Same chassis: one box in a compound, shifted so the centre of mass sits 0.2 m low.
  btBoxShape box({0.9f, 0.35f, 2.0f});
  btCompoundShape chassisShape;
  chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), {0, 0.2f, 0}), &box);
  btVector3 inertia;
  box.calculateLocalInertia(kMass, inertia);
  const btTransform start(btQuaternion::getIdentity(), {kStart.x, kStart.y - 0.2f, kStart.z});
  btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &chassisShape, inertia);
  info.m_startWorldTransform = start;
  btRigidBody chassis(info);
  chassis.setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&chassis);

  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = 35000.0f / kMass;  // Bullet scales by the chassis mass
  tuning.m_suspensionCompression = 4500.0f / kMass;
  tuning.m_suspensionDamping = 4500.0f / kMass;
  tuning.m_maxSuspensionTravelCm = kTravel * 100.0f;
  tuning.m_frictionSlip = 1.0f;
  btDefaultVehicleRaycaster raycaster(&world);
  btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
  vehicle.setCoordinateSystem(0, 1, 2);
  world.addAction(&vehicle);
  for (const tr::Vector3& p : WheelPoints(count)) {
    // Connection points relative to the centre of mass, as Bullet expects.
    vehicle.addWheel({p.x, p.y + 0.2f, p.z}, {0, -1, 0}, {-1, 0, 0}, kTravel, kRadius, tuning, p.z > 0);
  }
  for (int i = 0; i < 4; ++i) vehicle.applyEngineForce(kTorque / kRadius, i);
  vehicle.setSteeringValue(1.0f * SIMD_RADS_PER_DEG, 0);
  vehicle.setSteeringValue(1.0f * SIMD_RADS_PER_DEG, 1);

  const float h = kStep / kSubSteps;
  int step = 0;
  for (auto _ : state) {
    if (step++ % kStepsPerLap == 0) {
      chassis.setCenterOfMassTransform(start);
      chassis.setLinearVelocity({0, 0, kSpeed});
      chassis.setAngularVelocity({0, 0, 0});
      world.updateSingleAabb(&chassis);
    }
    for (int i = 0; i < kSubSteps; ++i) world.stepSimulation(h, 0);
  }
  benchmark::DoNotOptimize(chassis.getWorldTransform().getOrigin());
  world.removeAction(&vehicle);
  world.removeRigidBody(&chassis);
  world.removeRigidBody(&ground);
}

void OurWheels(benchmark::State& state) { RideOurs(state, Ground::Triangles); }
void BulletRaycastVehicle(benchmark::State& state) { RideBullets(state, Ground::Triangles); }
void OurWheelsOnGrid(benchmark::State& state) { RideOurs(state, Ground::Grid); }
void BulletRaycastVehicleOnGrid(benchmark::State& state) { RideBullets(state, Ground::Grid); }

}  // namespace

BENCHMARK(OurWheelsOnGrid)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BulletRaycastVehicleOnGrid)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(OurWheels)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BulletRaycastVehicle)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
