#pragma once
// The shared inside of a PhysicsWorld. Every handle keeps it alive, so handles and the world can
// be destroyed in any order. Only the physics layer's .cpp files include this header.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/detail/grid_ray.h"
#include "platform/physics/detail/mesh_cells.h"
#include "platform/physics/detail/moving_islands.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"

namespace tr::detail {

// Stored in every btCollisionObject's user pointer.
struct ColliderRecord {
  std::uint64_t serial = 0;  // creation order, for deterministic event order
  ColliderTag tag = 0;
  const HeightGrid* grid = nullptr;  // a height grid's own cells, for the wheels' short rays
  const MeshCells* cells = nullptr;  // a triangle mesh's cells, for the same
};

struct WheelState;
struct TriggerState;

struct BodyState {
  std::shared_ptr<struct WorldCore> core;
  ColliderRecord record;
  std::vector<btTransform> boxLocal;  // boxes in the visible frame
  std::vector<std::unique_ptr<btBoxShape>> boxShapes;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  btVector3 com{0, 0, 0};  // centre of mass in the visible frame
  btVector3 pendingForce{0, 0, 0};
  btVector3 pendingTorque{0, 0, 0};
  float mass = 1.0f;
  bool enabled = true;
  bool canSleep = true;
  std::vector<WheelState*> wheels;  // creation order
  // Fixed colliders near the wheels, found for a roomy box around their rays; looked for
  // again when the rays leave the box or a fixed collider comes or goes.
  std::vector<btCollisionObject*> nearbyFixed;
  btVector3 nearbyLow{0, 0, 0}, nearbyHigh{0, 0, 0};
  std::uint64_t nearbyVersion = 0;

  btTransform Visible() const { return body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -com); }
  void SetVisible(const btTransform& visible);
};

struct StaticState {
  std::shared_ptr<struct WorldCore> core;
  ColliderRecord record;
  std::vector<float> vertices;  // or the heights of a height grid
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;
  bool enabled = true;
  std::size_t triangles = 0;
  HeightGrid grid;  // filled for a height grid only
  MeshCells cells;  // filled for a triangle mesh only (over `vertices` and `indices`)

  // Fixed colliders sleep: the world then never recomputes their bounds.
  void AddToWorld();
};

struct TriggerState {
  std::shared_ptr<struct WorldCore> core;
  ColliderRecord record;
  std::unique_ptr<btConvexShape> shape;
  std::unique_ptr<btCollisionObject> object;
  const BodyState* attached = nullptr;
  bool wasAttached = false;
  btTransform pose = btTransform::getIdentity();  // world, or local to the attached body
  bool enabled = true;
  std::vector<ColliderRecord> inside;  // sorted by serial
};

// Per sub-step working values of one contact; rebuilt every sub-step.
struct ContactScratch {
  btVector3 point{0, 0, 0}, normal{0, 0, 0}, forward{0, 0, 0}, side{0, 0, 0};
  btVector3 rPoint{0, 0, 0};      // contact point relative to the body's centre of mass
  btVector3 rApply{0, 0, 0};      // where the tyre forces act, relative to the centre of mass
  btRigidBody* ground = nullptr;  // a dynamic body under the wheel, else null
  float extension = 0.0f;
  float springForce = 0.0f;
  float massForward = 0.0f, massSide = 0.0f, massNormal = 0.0f;
  float omega0 = 0.0f;                 // spin after the motor torque, before the tyre and brake
  float stiffX = 0.0f, stiffY = 0.0f;  // secant stiffness of the curves
  float speedX = 1.0f, speedY = 1.0f;  // slip normalisers
  float staticWeight = 0.0f;
  float bumpImpulse = 0.0f, impulseX = 0.0f, impulseY = 0.0f, brakeImpulse = 0.0f;
  bool sliding = false;
};

struct WheelState {
  std::shared_ptr<struct WorldCore> core;
  BodyState* body = nullptr;
  WheelContactSettings settings;
  float motorTorque = 0.0f, brakeTorque = 0.0f, steerAngle = 0.0f;
  float omega = 0.0f;      // rad/s
  float spinAngle = 0.0f;  // degrees, [0, 360)
  float compression = 0.0f;
  bool grounded = false;
  WheelHit hit;
  float creepX = 0.0f, creepY = 0.0f;  // tyre creep held by the low-speed anchor, m
  ContactScratch scratch;

  float Inertia() const { return 0.5f * settings.mass * settings.radius * settings.radius; }
};

// Bullet's world with its passes over every collider made over the moving bodies alone,
// where only they have work: a course has hundreds of fixed colliders, all asleep.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* configuration);
  DynamicsWorld(const DynamicsWorld&) = delete;
  DynamicsWorld& operator=(const DynamicsWorld&) = delete;
  // The bounds of the awake moving bodies (fixed colliders never move).
  void updateAabbs() override;
  // A collider joining the world is told to the islands (a fixed one stays fixed).
  void addCollisionObject(btCollisionObject* object, int group, int mask) override;

 protected:
  void saveKinematicState(btScalar timeStep) override;

 private:
  MovingIslands islands_{*this};
};

struct WorldCore {
  explicit WorldCore(const PhysicsWorldSettings& settings);
  ~WorldCore();

  PhysicsWorldSettings settings;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  std::vector<BodyState*> bodies;  // creation order
  std::vector<TriggerState*> triggers;
  std::uint64_t nextSerial = 1;
  std::vector<btCollisionObject*> nearbyScratch;  // the wheel solver's, kept between sub-steps
  std::vector<btVector3> rayEndsScratch;          // the wheel solver's: each ray's top and bottom
  std::uint64_t staticVersion = 1;                 // moves whenever a fixed collider comes or goes

  std::uint64_t NewSerial() { return nextSerial++; }
  // A collider left the simulation: triggers drop it without a leave event.
  void ForgetCollider(std::uint64_t serial);
  void OnBodyDestroyed(BodyState* body);
};

// Fills the trigger events of one step (see PhysicsWorld::Step for the order).
void CollectTriggerEvents(WorldCore& core, std::vector<TriggerEvent>& events);
// Updates every wheel of one body for a sub-step of length h (see wheel_contact.h).
void SolveWheels(WorldCore& core, BodyState& body, float h);

}  // namespace tr::detail
