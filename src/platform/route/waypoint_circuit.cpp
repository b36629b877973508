/*
 * Collects the waypoints' positions into a RouteCircuit and serves lookups from that cached copy,
 * while the waypoint methods read the live list or children.
 */
#include "platform/route/waypoint_circuit.h"

#include <nlohmann/json.hpp>

namespace tr {

void WaypointCircuit::OnCreate() { Cache(); }

void WaypointCircuit::Cache() {
  std::vector<Vector3> positions;
  const std::size_t count = waypointCount();
  positions.reserve(count);
  for (std::size_t i = 0; i < count; ++i) positions.push_back(waypoint(i).position());
  // Comes last, so a waypoint that throws above leaves route_ as it was. OnCreate replaces a route
  // that an earlier route() call had cached.
  route_.emplace(positions, smoothRoute);
}

const RouteCircuit& WaypointCircuit::route() {
  if (!route_) Cache();
  return *route_;
}

std::size_t WaypointCircuit::waypointCount() const {
  return waypoints.empty() ? object().children().size() : waypoints.size();
}

SceneObject& WaypointCircuit::waypoint(std::size_t index) const {
  if (!waypoints.empty()) return waypoints[index].checked();
  const auto& children = object().children();
  if (index >= children.size()) throw MissingReference("route waypoint past the end");
  return *children[index];
}

void WaypointCircuit::Describe(FieldBinder& b) {
  b.Field("waypoints", waypoints);
  b.Field("smoothRoute", smoothRoute);
  b.Field("ribbonWidth", ribbonWidth);
  b.Field("ribbonPlain", ribbonPlain);
  // Reads the cache without building it: 0 until Cache has run.
  b.Property("length", [this] { return nlohmann::json(route_ ? route_->length() : 0.0f); });
  b.Property("waypointCount", [this] { return nlohmann::json(waypointCount()); });
}

}  // namespace tr
