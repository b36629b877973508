/*
 * Checks the caller's settings, turns them into Bullet objects and advances them in time. The
 * methods that create something fill a state on the heap, link it to the shared core and hand it
 * to the returned handle; Bullet and the core's lists keep plain pointers into that state. Step
 * cuts the time into sub-steps: pending forces first, then the wheels, then Bullet, with trigger
 * events gathered once at the end. RayCast asks the same Bullet world and maps the hit back to the
 * caller's tag.
 */
#include "platform/physics/physics_world.h"
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/detail/bullet_convert.h"
#include "platform/physics/detail/world_core.h"

namespace tr {

using detail::FromBt;
using detail::ToBt;

namespace {

void Require(bool ok, const std::string& what) {
  if (!ok) throw PhysicsError(what);
}

// The comparison alone would let infinity through; NaN fails either test.
bool PositiveFinite(float v) { return std::isfinite(v) && v > 0.0f; }

void ValidateSettings(const PhysicsWorldSettings& s) {
  Require(s.subSteps >= 1, "PhysicsWorld: subSteps must be at least 1 (got " + std::to_string(s.subSteps) + ")");
  Require(s.wheelIterations >= 1, "PhysicsWorld: wheelIterations must be at least 1");
  Require(s.solverIterations >= 1, "PhysicsWorld: solverIterations must be at least 1");
  detail::RequireFinite(s.gravity, "PhysicsWorld: gravity");
}

void ValidateBox(const BoxPart& box, const std::string& where) {
  Require(detail::Finite(box.centre), where + ": box centre is not finite");
  Require(PositiveFinite(box.halfExtents.x) && PositiveFinite(box.halfExtents.y) && PositiveFinite(box.halfExtents.z),
          where + ": box half extents must be positive and finite");
  detail::RequireRotation(box.rotation, where.c_str());
}

// Inertia of uniform-density boxes about their common centroid, on the body's axes.
btVector3 BoxesInertia(const std::vector<BoxPart>& boxes, float mass, btVector3& centroid) {
  // Two passes are needed, as the second measures from the centroid the first one finds. Two unit
  // cubes at x = 0 and x = 2 with a total mass of 2 give a centroid at x = 1 and an inertia of
  // 0.33 about x and 2.33 about y and z.
  double volume = 0;
  btVector3 weighted(0, 0, 0);
  for (const BoxPart& b : boxes) {
    const double v = 8.0 * b.halfExtents.x * b.halfExtents.y * b.halfExtents.z;
    volume += v;
    weighted += ToBt(b.centre) * static_cast<btScalar>(v);
  }
  centroid = weighted / static_cast<btScalar>(volume);
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (const BoxPart& b : boxes) {
    // Mass is shared out by volume; where boxes overlap, the common part counts once for each of
    // them.
    const btScalar m =
        static_cast<btScalar>(mass * (8.0 * b.halfExtents.x * b.halfExtents.y * b.halfExtents.z) / volume);
    const btVector3 h = ToBt(b.halfExtents);
    const btMatrix3x3 local = btMatrix3x3(m / 3 * (h.y() * h.y() + h.z() * h.z()), 0, 0,  //
                                          0, m / 3 * (h.x() * h.x() + h.z() * h.z()), 0,  //
                                          0, 0, m / 3 * (h.x() * h.x() + h.y() * h.y()));
    const btMatrix3x3 r(ToBt(b.rotation).normalized());
    // Turns the box's own inertia from the box's axes to the body's.
    btMatrix3x3 i = r * local * r.transpose();
    // The parallel axis theorem moves the inertia from the box's centre to the centroid. In the
    // example above d is 1 m along x, which adds 1 about y and z and nothing about x.
    const btVector3 d = ToBt(b.centre) - centroid;
    const btScalar dd = d.dot(d);
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) i[row][col] += m * ((row == col ? dd : 0) - d[row] * d[col]);
    tensor = tensor + i;
  }
  // Bullet takes the inertia as a diagonal, so the products of inertia are dropped here.
  return {tensor[0][0], tensor[1][1], tensor[2][2]};
}

}  // namespace

PhysicsWorld::PhysicsWorld(const PhysicsWorldSettings& settings) {
  ValidateSettings(settings);
  core_ = std::make_shared<detail::WorldCore>(settings);
}

PhysicsWorld::~PhysicsWorld() = default;

const PhysicsWorldSettings& PhysicsWorld::Settings() const { return core_->settings; }

void PhysicsWorld::SetSubSteps(int subSteps) {
  Require(subSteps >= 1,
          "PhysicsWorld::SetSubSteps: subSteps must be at least 1 (got " + std::to_string(subSteps) + ")");
  core_->settings.subSteps = subSteps;
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
  detail::RequireFinite(gravity, "PhysicsWorld::SetGravity");
  core_->settings.gravity = gravity;
  core_->world.setGravity(ToBt(gravity));
  // Bullet's setGravity hands the new value only to active bodies, so sleeping ones would wake
  // with the old gravity.
  for (detail::BodyState* b : core_->bodies) b->body->setGravity(ToBt(gravity));
}

std::unique_ptr<RigidBody> PhysicsWorld::CreateBody(const RigidBodySettings& s) {
  const std::string where = "PhysicsWorld::CreateBody";
  Require(PositiveFinite(s.mass), where + ": mass must be positive and finite (got " + std::to_string(s.mass) + ")");
  Require(!s.boxes.empty(), where + ": a body needs at least one box");
  for (const BoxPart& b : s.boxes) ValidateBox(b, where);
  detail::RequireFinite(s.position, "PhysicsWorld::CreateBody: position");
  const btQuaternion rotation = detail::RequireRotation(s.rotation, "PhysicsWorld::CreateBody: rotation");
  if (s.centreOfMass) detail::RequireFinite(*s.centreOfMass, "PhysicsWorld::CreateBody: centreOfMass");
  if (s.inertia)
    Require(PositiveFinite(s.inertia->x) && PositiveFinite(s.inertia->y) && PositiveFinite(s.inertia->z),
            where + ": inertia must be positive and finite");
  Require(std::isfinite(s.friction) && s.friction >= 0, where + ": friction must be >= 0");
  Require(std::isfinite(s.restitution) && s.restitution >= 0, where + ": restitution must be >= 0");
  // These comparisons are false for NaN, so it is rejected without a test of its own.
  Require(s.linearDamping >= 0 && s.linearDamping <= 1 && s.angularDamping >= 0 && s.angularDamping <= 1,
          where + ": damping must be within 0..1");

  auto state = std::make_unique<detail::BodyState>();
  // From here on the input has passed its checks, so a rejected call uses up no serial and leaves
  // the world as it was.
  state->core = core_;
  state->record = {core_->NewSerial(), s.userTag};
  state->mass = s.mass;
  state->canSleep = s.canSleep;

  btVector3 centroid;
  const btVector3 computedInertia = BoxesInertia(s.boxes, s.mass, centroid);
  const btVector3 inertia = s.inertia ? ToBt(*s.inertia) : computedInertia;
  state->com = s.centreOfMass ? ToBt(*s.centreOfMass) : centroid;

  state->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.boxes.size()));
  for (const BoxPart& b : s.boxes) {
    const btTransform local(ToBt(b.rotation).normalized(), ToBt(b.centre));
    state->boxLocal.push_back(local);
    // The compound keeps a plain pointer to each box. The boxes are allocated one by one so that
    // they stay put when the vector grows.
    state->boxShapes.push_back(std::make_unique<btBoxShape>(ToBt(b.halfExtents)));
    btTransform child = local;
    // Bullet puts a body's origin at its centre of mass, so the boxes are shifted the other way. A
    // box centred at y = 1 with the centre of mass at y = 0.5 becomes a child at y = 0.5.
    child.setOrigin(child.getOrigin() - state->com);
    state->compound->addChildShape(child, state->boxShapes.back().get());
  }

  btRigidBody::btRigidBodyConstructionInfo info(s.mass, nullptr, state->compound.get(), inertia);
  info.m_friction = s.friction;
  info.m_restitution = s.restitution;
  info.m_linearDamping = s.linearDamping;
  info.m_angularDamping = s.angularDamping;
  // The given position is that of the visible frame, while Bullet wants the centre of mass.
  // Without rotation, position y = 2 and a centre of mass at y = 0.5 start the Bullet body at y =
  // 2.5; BodyState::Visible goes back the other way.
  info.m_startWorldTransform =
      btTransform(rotation, ToBt(s.position)) * btTransform(btQuaternion::getIdentity(), state->com);
  state->body = std::make_unique<btRigidBody>(info);
  // Gyroscopic terms are left out: the wheel solver predicts the body's velocity without them.
  state->body->setFlags(0);
  // The record must keep its address as long as Bullet has the object. Moving the unique_ptr into
  // the handle does not move the state.
  state->body->setUserPointer(&state->record);
  if (!s.canSleep) state->body->setActivationState(DISABLE_DEACTIVATION);
  // Joining the world also gives the body the world's current gravity, so no call for it is needed
  // here.
  core_->world.addRigidBody(state->body.get());
  core_->bodies.push_back(state.get());
  return std::make_unique<RigidBody>(std::move(state));
}

std::unique_ptr<StaticCollider> PhysicsWorld::AddTriangleMesh(const TriangleMeshSettings& s) {
  const std::string where = "PhysicsWorld::AddTriangleMesh";
  // The empty list has its own test because 0 % 3 is 0 too.
  Require(!s.indices.empty() && s.indices.size() % 3 == 0,
          where + ": indices must hold three per triangle and at least one triangle (got " +
              std::to_string(s.indices.size()) + ")");
  Require(!s.vertices.empty(), where + ": no vertices");
  // The messages are made only for a value that fails: a terrain has many thousands.
  for (std::size_t i = 0; i < s.vertices.size(); ++i)
    if (!detail::Finite(s.vertices[i])) Require(false, where + ": vertex " + std::to_string(i) + " is not finite");
  for (std::size_t i = 0; i < s.indices.size(); ++i)
    if (s.indices[i] >= s.vertices.size())
      Require(false, where + ": index " + std::to_string(i) + " (" + std::to_string(s.indices[i]) +
                         ") is past the last vertex (" + std::to_string(s.vertices.size() - 1) + ")");
  detail::RequireFinite(s.position, "PhysicsWorld::AddTriangleMesh: position");
  const btQuaternion rotation = detail::RequireRotation(s.rotation, "PhysicsWorld::AddTriangleMesh: rotation");

  auto state = std::make_unique<detail::StaticState>();
  state->core = core_;
  state->record = {core_->NewSerial(), s.userTag};
  state->vertices.reserve(s.vertices.size() * 3);
  // Copied because Bullet reads the vertices and indices in place through plain pointers. Neither
  // vector may be resized once the mesh below is made.
  for (const Vector3& v : s.vertices) state->vertices.insert(state->vertices.end(), {v.x, v.y, v.z});
  state->indices.assign(s.indices.begin(), s.indices.end());
  state->triangles = s.indices.size() / 3;
  state->cells = detail::MeshCells(state->vertices, state->indices);
  if (!state->cells.Empty()) state->record.cells = &state->cells;
  state->mesh = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(state->triangles), state->indices.data(), 3 * static_cast<int>(sizeof(int)),
      static_cast<int>(s.vertices.size()), state->vertices.data(), 3 * static_cast<int>(sizeof(float)));
  // The bounding tree is built here, once, from the vertices as they are now; changing them later
  // would leave it out of date.
  state->shape = std::make_unique<btBvhTriangleMeshShape>(state->mesh.get(), true, true);
  state->object = std::make_unique<btCollisionObject>();
  state->object->setCollisionShape(state->shape.get());
  state->object->setWorldTransform(btTransform(rotation, ToBt(s.position)));
  state->object->setFriction(s.friction);
  state->object->setRestitution(s.restitution);
  state->object->setUserPointer(&state->record);
  // Joining comes last, since Bullet works out an object's bounds from its shape and transform.
  state->AddToWorld();
  return std::make_unique<StaticCollider>(std::move(state));
}

std::unique_ptr<StaticCollider> PhysicsWorld::AddHeightfield(const HeightfieldSettings& s) {
  const std::string where = "PhysicsWorld::AddHeightfield";
  Require(s.columns >= 1 && s.rows >= 1, where + ": the grid needs at least one cell each way (got " +
                                             std::to_string(s.columns) + " x " + std::to_string(s.rows) + ")");
  // Heights sit on the corners of the cells, one more than the cells each way: 4 x 3 cells need 5
  // x 4 = 20 heights and make 24 triangles.
  const std::size_t count = static_cast<std::size_t>(s.columns + 1) * static_cast<std::size_t>(s.rows + 1);
  Require(s.heights.size() == count, where + ": " + std::to_string(count) + " heights expected (got " +
                                         std::to_string(s.heights.size()) + ")");
  Require(PositiveFinite(s.cellSize), where + ": cell size must be positive and finite");
  Require(std::isfinite(s.corner.x) && std::isfinite(s.corner.z), where + ": corner is not finite");
  // The range has to be that of the heights themselves, because its middle decides where the shape
  // is placed below.
  float low = s.heights.front(), high = s.heights.front();
  for (std::size_t i = 0; i < count; ++i) {
    if (!std::isfinite(s.heights[i])) Require(false, where + ": height " + std::to_string(i) + " is not finite");
    low = std::min(low, s.heights[i]);
    high = std::max(high, s.heights[i]);
  }

  auto state = std::make_unique<detail::StaticState>();
  state->core = core_;
  state->record = {core_->NewSerial(), s.userTag};
  state->vertices = s.heights;
  state->triangles = 2 * static_cast<std::size_t>(s.columns) * static_cast<std::size_t>(s.rows);
  // The grid points into the state's own copy of the heights, as the Bullet shape does, so that
  // vector must not be resized either.
  state->grid = {state->vertices.data(), s.columns, s.rows, s.cellSize, s.corner.x, s.corner.z};
  state->record.grid = &state->grid;
  // Bullet counts samples, not cells, hence the + 1. The 1 after the height range makes y the up
  // axis.
  auto shape = std::make_unique<btHeightfieldTerrainShape>(s.columns + 1, s.rows + 1, state->vertices.data(), low,
                                                           high, 1, false);
  // Samples are one unit apart in the shape, so x and z are stretched to the cell size while the
  // heights keep their values.
  shape->setLocalScaling(btVector3(s.cellSize, 1, s.cellSize));
  // Stores height ranges for blocks of cells, so a ray can skip blocks it passes above or below.
  shape->buildAccelerator();
  state->shape = std::move(shape);
  // The shape is centred on its middle cell and its middle height.
  const btVector3 centre(s.corner.x + 0.5f * s.cellSize * static_cast<float>(s.columns), 0.5f * (low + high),
                         s.corner.z + 0.5f * s.cellSize * static_cast<float>(s.rows));
  state->object = std::make_unique<btCollisionObject>();
  state->object->setCollisionShape(state->shape.get());
  // With heights from 1 to 5 the centre lies at y = 3; the shape holds the top sample at +2, which
  // lands on 5 again. Across, a corner at x = 10 with 4 columns of 2 m gives x = 14.
  state->object->setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
  state->object->setFriction(s.friction);
  state->object->setRestitution(s.restitution);
  state->object->setUserPointer(&state->record);
  state->AddToWorld();
  return std::make_unique<StaticCollider>(std::move(state));
}

std::unique_ptr<StaticCollider> PhysicsWorld::AddBox(const StaticBoxSettings& s) {
  // Checked here, before the triangles are made, so that the message names AddBox.
  ValidateBox({s.centre, s.halfExtents, s.rotation}, "PhysicsWorld::AddBox");
  // A fixed box is kept as its twelve triangles: rays against triangles are exact, while
  // Bullet's ray-versus-box test drifts by centimetres on boxes the size of a field, which
  // is enough to make a parked vehicle bounce on its suspension.
  TriangleMeshSettings mesh;
  const Vector3 h = s.halfExtents;
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the signs: 5 is binary 101, so +x, -y, +z. The index list relies on this
    // order. For half extents of 1, triangle 0, 2, 1 has edges (0, 2, 0) and (2, 0, 0), whose
    // cross product (0, 0, -4) points out of the -z face.
    mesh.vertices.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
  }
  // Two triangles per face, wound outwards.
  mesh.indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                  2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  mesh.position = s.centre;
  mesh.rotation = s.rotation;
  mesh.friction = s.friction;
  mesh.restitution = s.restitution;
  mesh.userTag = s.userTag;
  return AddTriangleMesh(mesh);
}

std::unique_ptr<TriggerVolume> PhysicsWorld::AddTrigger(const TriggerSettings& s) {
  const std::string where = "PhysicsWorld::AddTrigger";
  auto state = std::make_unique<detail::TriggerState>();
  state->core = core_;
  state->record = {core_->NewSerial(), s.userTag};
  if (s.shape == TriggerShape::Box) {
    ValidateBox({s.position, s.halfExtents, s.rotation}, where);
    state->shape = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
  } else {
    Require(PositiveFinite(s.radius), where + ": sphere radius must be positive and finite");
    detail::RequireFinite(s.position, "PhysicsWorld::AddTrigger: position");
    state->shape = std::make_unique<btSphereShape>(s.radius);
  }
  state->pose =
      btTransform(detail::RequireRotation(s.rotation, "PhysicsWorld::AddTrigger: rotation"), ToBt(s.position));
  if (s.attachedTo != nullptr) {
    // Body and trigger must share one core, since Step works through the bodies and triggers of a
    // single core.
    Require(s.attachedTo->State().core == core_, where + ": the body belongs to another world");
    // A plain pointer that does not keep the body alive; wasAttached notes separately that the
    // trigger began on a body.
    state->attached = &s.attachedTo->State();
    state->wasAttached = true;
  }
  state->object = std::make_unique<btCollisionObject>();
  state->object->setCollisionShape(state->shape.get());
  state->object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
  state->object->setWorldTransform(state->pose);
  // The object is not added to Bullet's world here. The trigger is listed in the core, and only
  // after the checks, so a rejected one never gets there.
  core_->triggers.push_back(state.get());
  return std::make_unique<TriggerVolume>(std::move(state));
}

std::unique_ptr<WheelModel> PhysicsWorld::AddWheelContact(RigidBody& body, const WheelContactSettings& s) {
  Require(body.State().core == core_, "PhysicsWorld::AddWheelContact: the body belongs to another world");
  auto state = std::make_unique<detail::WheelState>();
  state->core = core_;
  state->body = &body.State();
  auto wheel = std::make_unique<WheelModel>(std::move(state));
  // The body learns of the wheel only after this call, so settings that throw leave its list
  // unchanged.
  wheel->SetSettings(s);  // validates
  body.State().wheels.push_back(&wheel->State());
  // A body with a wheel stays awake whatever its canSleep says. In Bullet a later
  // setActivationState does not undo this; only forceActivationState does.
  body.State().body->setActivationState(DISABLE_DEACTIVATION);
  return wheel;
}

std::vector<TriggerEvent> PhysicsWorld::Step(float dt) {
  Require(std::isfinite(dt) && dt >= 0.0f,
          "PhysicsWorld::Step: dt must be finite and >= 0 (got " + std::to_string(dt) + ")");
  std::vector<TriggerEvent> events;
  // Returns before the pending forces are cleared, so they wait for the next step that has a
  // length.
  if (dt == 0.0f) return events;
  detail::WorldCore& core = *core_;
  const int n = core.settings.subSteps;
  // With dt = 0.02 and 4 sub-steps h is 0.005. A pending force of 100 N then adds 0.5 N*s in each
  // sub-step, 2 N*s over the step.
  const float h = dt / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    for (detail::BodyState* b : core.bodies) {
      if (!b->enabled) continue;
      // Bullet clears applied forces after every call, so a step's forces are given again in
      // each of its sub-steps.
      if (!b->pendingForce.isZero()) b->body->applyCentralForce(b->pendingForce);
      if (!b->pendingTorque.isZero()) b->body->applyTorque(b->pendingTorque);
    }
    // A loop of its own, so that the pending forces of all enabled bodies are in place before the
    // first wheel is solved; a wheel may stand on another dynamic body. Disabled bodies with
    // wheels are passed to the solver too.
    for (detail::BodyState* b : core.bodies)
      if (!b->wheels.empty()) detail::SolveWheels(core, *b, h);
    // Zero makes Bullet take exactly one step of length h. With a positive count it would save up
    // time and move in its default steps of 1/60 s.
    core.world.stepSimulation(h, 0);
  }
  // Disabled bodies are cleared as well, so a force given to one of them is dropped rather than
  // kept until it is enabled.
  for (detail::BodyState* b : core.bodies) {
    b->pendingForce.setZero();
    b->pendingTorque.setZero();
  }
  // Runs once per Step, after the last sub-step, not in each of them.
  detail::CollectTriggerEvents(core, events);
  return events;
}

std::optional<RayHit> PhysicsWorld::RayCast(Vector3 origin, Vector3 direction, float maxDistance,
                                            const RigidBody* ignore) const {
  detail::RequireFinite(origin, "PhysicsWorld::RayCast: origin");
  detail::RequireFinite(direction, "PhysicsWorld::RayCast: direction");
  detail::RequireFinite(maxDistance, "PhysicsWorld::RayCast: maxDistance");
  const Vector3 dir = direction.normalized();
  // A direction without length or a range of zero or less is a miss, not an error; values that are
  // not finite have thrown above.
  if (dir == Vector3{} || maxDistance <= 0.0f) return std::nullopt;

  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    const btCollisionObject* skip = nullptr;
    // Bullet asks this before it tests the shape, so the ray passes through the ignored body and
    // can still hit what is behind it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == skip) return false;
      return ClosestRayResultCallback::needsCollision(proxy);
    }
  };
  const btVector3 from = ToBt(origin);
  const btVector3 to = from + ToBt(dir) * maxDistance;
  Callback cb(from, to);
  if (ignore != nullptr) cb.skip = ignore->State().body.get();
  // Picks the GJK cast for convex shapes, such as the boxes of a body, over Bullet's faster
  // approximate default. Triangles are not affected.
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  core_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  RayHit hit;
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
  // The fraction is measured along from-to, which is maxDistance long because dir has unit length:
  // 0.25 of 20 m is 5 m.
  hit.distance = cb.m_closestHitFraction * maxDistance;
  if (const void* p = cb.m_collisionObject->getUserPointer())
    hit.colliderTag = static_cast<const detail::ColliderRecord*>(p)->tag;
  return hit;
}

}  // namespace tr
