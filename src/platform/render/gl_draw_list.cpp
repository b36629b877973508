/*
 * Turns the live scene objects into one frame's plain draw data. Gather walks the objects once and
 * sorts their shapes into translucent, moving and static lists; shadows follow in a second pass,
 * when all terrains are known. The builder has to be kept from frame to frame: placements_
 * remembers where an object was first seen, and batch_ holds the static shapes until their set of
 * objects changes. An object counts as static until HasMoved has seen it at a second placement.
 */
#include "platform/render/gl_draw_list.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/terrain.h"
#include "platform/physics/tyre_effects.h"
#include "platform/physics/wheel_contact.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_shape.h"
#include "platform/render/scene_look.h"
#include "platform/route/waypoint_circuit.h"

namespace tr {

namespace {

constexpr Vector3 kGrass{0.30f, 0.52f, 0.20f};
constexpr Vector3 kRock{0.50f, 0.48f, 0.45f};
constexpr Vector3 kWood{0.55f, 0.37f, 0.20f};
constexpr Vector3 kVehicle{0.95f, 0.42f, 0.08f};
constexpr Vector3 kGate{1.00f, 0.92f, 0.55f};
constexpr Vector3 kGateFrame{0.95f, 0.30f, 0.10f};
constexpr Vector3 kArrow{1.00f, 0.80f, 0.10f};
constexpr float kGateAlpha = 0.25f;
constexpr float kGroundExtent = 40.0f;  // a fixed box this wide both ways is ground
constexpr float kRockEdge = 2.0f;       // smaller fixed boxes are rocks, larger ones timber
constexpr float kShadowReach = 30.0f;   // metres below a body that still get its shadow
constexpr float kShadowFade = 8.0f;     // height over the ground at which it is gone

bool Usable(const Component& c) { return c.enabled() && c.created() && !c.destroyed(); }

UnitShape UnitOf(MeshShape::Shape s) {
  switch (s) {
    case MeshShape::Shape::Box: return UnitShape::Box;
    case MeshShape::Shape::Cylinder: return UnitShape::Cylinder;
    case MeshShape::Shape::Sphere: return UnitShape::Sphere;
    case MeshShape::Shape::Cone: return UnitShape::Cone;
    case MeshShape::Shape::Wedge: return UnitShape::Wedge;
    case MeshShape::Shape::Can: return UnitShape::Can;
  }
  // Reached only by a value outside the enumerators above, which then draws as a box.
  return UnitShape::Box;
}

// Takes the size in world units. A 50 x 1 x 50 box is grass, 50 x 1 x 10 is wood because both x
// and z must reach the ground extent, and a 1.5 m cube is rock.
Vector3 StaticColor(Vector3 size) {
  if (size.x >= kGroundExtent && size.z >= kGroundExtent) return kGrass;
  return std::max({size.x, size.y, size.z}) < kRockEdge ? kRock : kWood;
}

// The walk starts at the object itself, so the body's own object counts as well as its
// descendants.
bool UnderBody(const SceneObject& o) {
  for (const SceneObject* a = &o; a; a = a->parent())
    if (a->GetComponent<PhysicsBody>()) return true;
  return false;
}

bool HasTyreEffectsBelow(const SceneObject& o) {
  if (o.GetComponent<TyreEffects>()) return true;
  for (const SceneObject* c : o.children())
    if (HasTyreEffectsBelow(*c)) return true;
  return false;
}

bool Near(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
// Compares component by component, so q and -q count as different although they are the same
// rotation.
bool Near(Quaternion a, Quaternion b) {
  return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z) + std::fabs(a.w - b.w) < 1e-5f;
}

// The shapes an object shows: its MeshShapes, or its colliders when it has none; a
// checkpoint's trigger as a glass gate in a frame; a guidance arrow without a look of
// its own as an arrow.
void ObjectShapes(const SceneObject& o, bool body, std::vector<DrawShape>& opaque, std::vector<DrawShape>& glass) {
  // Set only by a usable MeshShape, so an object whose MeshShapes are all switched off falls back
  // to its colliders.
  bool shaped = false;
  for (MeshShape* m : o.GetComponents<MeshShape>()) {
    if (!Usable(*m)) continue;
    shaped = true;
    DrawShape s{UnitOf(m->shape), PlaceShape(o, *m), m->color, std::clamp(m->alpha, 0.0f, 1.0f), m->glow};
    (s.alpha < 1.0f ? glass : opaque).push_back(s);
  }
  const bool gate = o.GetComponentByType("Checkpoint") != nullptr;
  const Quaternion r = o.rotation();
  for (BoxCollider* box : o.GetComponents<BoxCollider>()) {
    if (!Usable(*box)) continue;
    const Vector3 size = Vector3::Scale(box->size, o.lossyScale());
    const Vector3 centre = o.TransformPoint(box->center);
    // A trigger volume never draws as a solid box: it is a gate on a checkpoint and nothing
    // elsewhere.
    if (box->isTrigger) {
      if (!gate) continue;
      glass.push_back({UnitShape::Box, {centre, r, size}, kGate, kGateAlpha, true});  // lit from within
      // Two posts and a bar around the glass, so the gate reads from afar.
      const float post = std::clamp(std::min(size.x, size.y) * 0.06f, 0.15f, 0.5f);
      // For a gate 10 wide and 5 high, post is 0.3. The posts stand at x = ±5.15, so their inner
      // faces touch the glass at ±5, and they reach from -2.5 to 2.8. The bar is 10.6 wide and
      // covers 2.5 to 2.8, flush with the post tops.
      for (float side : {-0.5f, 0.5f})
        opaque.push_back({UnitShape::Box,
                          {centre + r * Vector3{side * (size.x + post), post * 0.5f, 0}, r,
                           {post, size.y + post, post * 1.2f}},
                          kGateFrame, 1.0f, false});
      opaque.push_back({UnitShape::Box,
                        {centre + r * Vector3{0, 0.5f * size.y + post * 0.5f, 0}, r, {size.x + post * 2.0f, post, post}},
                        kGateFrame, 1.0f, true});
      continue;
    }
    if (!shaped) opaque.push_back({UnitShape::Box, {centre, r, size}, body ? kVehicle : StaticColor(size), 1.0f, false});
  }
  if (!shaped && (o.GetComponentByType("strzalaino") || o.GetComponentByType("Strzalka")))
    opaque.push_back({UnitShape::Arrow, {o.position(), r, Vector3::Scale({1.4f, 0.8f, 1.8f}, o.lossyScale())}, kArrow,
                      1.0f, false});
}

// Wheels go straight to the caller's list without passing through HasMoved, so they never enter
// the static batch.
void WheelShapes(const SceneObject& o, std::vector<DrawShape>& out) {
  for (WheelContact* wheel : o.GetComponents<WheelContact>()) {
    if (!Usable(*wheel)) continue;
    Vector3 position;
    Quaternion rotation;
    try {
      // Contacts without tyre effects are the drive model's helpers, unless the vehicle
      // has no tyre effects at all.
      if (!o.GetComponent<TyreEffects>() && HasTyreEffectsBelow(wheel->attachedRigidbody().object())) continue;
      wheel->GetWorldPose(position, rotation);
    } catch (const MissingReference&) {
      continue;  // a wheel not on a body yet has no pose to show
    }
    const float d = wheel->radius * 2.0f;
    // The size is width, height, length: a radius of 0.35 gives a tyre about 0.26 wide and 0.7
    // across.
    out.push_back({UnitShape::Tyre, {position, rotation, {wheel->radius * 0.75f, d, d}}, {0.6f, 0.6f, 0.62f}, 1.0f,
                   false});
  }
}

// The ground under a point: the terrains' surface, or what a ray straight down meets
// (started low on the body, under its own trigger volumes).
std::optional<RayHit> GroundBelow(Vector3 p, const std::vector<const Terrain*>& terrains, PhysicsScene* physics,
                                  PhysicsBody& body) {
  // The highest accepted surface wins, whether it comes from a terrain or from the ray.
  std::optional<RayHit> best;
  for (const Terrain* t : terrains) {
    const float y = t->HeightAt(p.x, p.z);
    // A terrain more than 5 cm above the point is not ground below it; the tolerance keeps the
    // surface when the point has sunk in slightly.
    if (y > p.y + 0.05f || (best && best->point.y >= y)) continue;
    const float e = std::max(t->cellSize * 0.5f, 0.25f);
    // Normal from the height differences across 2e in x and z. Where the ground rises 1 m per
    // metre of x this is (-2e, 2e, 0), normalized to about (-0.71, 0.71, 0), leaning downhill.
    const Vector3 n = Vector3{t->HeightAt(p.x - e, p.z) - t->HeightAt(p.x + e, p.z), 2.0f * e,
                              t->HeightAt(p.x, p.z - e) - t->HeightAt(p.x, p.z + e)}
                          .normalized();
    best = RayHit{{p.x, y, p.z}, n, p.y - y, 0};
  }
  if (physics) {
    try {
      const Vector3 origin = p + Vector3{0, 0.05f, 0};
      std::optional<RayHit> hit = physics->world().RayCast(origin, Vector3{0, -1, 0}, kShadowReach, &body.body());
      // A hit within 1 mm means the ray began on or inside what it met, so it is not taken as
      // ground.
      if (hit && hit->distance > 1e-3f && (!best || hit->point.y > best->point.y)) best = hit;
    } catch (const MissingReference&) {
      // A body not in the world yet: the terrains alone.
    }
  }
  return best;
}

void AddShadow(const SceneObject& o, PhysicsBody& body, const std::vector<const Terrain*>& terrains,
               PhysicsScene* physics, std::vector<BlobShadow>& out) {
  // The 1 m square stays in use when the body's object has no usable solid box; otherwise the
  // largest x and z among its boxes count.
  Vector3 extent{1.0f, 0.0f, 1.0f};
  bool sized = false;
  for (BoxCollider* box : o.GetComponents<BoxCollider>()) {
    if (!Usable(*box) || box->isTrigger) continue;
    const Vector3 s = Vector3::Scale(box->size, o.lossyScale());
    extent = sized ? Vector3{std::max(extent.x, s.x), 0.0f, std::max(extent.z, s.z)} : Vector3{s.x, 0.0f, s.z};
    sized = true;
  }
  const std::optional<RayHit> hit = GroundBelow(o.position(), terrains, physics, body);
  if (!hit) return;
  const float height = std::max(0.0f, o.position().y - hit->point.y);
  // At 2 m this gives 0.6 * 0.75 = 0.45. From about 7.9 m up the next line drops the shadow.
  const float strength = 0.6f * std::clamp(1.0f - height / kShadowFade, 0.0f, 1.0f);
  if (strength <= 0.01f) return;
  const Vector3 n = hit->normal;
  // Forward is flattened into the ground plane so the patch lies on slopes. A body pointing
  // straight along the normal leaves nothing to normalize, so its right axis supplies the
  // direction instead.
  Vector3 forward = o.forward() - n * Vector3::Dot(o.forward(), n);
  if (forward.sqrMagnitude() < 1e-6f) forward = Vector3::Cross(o.right(), n);
  forward = forward.normalized();
  const Vector3 side = Vector3::Cross(n, forward).normalized();
  // A little larger than the body, and wider the higher it flies.
  const float grow = 1.45f + height * 0.1f;
  // A body 2 wide and 4 long at height 1 has grow = 1.55, so the half length is 3.1 and the half
  // width 1.85.
  out.push_back({hit->point, n, forward * (0.5f * extent.z * grow), side * (0.5f * extent.x * grow + 0.3f), strength});
}

Camera* ViewCamera(const Engine& engine) {
  if (Camera* main = Camera::Main(engine)) return main;
  // No main camera: any camera that is on still shows the scene.
  Camera* found = nullptr;
  // Within one object the last enabled camera is kept, whereas Camera::Main takes the first.
  engine.FindLive([&found](const SceneObject& o) {
    for (Camera* c : o.GetComponents<Camera>())
      if (c->enabled()) found = c;
    return found != nullptr;
  });
  return found;
}

}  // namespace

ShapePlacement PlaceShape(const SceneObject& object, const MeshShape& shape) {
  // The shape's own rotation applies first, in the object's frame, and the object's rotation after
  // it.
  return {object.TransformPoint(shape.center), (object.rotation() * Quaternion::Euler(shape.rotation)).normalized(),
          Vector3::Scale(shape.size, object.lossyScale())};
}

DrawListBuilder::DrawListBuilder() = default;

// The first sight only records the placement and answers false, so movement shows at the next call
// at the earliest. Later calls compare with that first placement, not the previous frame's, so a
// slow drift adds up until it is noticed. Once set, moved stays set: an object that stops does not
// return to the batch and force another rebuild.
bool DrawListBuilder::HasMoved(const SceneObject& o) {
  const Vector3 p = o.position(), s = o.lossyScale();
  const Quaternion r = o.rotation();
  auto it = placements_.find(&o);
  // A new object can get the address of a destroyed one; the Ref then no longer yields that
  // address, and the entry starts afresh.
  if (it == placements_.end() || it->second.object.get() != &o) {
    placements_[&o] = {Ref<SceneObject>(const_cast<SceneObject*>(&o)), p, r, s, false};
    return false;
  }
  Placement& seen = it->second;
  if (!seen.moved && (!Near(seen.position, p) || !Near(seen.rotation, r) || !Near(seen.scale, s))) seen.moved = true;
  return seen.moved;
}

DrawList DrawListBuilder::Gather(Engine& engine, const GatherOptions& options) {
  DrawList list;
  list.time = engine.time().time();
  if (Camera* camera = ViewCamera(engine)) {
    list.view.position = camera->object().position();
    list.view.rotation = camera->object().rotation();
    list.view.fieldOfView = camera->fieldOfView;
    list.view.nearPlane = camera->nearClipPlane;
    list.view.farPlane = camera->farClipPlane;
  }
  // With shadows off, bodies also stays empty and the shadow pass below does nothing.
  PhysicsScene* physics = options.shadows ? engine.FindService<PhysicsScene>() : nullptr;
  std::vector<const SceneObject*> staticMembers;
  std::vector<DrawShape> staticShapes, scratch;
  std::vector<std::pair<SceneObject*, PhysicsBody*>> bodies;
  bool looked = false;
  for (SceneObject* o : engine.AllObjects()) {
    if (o->destroyed() || !o->IsLive()) continue;
    if (Terrain* t = o->GetComponent<Terrain>(); t && Usable(*t) && t->columns() > 0) list.terrains.push_back(t);
    if (const SceneLook* l = looked ? nullptr : o->GetComponent<SceneLook>(); l && Usable(*l)) {
      list.look = l->look;
      looked = true;
    }
    for (WaypointCircuit* circuit : o->GetComponents<WaypointCircuit>()) {
      if (!Usable(*circuit)) continue;
      try {
        if (circuit->route().hasRoute()) list.circuits.push_back(circuit);
      } catch (const MissingReference&) {
        // A circuit whose waypoints are gone has no road to show.
      }
    }
    PhysicsBody* body = o->GetComponent<PhysicsBody>();
    scratch.clear();
    // Glass goes directly into the translucent list, even on objects that never move, because its
    // order depends on the eye.
    ObjectShapes(*o, body != nullptr, scratch, list.translucent);
    if (!scratch.empty()) {
      // The order matters: parts of a body are settled by the first test and never get a placement
      // entry.
      if (UnderBody(*o) || HasMoved(*o)) {
        list.moving.insert(list.moving.end(), scratch.begin(), scratch.end());
      } else {
        staticMembers.push_back(o);
        staticShapes.insert(staticShapes.end(), scratch.begin(), scratch.end());
      }
    }
    WheelShapes(*o, list.moving);
    if (body && Usable(*body) && options.shadows) bodies.push_back({o, body});
  }
  // Waits for the end of the walk, since a body can come before the terrain it stands on.
  for (auto [o, body] : bodies) AddShadow(*o, *body, list.terrains, physics, list.shadows);

  // Rebuilt only when the members differ from last time.
  bool same = staticMembers.size() == batch_.members_.size() && staticShapes.size() == batch_.shapes_.size();
  // Compares position by position, so the same objects in another order also cause a rebuild.
  for (std::size_t i = 0; same && i < staticMembers.size(); ++i) {
    const StaticBatch::Member& m = batch_.members_[i];
    same = m.raw == staticMembers[i] && m.object.get() == staticMembers[i];
  }
  if (!same) {
    batch_.members_.clear();
    for (const SceneObject* o : staticMembers) batch_.members_.push_back({Ref<SceneObject>(const_cast<SceneObject*>(o)), o});
    batch_.shapes_ = std::move(staticShapes);
    ++batch_.version_;
    // Entries of dead objects are swept only on a rebuild; until then the check in HasMoved guards
    // against a reused address.
    std::erase_if(placements_, [](const auto& entry) { return entry.second.object.get() != entry.first; });
  }

  const Vector3 eye = list.view.position;
  // Blending needs the far shapes drawn first. Distance is taken to the centres, and the stable
  // sort keeps equally distant shapes in gathering order, so they do not swap between frames.
  std::stable_sort(list.translucent.begin(), list.translucent.end(), [eye](const DrawShape& a, const DrawShape& b) {
    return (a.place.position - eye).sqrMagnitude() > (b.place.position - eye).sqrMagnitude();
  });
  feed_.Update(engine, list.time, skids_, smoke_);
  return list;
}

}  // namespace tr
