#include "platform/render/gl_draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/wheel_contact.h"
#include "platform/render/camera.h"
#include "platform/route/waypoint_circuit.h"

namespace tr {

namespace {

constexpr Vector3 kGrass{0.30f, 0.52f, 0.20f};
constexpr Vector3 kRock{0.50f, 0.48f, 0.45f};
constexpr Vector3 kWood{0.55f, 0.37f, 0.20f};
constexpr Vector3 kVehicle{0.95f, 0.42f, 0.08f};
constexpr Vector3 kGate{1.00f, 0.85f, 0.20f};
constexpr Vector3 kTyre{0.08f, 0.08f, 0.09f};
constexpr float kGroundExtent = 40.0f;  // a fixed box this wide both ways is ground
constexpr float kRockEdge = 2.0f;       // smaller fixed boxes are rocks, larger ones timber

bool Usable(const Component& c) { return c.enabled() && c.created() && !c.destroyed(); }

DrawItem Item(Vector3 position, Quaternion rotation, Vector3 scale, Vector3 color, float alpha = 1.0f) {
  auto inverse = [](float s) { return std::fabs(s) > 1e-6f ? 1.0f / s : 0.0f; };
  return {ModelMatrix(position, rotation, scale),
          ModelMatrix(Vector3::zero(), rotation, {inverse(scale.x), inverse(scale.y), inverse(scale.z)}), color, alpha};
}

Vector3 StaticColor(Vector3 size) {
  if (size.x >= kGroundExtent && size.z >= kGroundExtent) return kGrass;
  return std::max({size.x, size.y, size.z}) < kRockEdge ? kRock : kWood;
}

void AddBoxes(const SceneObject& o, DrawList& list) {
  const bool body = o.GetComponent<PhysicsBody>() != nullptr;
  const bool gate = o.GetComponentByType("Checkpoint") != nullptr;
  for (BoxCollider* box : o.GetComponents<BoxCollider>()) {
    if (!Usable(*box)) continue;
    const Vector3 size = Vector3::Scale(box->size, o.lossyScale());
    const Vector3 centre = o.TransformPoint(box->center);
    if (box->isTrigger) {
      if (gate) list.glassBoxes.push_back(Item(centre, o.rotation(), size, kGate, 0.35f));
      continue;
    }
    list.boxes.push_back(Item(centre, o.rotation(), size, body ? kVehicle : StaticColor(size)));
  }
}

void AddWheels(const SceneObject& o, DrawList& list) {
  for (WheelContact* wheel : o.GetComponents<WheelContact>()) {
    if (!Usable(*wheel)) continue;
    Vector3 position;
    Quaternion rotation;
    try {
      wheel->GetWorldPose(position, rotation);
    } catch (const MissingReference&) {
      continue;  // a wheel not on a body yet has no pose to show
    }
    const float r = wheel->radius;
    list.wheels.push_back(Item(position, rotation, {r * 0.7f, r, r}, kTyre));
  }
}

void AddRoad(WaypointCircuit& circuit, std::vector<MeshVertex>& out) {
  if (!Usable(circuit) || !circuit.route().hasRoute()) return;
  const float length = circuit.length();
  if (!(length > 0.0f)) return;
  const int samples = std::max(2, static_cast<int>(std::ceil(length / kRoadSampleStep)));
  Vector3 side{1, 0, 0};
  Vector3 prevLeft, prevRight;
  for (int i = 0; i <= samples; ++i) {
    const RoutePoint p = circuit.GetRoutePoint(length * static_cast<float>(i) / static_cast<float>(samples));
    const Vector3 flat{p.direction.x, 0, p.direction.z};
    if (flat.sqrMagnitude() > 1e-8f) side = Vector3{flat.z, 0, -flat.x}.normalized();  // right of the route
    const Vector3 centre = p.position + Vector3{0, kRoadLift, 0};
    const Vector3 left = centre - side * kRoadHalfWidth, right = centre + side * kRoadHalfWidth;
    if (i > 0) {
      const Vector3 up = Vector3::up();
      for (Vector3 v : {prevLeft, prevRight, right, prevLeft, right, left}) out.push_back({v, up});
    }
    prevLeft = left;
    prevRight = right;
  }
}

}  // namespace

DrawList GatherDrawList(Engine& engine) {
  DrawList list;
  if (Camera* camera = Camera::Main(engine)) {
    list.view.position = camera->object().position();
    list.view.rotation = camera->object().rotation();
    list.view.fieldOfView = camera->fieldOfView;
    list.view.nearPlane = camera->nearClipPlane;
    list.view.farPlane = camera->farClipPlane;
  }
  for (SceneObject* o : engine.AllObjects()) {
    if (o->destroyed() || !o->IsLive()) continue;
    AddBoxes(*o, list);
    AddWheels(*o, list);
    for (WaypointCircuit* circuit : o->GetComponents<WaypointCircuit>()) {
      try {
        AddRoad(*circuit, list.road);
      } catch (const MissingReference&) {
        // A circuit whose waypoints are gone has no road to show.
      }
    }
  }
  return list;
}

}  // namespace tr
