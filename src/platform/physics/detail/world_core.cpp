#include "platform/physics/detail/world_core.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/bullet_convert.h"

namespace tr::detail {

namespace {

const ColliderRecord* RecordOf(const btCollisionObject* o) {
  return static_cast<const ColliderRecord*>(o->getUserPointer());
}

// Far more than Bullet's contact distances, so that no contact it would make or keep is missed.
constexpr btScalar kClearance = 0.1f;
// Over a mesh of fewer triangles Bullet's own walk is short; it is left to do it.
constexpr std::size_t kLargeMesh = 64;

// True when no box of the object can touch the grid: every grid point under its bounds lies
// below its bounds, or below the face of each box that looks most downwards.
bool ClearOfGrid(const HeightGrid& grid, const btCollisionObject& o, const btVector3& low, const btVector3& high) {
  const btCollisionShape* shape = o.getCollisionShape();
  if (!shape->isCompound()) return GridBeyondPlane(grid, low, high, low, btVector3(0, -1, 0), kClearance, true);
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    const btCollisionShape* child = compound->getChildShape(i);
    if (child->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const btVector3 half = static_cast<const btBoxShape*>(child)->getHalfExtentsWithMargin();
    if (!BoxClearOfGrid(grid, o.getWorldTransform() * compound->getChildTransform(i), half, low, high, kClearance))
      return false;
  }
  return true;
}

// The same for a triangle mesh, in the mesh's own frame: every triangle under the object's
// bounds lies past the face of each box that looks most down the mesh's Y.
bool ClearOfMesh(const MeshCells& cells, const btCollisionObject& mesh, const btCollisionObject& o,
                 const btVector3& low, const btVector3& high) {
  const btCollisionShape* shape = o.getCollisionShape();
  if (!shape->isCompound()) return false;
  const btTransform toMesh = mesh.getWorldTransform().inverse();
  // The object's bounds as bounds in the mesh's frame.
  const btVector3 centre = toMesh * ((low + high) * btScalar(0.5));
  const btVector3 size = (high - low) * btScalar(0.5);
  const btMatrix3x3 turn = toMesh.getBasis().absolute();
  const btVector3 reach(turn[0].dot(size), turn[1].dot(size), turn[2].dot(size));
  const btVector3 meshLow = centre - reach, meshHigh = centre + reach;
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    const btCollisionShape* child = compound->getChildShape(i);
    if (child->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const btVector3 half = static_cast<const btBoxShape*>(child)->getHalfExtentsWithMargin();
    if (!BoxClearOfMesh(cells, toMesh * o.getWorldTransform() * compound->getChildTransform(i), half, meshLow,
                        meshHigh, kClearance))
      return false;
  }
  return true;
}

// Whether the fixed collider `fixed` can tell for itself that the other side of a pair is
// clear of it.
bool ClearOf(const btCollisionObject* fixed, const btBroadphaseProxy* other) {
  const ColliderRecord* record = RecordOf(fixed);
  if (record == nullptr) return false;
  const auto& o = *static_cast<const btCollisionObject*>(other->m_clientObject);
  if (record->grid != nullptr) return ClearOfGrid(*record->grid, o, other->m_aabbMin, other->m_aabbMax);
  if (record->cells != nullptr && record->cells->Triangles() >= kLargeMesh)
    return ClearOfMesh(*record->cells, *fixed, o, other->m_aabbMin, other->m_aabbMax);
  return false;
}

// A body clear of a height grid or a large triangle mesh is not tested against its triangles:
// Bullet would walk every triangle under the body's bounds only to find no contact. Its old
// contacts with it (all past Bullet's keeping distance by then) are dropped as Bullet would
// drop them.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (ClearOf(a, pair.m_pProxy1) || ClearOf(b, pair.m_pProxy0)) {
    if (pair.m_algorithm != nullptr) {
      btManifoldArray manifolds;
      pair.m_algorithm->getAllContactManifolds(manifolds);
      for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
  // Bullet made its own manager; ours, a member, takes its place.
  if (m_ownsIslandManager) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
  }
  m_islandManager = &islands_;
  m_ownsIslandManager = false;
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  if (object->isStaticObject())
    MovingIslands::SettleFixed(*object);
  else if (btRigidBody::upcast(object) == nullptr)
    islands_.LeaveToBullet();
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

void DynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isActive()) updateSingleAabb(body);
  }
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
  }
}

WorldCore::WorldCore(const PhysicsWorldSettings& s) : settings(s) {
  world.setGravity(ToBt(settings.gravity));
  world.getSolverInfo().m_numIterations = settings.solverIterations;
  // Static colliders never move; only awake bodies need their bounds refreshed each sub-step.
  world.setForceUpdateAllAabbs(false);
  dispatcher.setNearCallback(NearCallback);
}

WorldCore::~WorldCore() = default;

void WorldCore::ForgetCollider(std::uint64_t serial) {
  for (TriggerState* trigger : triggers) {
    auto& inside = trigger->inside;
    inside.erase(
        std::remove_if(inside.begin(), inside.end(), [serial](const ColliderRecord& r) { return r.serial == serial; }),
        inside.end());
  }
}

void WorldCore::OnBodyDestroyed(BodyState* body) {
  for (TriggerState* trigger : triggers) {
    if (trigger->attached == body) {
      trigger->attached = nullptr;
      trigger->inside.clear();
    }
  }
  for (WheelState* wheel : body->wheels) wheel->body = nullptr;
  bodies.erase(std::remove(bodies.begin(), bodies.end(), body), bodies.end());
}

void StaticState::AddToWorld() {
  object->setActivationState(ISLAND_SLEEPING);
  ++core->staticVersion;
  core->world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void BodyState::SetVisible(const btTransform& visible) {
  const btTransform centre = visible * btTransform(btQuaternion::getIdentity(), com);
  body->setCenterOfMassTransform(centre);
  body->setInterpolationWorldTransform(centre);
  if (enabled) {
    core->world.updateSingleAabb(body.get());
    body->activate(true);
  }
}

}  // namespace tr::detail
