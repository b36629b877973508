#include "course/respawn_point_keeper.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/physics_scene.h"

namespace tr {

namespace {
// The road surface is looked for this far above and below the route: a ramp on the
// road is stood on, not stood in.
constexpr float kSurfaceSearch = 6.0f;
// Metres off the followed place from which the whole route is searched, and how much
// nearer another part must be to take over.
constexpr float kRelockGap = 20.0f, kRelockGain = 10.0f;
// Frames between two standings of the point while no respawn is under way: the road is
// looked for then, not every frame.
constexpr int kStandEvery = 30;
}  // namespace

CarSelfRighting* RespawnPointKeeper::Righting() {
  if (!vehicle || !vehicle->IsLive()) vehicle = Ref<SceneObject>(engine().FindWithTag("Player"));
  if (!vehicle) return nullptr;
  CarSelfRighting* righting = vehicle->GetComponent<CarSelfRighting>();
  return righting && righting->created() ? righting : nullptr;
}

void RespawnPointKeeper::OnFrame() {
  CarSelfRighting* righting = Righting();
  if (!righting) return;
  Settle(*righting);
  if (righting->m_showing) return;  // the pending respawn keeps the point it began with
  const Vector3 rider = vehicle->position();
  Follow(rider);
  // The point itself is stood up now and then while riding; a respawn that begins stands
  // it at once from the place of the last frame before it (see Settle).
  if (--standIn_ <= 0) Stand();
  PhysicsBody* body = vehicle->GetComponent<PhysicsBody>();
  if (body && body->created() && OutOfWorld(rider, body->velocity())) {
    returning = true;
    ++returns;
    righting->StartSequence(righting->waitFunction2());
    pending = righting->m_showing;
    if (pending) Stand();
  }
}

void RespawnPointKeeper::OnPhysicsStep() {
  if (CarSelfRighting* righting = Righting()) Settle(*righting);
}

// A respawn has put the vehicle here: it starts from rest, facing along the road,
// whatever speed and heading it had (a fall, a slide, a ride the other way), before the
// world moves it on. Both the physics step and the frame look, as a frame need not
// have a step.
void RespawnPointKeeper::Settle(const CarSelfRighting& righting) {
  if (righting.m_showing) {
    if (!pending) Stand();  // a respawn has just begun: the point is where it is to be
    pending = true;
    return;
  }
  if (!pending) return;
  pending = false;
  returning = false;
  if (PhysicsBody* body = vehicle->GetComponent<PhysicsBody>(); body && body->created()) {
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
  }
}

void RespawnPointKeeper::Follow(Vector3 rider) {
  const RouteCircuit& route = circuit->route();
  place = route.NearestDistance(rider, place, followReach);
  // Off the road the place can hang on to a part of the route the rider has left (across
  // a bend, or down to the road below): a part much nearer takes over.
  const auto gap = [&](float d) {
    const Vector3 p = route.PositionAt(d);
    return std::hypot(p.x - rider.x, p.z - rider.z);
  };
  if (const float here = gap(place); here > kRelockGap) {
    const float anywhere = route.NearestDistance(rider);
    if (gap(anywhere) + kRelockGain < here) place = anywhere;
  }
  standPlace_ = place;
  standDue_ = true;
}

void RespawnPointKeeper::Stand() {
  standIn_ = kStandEvery;
  if (!standDue_) return;
  standDue_ = false;
  const RouteCircuit& route = circuit->route();
  const RoutePoint at = route.PointAt(standPlace_ - behind);
  Vector3 spot = at.position;
  const RigidBody* own = nullptr;
  if (vehicle) {
    if (PhysicsBody* body = vehicle->GetComponent<PhysicsBody>(); body && body->created()) own = &body->body();
  }
  if (PhysicsScene* physics = engine().FindService<PhysicsScene>()) {
    if (auto hit = physics->world().RayCast(spot + Vector3::up() * kSurfaceSearch, Vector3::down(), 2 * kSurfaceSearch, own))
      spot = hit->point;
  }
  object().SetPosition(spot + Vector3::up() * lift);
  Vector3 heading = at.direction;
  if (heading.sqrMagnitude() < 1e-6f) heading = Vector3::forward();
  object().SetRotation(Quaternion::LookRotation(heading, Vector3::up()));
}

bool RespawnPointKeeper::OutOfWorld(Vector3 position, Vector3 velocity) {
  if (velocity.y < -fallSpeed) return true;
  const Vector3 onRoute = circuit->GetRoutePosition(place);
  if (std::hypot(position.x - onRoute.x, position.z - onRoute.z) > farFromRoute) return true;
  if (!ground) return false;
  const Vector3 corner = ground->origin();
  const float width = static_cast<float>(ground->columns()) * ground->cellSize;
  const float depth = static_cast<float>(ground->rows()) * ground->cellSize;
  const float m = edgeMargin;
  const bool onLand = position.x >= corner.x + m && position.x <= corner.x + width - m && position.z >= corner.z + m &&
                      position.z <= corner.z + depth - m;
  if (!onLand) return true;
  return position.y < ground->HeightAt(position.x, position.z) - belowGround;
}

void RespawnPointKeeper::Describe(FieldBinder& b) {
  b.Field("circuit", circuit);
  b.Field("ground", ground);
  b.Field("behind", behind);
  b.Field("lift", lift);
  b.Field("followReach", followReach);
  b.Field("farFromRoute", farFromRoute);
  b.Field("belowGround", belowGround);
  b.Field("fallSpeed", fallSpeed);
  b.Field("edgeMargin", edgeMargin);
  b.Field("place", place);
  b.Field("pending", pending);
  b.Field("returning", returning);
  b.Field("returns", returns);
  b.Field("vehicle", vehicle);
}

}  // namespace tr
