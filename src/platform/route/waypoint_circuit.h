#pragma once
// The course route as a scene object: its waypoints are the objects listed in
// `waypoints`, or, when that list is empty, the object's own children in order. The
// route through them is cached when the circuit is created; moving a waypoint later
// changes what the waypoint list reports but not the route.

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/route/route_circuit.h"

namespace tr {

// The course road's drawn width, edge line to edge line, metres.
inline constexpr float kDefaultRibbonWidth = 8.0f;

class WaypointCircuit : public ComponentOf<WaypointCircuit> {
 public:
  static constexpr std::string_view kTypeName = "WaypointCircuit";

  RefList<SceneObject> waypoints;  // in route order; empty: the children of this object
  bool smoothRoute = false;        // Catmull-Rom through the waypoints instead of straight legs
  // How the window draws the ribbon along the route; nothing of the game reads them. A
  // plain ribbon is a gravel path: no edge lines, faint ruts.
  float ribbonWidth = kDefaultRibbonWidth;  // metres across the surface, verges beyond it
  bool ribbonPlain = false;

  // The cached route. Built on first use if the circuit is asked before its creation
  // step has run (for example while its object is still switched off).
  const RouteCircuit& route();
  float length() { return route().length(); }
  Vector3 GetRoutePosition(float distance) { return route().PositionAt(distance); }
  RoutePoint GetRoutePoint(float distance) { return route().PointAt(distance); }

  // The waypoint list as it is now.
  std::size_t waypointCount() const;
  // A missing reference past the end or for a waypoint that is gone.
  SceneObject& waypoint(std::size_t index) const;

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  // Ahead of the game's components, which look the route up in their own creation steps.
  int creationOrder() const override { return -50; }

 private:
  void Cache();

  std::optional<RouteCircuit> route_;
};

}  // namespace tr
