// The wheel contacts of one body, one sub-step at a time. The equations are described at the top
// of wheel_contact.h; this file follows them in four passes:
//   A. rays, contact frames, spring forces and slips from the state at the start of the sub-step;
//   B. the spring impulses;
//   C. Gauss-Seidel passes over the bump stops and the tyre/spin/brake blocks of all contacts;
//   D. the wheels' spin, the low-speed anchor and the reported values.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics/detail/bullet_convert.h"
#include "platform/physics/detail/world_core.h"

namespace tr::detail {

namespace {

constexpr float kSlipSpeedFloor = 1.0f;   // m/s, keeps slips finite near rest
constexpr float kStaticBelow = 0.5f;      // m/s, the tyre holds like static friction below this
constexpr float kDynamicAbove = 2.0f;     // m/s, and follows the friction curves above this
constexpr float kAnchorRate = 0.1f;       // share of the tyre's creep taken back per sub-step
constexpr float kBumpPushOut = 0.2f;      // share of the bump-stop penetration removed per sub-step
constexpr float kMaxPushOutSpeed = 2.0f;  // m/s
constexpr float kMinSuspensionCosine = 0.1f;

float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* own)
      : ClosestRayResultCallback(from, to), own_(own) {
    // The approximate ray-versus-convex test is off by centimetres on large boxes, enough
    // to make a parked vehicle bounce; the GJK cast is exact enough.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == own_) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* own_;
};

// The body seen by the solver: its current velocity plus what gravity and the body's pending
// forces will add during this sub-step, so the tyres can hold against them in the same sub-step.
struct BodyView {
  btRigidBody& rb;
  btVector3 centre;
  btVector3 addLinear;
  btVector3 addAngular;

  btVector3 VelocityAt(const btVector3& r) const {
    return rb.getLinearVelocity() + addLinear + (rb.getAngularVelocity() + addAngular).cross(r);
  }
  // Mass seen along dir at rPoint by an impulse along dir at rApply.
  float EffectiveMass(const btVector3& dir, const btVector3& rApply, const btVector3& rPoint) const {
    const btScalar inv = rb.getInvMass();
    btScalar k = inv + dir.dot((rb.getInvInertiaTensorWorld() * rApply.cross(dir)).cross(rPoint));
    k = std::max(k, inv * btScalar(0.05));
    return static_cast<float>(1.0 / k);
  }
};

btVector3 GroundVelocity(const ContactScratch& c) {
  if (c.ground == nullptr) return {0, 0, 0};
  return c.ground->getVelocityInLocalPoint(c.point - c.ground->getCenterOfMassPosition());
}

void Push(BodyView& body, const ContactScratch& c, const btVector3& impulse, const btVector3& r) {
  body.rb.applyImpulse(impulse, r);
  if (c.ground != nullptr) {
    c.ground->applyImpulse(-impulse, c.point - c.ground->getCenterOfMassPosition());
    c.ground->activate(true);
  }
}

void LeaveGround(WheelState& w) {
  w.grounded = false;
  w.hit = {};
  w.compression = 0.0f;
  w.creepX = w.creepY = 0.0f;
  w.scratch = {};
}

// Spin of a wheel without ground contact: motor, then the brake and damping as one friction
// torque that can stop the wheel but not reverse it.
void SpinFree(WheelState& w, float h) {
  const float inertia = w.Inertia();
  const float omega0 = w.omega + w.motorTorque * h / inertia;
  const float limit = (w.brakeTorque + w.settings.wheelDampingRate * std::fabs(omega0)) * h;
  w.omega = omega0 + std::clamp(-inertia * omega0, -limit, limit) / inertia;
}

// Where a wheel's ray starts and ends this sub-step.
struct RayEnds {
  btVector3 top, bottom;
};

RayEnds WheelRayEnds(const btTransform& visible, const WheelState& w) {
  const WheelContactSettings& s = w.settings;
  const btVector3 top = visible * ToBt(s.localPosition);
  return {top, top - visible.getBasis().getColumn(1) * (s.suspensionDistance + s.radius)};
}

// The colliders near a body's wheels: the fixed ones from the body's roomy box (one look
// through the world's bounds now and then, instead of one per ray), the other bodies from
// their bounds. In creation order, so that of two colliders a ray meets at exactly the
// same distance the same one always wins.
class NearbyColliders : public btBroadphaseAabbCallback {
 public:
  explicit NearbyColliders(std::vector<btCollisionObject*>& room) : found_(room) {}
  void Find(WorldCore& core, BodyState& body, const btVector3& low, const btVector3& high) {
    constexpr btScalar kRoom = 2.0f;  // metres around the rays: a few sub-steps of riding
    if (body.nearbyVersion != core.staticVersion || !Inside(low, high, body.nearbyLow, body.nearbyHigh)) {
      body.nearbyLow = low - btVector3(kRoom, kRoom, kRoom);
      body.nearbyHigh = high + btVector3(kRoom, kRoom, kRoom);
      body.nearbyVersion = core.staticVersion;
      found_.clear();
      core.broadphase.aabbTest(body.nearbyLow, body.nearbyHigh, *this);
      body.nearbyFixed.clear();
      for (btCollisionObject* o : found_)
        if (o->isStaticObject()) body.nearbyFixed.push_back(o);
    }
    found_.assign(body.nearbyFixed.begin(), body.nearbyFixed.end());
    for (const BodyState* other : core.bodies) {
      if (other == &body || !other->enabled) continue;
      const btBroadphaseProxy* proxy = other->body->getBroadphaseHandle();
      if (proxy && TestAabbAgainstAabb2(low, high, proxy->m_aabbMin, proxy->m_aabbMax))
        found_.push_back(other->body.get());
    }
    std::sort(found_.begin(), found_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
      return Serial(a) < Serial(b);
    });
  }
  bool process(const btBroadphaseProxy* proxy) override {
    found_.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  // Casts the ray against each of them, as the world's own ray test does.
  void Cast(const RayEnds& ends, WheelRay& ray) const {
    const btTransform from(btQuaternion::getIdentity(), ends.top), to(btQuaternion::getIdentity(), ends.bottom);
    btVector3 low = ends.top, high = ends.top;
    low.setMin(ends.bottom);
    high.setMax(ends.bottom);
    for (btCollisionObject* o : found_) {
      if (ray.m_closestHitFraction == 0) return;
      const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
      if (!ray.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) continue;
      if (!TestAabbAgainstAabb2(low, high, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
      if (CastOnCells(o, ends, ray)) continue;
      btCollisionWorld::rayTestSingle(from, to, o, o->getCollisionShape(), o->getWorldTransform(), ray);
    }
  }

 private:
  static bool Inside(const btVector3& low, const btVector3& high, const btVector3& outerLow,
                     const btVector3& outerHigh) {
    return low.x() >= outerLow.x() && low.y() >= outerLow.y() && low.z() >= outerLow.z() &&
           high.x() <= outerHigh.x() && high.y() <= outerHigh.y() && high.z() <= outerHigh.z();
  }
  // A height grid or a triangle mesh answers a wheel's ray from its own cells; false leaves
  // the ray to Bullet.
  static bool CastOnCells(btCollisionObject* o, const RayEnds& ends, WheelRay& ray) {
    const void* p = o->getUserPointer();
    if (p == nullptr) return false;
    const ColliderRecord& record = *static_cast<const ColliderRecord*>(p);
    btScalar fraction = 1;
    btVector3 normal(0, 0, 0);
    if (record.grid != nullptr) {
      switch (CastGridRay(*record.grid, ends.top, ends.bottom, ray.m_closestHitFraction, fraction, normal)) {
        case GridRayOutcome::Miss:
          return true;
        case GridRayOutcome::Hit:
          Keep(o, ends, fraction, normal, ray);
          return true;
        case GridRayOutcome::TooLong:
          break;
      }
      return false;
    }
    if (record.cells == nullptr) return false;
    // In the mesh's frame, worked out as Bullet's own ray test does, so the same triangle
    // gives the same fraction and normal to the bit.
    const btTransform& pose = o->getWorldTransform();
    const btTransform toMesh = pose.inverse();
    switch (record.cells->Cast(toMesh * ends.top, toMesh * ends.bottom, ray.m_flags, ray.m_closestHitFraction,
                               fraction, normal)) {
      case MeshRayOutcome::Miss:
        return true;
      case MeshRayOutcome::Hit:
        Keep(o, ends, fraction, pose.getBasis() * normal, ray);
        return true;
      case MeshRayOutcome::TooLong:
        break;
    }
    return false;
  }
  static void Keep(btCollisionObject* o, const RayEnds& ends, btScalar fraction, const btVector3& normal,
                   WheelRay& ray) {
    ray.m_closestHitFraction = fraction;
    ray.m_collisionObject = o;
    ray.m_hitNormalWorld = normal;
    ray.m_hitPointWorld.setInterpolate3(ends.top, ends.bottom, fraction);
  }
  static std::uint64_t Serial(const btCollisionObject* o) {
    const void* p = o->getUserPointer();
    return p ? static_cast<const ColliderRecord*>(p)->serial : 0;
  }
  std::vector<btCollisionObject*>& found_;
};

// Pass A for one wheel, along the ray found for it: returns false when the ray finds nothing.
bool Probe(const NearbyColliders& nearby, BodyView& body, const btTransform& visible, const RayEnds& ends,
           WheelState& w, float h) {
  const WheelContactSettings& s = w.settings;
  const btMatrix3x3& basis = visible.getBasis();
  const btVector3 up = basis.getColumn(1);
  const float length = s.suspensionDistance + s.radius;
  WheelRay ray(ends.top, ends.bottom, &body.rb);
  nearby.Cast(ends, ray);
  if (!ray.hasHit()) return false;

  ContactScratch c;
  c.point = ray.m_hitPointWorld;
  c.normal = ray.m_hitNormalWorld.normalized();
  c.extension = ray.m_closestHitFraction * length - s.radius;
  if (const btRigidBody* g = btRigidBody::upcast(ray.m_collisionObject); g != nullptr && g->getInvMass() > 0)
    c.ground = const_cast<btRigidBody*>(g);  // the wheel pushes back on what it stands on
  c.rPoint = c.point - body.centre;
  c.rApply = c.rPoint + up * s.forceAppPointDistance;

  const float steer = w.steerAngle * kDeg2Rad;
  const btVector3 aim = basis * btVector3(std::sin(steer), 0, std::cos(steer));
  btVector3 forward = aim - c.normal * aim.dot(c.normal);
  if (forward.length2() < 1e-8f) forward = (basis * btVector3(std::cos(steer), 0, -std::sin(steer))).cross(c.normal);
  c.forward = forward.normalized();
  c.side = c.normal.cross(c.forward);

  // Spring and damper from the state at the start of the sub-step.
  const btVector3 relative = body.rb.getVelocityInLocalPoint(c.rPoint) - GroundVelocity(c);
  const float compression = std::clamp(s.suspensionDistance - c.extension, 0.0f, s.suspensionDistance);
  const float compressionRate =
      -relative.dot(c.normal) / std::max(static_cast<float>(up.dot(c.normal)), kMinSuspensionCosine);
  c.springForce =
      std::max(0.0f, s.suspension.spring * (compression - s.suspension.targetPosition * s.suspensionDistance) +
                         s.suspension.damper * compressionRate);

  // Slips, and the secant stiffness of the combined-slip curves.
  const float vx = relative.dot(c.forward);
  const float vy = relative.dot(c.side);
  const float u = w.omega * s.radius;
  c.speedX = std::max({std::fabs(vx), std::fabs(u), kSlipSpeedFloor});
  c.speedY = std::max(std::fabs(vx), kSlipSpeedFloor);
  const float slipX = (u - vx) / c.speedX;
  const float slipY = vy / c.speedY;
  const float ex = s.forwardFriction.extremumSlip;
  const float ey = s.sidewaysFriction.extremumSlip;
  const float rho = std::hypot(slipX / ex, slipY / ey);
  c.stiffX = s.forwardFriction.Secant(rho * ex);
  c.stiffY = s.sidewaysFriction.Secant(rho * ey);
  c.staticWeight = 1.0f - SmoothStep(kStaticBelow, kDynamicAbove, std::max(std::hypot(vx, vy), std::fabs(u)));

  c.massForward = body.EffectiveMass(c.forward, c.rApply, c.rPoint);
  c.massSide = body.EffectiveMass(c.side, c.rApply, c.rPoint);
  c.massNormal = body.EffectiveMass(c.normal, c.rPoint, c.rPoint);
  c.omega0 = w.omega + w.motorTorque * h / w.Inertia();

  w.scratch = c;
  w.grounded = true;
  w.compression = compression;
  w.hit.point = FromBt(c.point);
  w.hit.normal = FromBt(c.normal);
  w.hit.forwardDir = FromBt(c.forward);
  w.hit.sidewaysDir = FromBt(c.side);
  w.hit.forwardSlip = slipX;
  w.hit.sidewaysSlip = slipY;
  w.hit.colliderTag = 0;
  if (const void* p = ray.m_collisionObject->getUserPointer())
    w.hit.colliderTag = static_cast<const ColliderRecord*>(p)->tag;
  return true;
}

void SolveBumpStop(BodyView& body, ContactScratch& c, float h) {
  if (c.extension >= 0.0f) return;
  const float closing = static_cast<float>((body.VelocityAt(c.rPoint) - GroundVelocity(c)).dot(c.normal));
  const float target = std::min(kBumpPushOut * -c.extension / h, kMaxPushOutSpeed);
  const float total = std::max(0.0f, c.bumpImpulse + c.massNormal * (target - closing));
  Push(body, c, c.normal * (total - c.bumpImpulse), c.rPoint);
  c.bumpImpulse = total;
}

// The tyre's two directions together with the wheel's spin and brake, given everything else.
void SolveTyre(BodyView& body, WheelState& w, float h) {
  ContactScratch& c = w.scratch;
  const WheelContactSettings& s = w.settings;
  Push(body, c, -(c.forward * c.impulseX + c.side * c.impulseY), c.rApply);  // solve afresh

  const btVector3 v = body.VelocityAt(c.rPoint) - GroundVelocity(c);
  const float vx = v.dot(c.forward);
  const float vy = v.dot(c.side);
  const float r = s.radius;
  const float inertia = w.Inertia();
  const float loadImpulse = (c.springForce + c.bumpImpulse / h) * h;
  const float brakeLimit =
      (w.brakeTorque + s.rollingResistance * (loadImpulse / h) * r + s.wheelDampingRate * std::fabs(c.omega0)) * h;

  float lx = 0.0f, ly = 0.0f, lb = 0.0f;
  c.sliding = false;
  if (loadImpulse > 1e-9f) {
    const float still = c.staticWeight;
    const float complianceX = (1.0f - still) * c.speedX / (loadImpulse * std::max(c.stiffX, 1e-6f));
    const float complianceY = (1.0f - still) * c.speedY / (loadImpulse * std::max(c.stiffY, 1e-6f));
    const float biasX = still * kAnchorRate * w.creepX / h;
    const float biasY = still * kAnchorRate * w.creepY / h;

    ly = -(vy + biasY) / (1.0f / c.massSide + complianceY);
    // First as if the brake holds the wheel still, then with the brake slipping at its limit.
    const float heldX = -(vx + biasX) / (1.0f / c.massForward + complianceX);
    const float brakeNeeded = heldX * r - inertia * c.omega0;
    if (std::fabs(brakeNeeded) <= brakeLimit) {
      lb = brakeNeeded;
      lx = heldX;
    } else {
      lb = std::clamp(brakeNeeded, -brakeLimit, brakeLimit);
      lx = (lb * r / inertia - (vx - c.omega0 * r) - biasX) / (1.0f / c.massForward + r * r / inertia + complianceX);
    }

    const float peakX = s.forwardFriction.Peak() * loadImpulse;
    const float peakY = s.sidewaysFriction.Peak() * loadImpulse;
    const float ux = peakX > 0.0f ? lx / peakX : 0.0f;
    const float uy = peakY > 0.0f ? ly / peakY : 0.0f;
    if (peakX <= 0.0f) lx = 0.0f;
    if (peakY <= 0.0f) ly = 0.0f;
    const float usage = ux * ux + uy * uy;
    if (usage > 1.0f) {
      const float scale = 1.0f / std::sqrt(usage);
      lx *= scale;
      ly *= scale;
      c.sliding = true;
    }
    if (c.sliding || peakX <= 0.0f) lb = std::clamp(lx * r - inertia * c.omega0, -brakeLimit, brakeLimit);
  } else {
    lb = std::clamp(-inertia * c.omega0, -brakeLimit, brakeLimit);
  }

  c.impulseX = lx;
  c.impulseY = ly;
  c.brakeImpulse = lb;
  Push(body, c, c.forward * lx + c.side * ly, c.rApply);
}

void Finish(BodyView& body, WheelState& w, float h) {
  ContactScratch& c = w.scratch;
  const float r = w.settings.radius;
  w.omega = c.omega0 + (c.brakeImpulse - c.impulseX * r) / w.Inertia();
  w.hit.force = c.springForce + c.bumpImpulse / h;
  if (c.sliding || c.staticWeight <= 0.0f) {
    w.creepX = w.creepY = 0.0f;
    return;
  }
  const btVector3 v = body.VelocityAt(c.rPoint) - GroundVelocity(c);
  w.creepX = c.staticWeight * (w.creepX + (v.dot(c.forward) - w.omega * r) * h);
  w.creepY = c.staticWeight * (w.creepY + v.dot(c.side) * h);
}

// The remainder of an angle by a full turn, as fmod gives it: within one turn either way of
// [0, 360) it is the angle or the angle less a turn, both exact, without fmod's work.
float RemainderOfTurn(float angle) {
  if (angle > -360.0f && angle < 360.0f) return angle;
  if (angle >= 360.0f && angle < 720.0f) return angle - 360.0f;
  return std::fmod(angle, 360.0f);
}

void AdvanceSpinAngle(WheelState& w, float h) {
  w.spinAngle = RemainderOfTurn(w.spinAngle + w.omega * h * kRad2Deg);
  if (w.spinAngle < 0.0f) w.spinAngle += 360.0f;
}

// A wheel of a switched-off body that has stopped: off the ground (so already cleared), not
// turning, no motor, and an angle in its range. Another sub-step would leave every value as it
// is, to the bit, so it is not taken. A wheel with a spin of -0 or an angle of -0 is taken once
// more, which makes both +0.
bool AtRest(const WheelState& w) {
  const float inertia = w.Inertia();
  return !w.grounded && w.omega == 0.0f && !std::signbit(w.omega) && w.motorTorque == 0.0f &&
         w.spinAngle >= 0.0f && !std::signbit(w.spinAngle) && w.spinAngle < 360.0f && inertia > 0.0f &&
         std::isfinite(inertia);
}

}  // namespace

void SolveWheels(WorldCore& core, BodyState& state, float h) {
  if (!state.enabled) {
    for (WheelState* w : state.wheels) {
      if (AtRest(*w)) continue;
      LeaveGround(*w);
      SpinFree(*w, h);
      AdvanceSpinAngle(*w, h);
    }
    return;
  }
  btRigidBody& rb = *state.body;
  BodyView body{rb, rb.getCenterOfMassPosition(), (rb.getGravity() + rb.getTotalForce() * rb.getInvMass()) * h,
                rb.getInvInertiaTensorWorld() * rb.getTotalTorque() * h};
  const btTransform visible = state.Visible();

  // The bounds of every wheel's ray, for one look through the world's colliders; the rays are
  // kept for the probes.
  std::vector<btVector3>& rays = core.rayEndsScratch;
  rays.clear();
  btVector3 low = visible.getOrigin(), high = low;
  for (const WheelState* w : state.wheels) {
    const RayEnds ends = WheelRayEnds(visible, *w);
    rays.push_back(ends.top);
    rays.push_back(ends.bottom);
    low.setMin(ends.top);
    low.setMin(ends.bottom);
    high.setMax(ends.top);
    high.setMax(ends.bottom);
  }
  NearbyColliders nearby(core.nearbyScratch);
  nearby.Find(core, state, low, high);
  for (std::size_t i = 0; i < state.wheels.size(); ++i) {
    WheelState& w = *state.wheels[i];
    if (!Probe(nearby, body, visible, RayEnds{rays[2 * i], rays[2 * i + 1]}, w, h)) LeaveGround(w);
  }

  for (WheelState* w : state.wheels)
    if (w->grounded) Push(body, w->scratch, w->scratch.normal * (w->scratch.springForce * h), w->scratch.rPoint);

  for (int pass = 0; pass < core.settings.wheelIterations; ++pass) {
    for (WheelState* w : state.wheels) {
      if (!w->grounded) continue;
      SolveBumpStop(body, w->scratch, h);
      SolveTyre(body, *w, h);
    }
  }

  for (WheelState* w : state.wheels) {
    if (w->grounded)
      Finish(body, *w, h);
    else
      SpinFree(*w, h);
    AdvanceSpinAngle(*w, h);
  }
}

}  // namespace tr::detail
