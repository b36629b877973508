#pragma once
// Keeps the course's respawn point on the road just behind the rider, and brings back
// a vehicle that has left the world.
//
// Sits on the object that the vehicles' self-righting uses as its respawn point. Every
// frame it follows the rider's place along the route (the nearest route point, searched
// near last frame's place so that a route passing close to itself keeps its order); the
// point stands `behind` metres back along the route from the place, `lift` above the road
// surface, facing the way the route runs. The point is stood there every half second, and
// at once when a respawn begins, from the place of the last frame before it. While a respawn is pending it stays where it was when
// the respawn began, and the vehicle it puts here starts from rest: a reset at speed
// or a fall must not carry the old speed onto the road, off it again.
//
// A vehicle that is off the land (or on its rim, within `edgeMargin` of the edge), more
// than `farFromRoute` from its place on the route, under the ground or falling fast is
// out of the world: it gets the vehicle's own respawn (the notice, then the move here).

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/terrain.h"
#include "platform/route/waypoint_circuit.h"
#include "vehicle/car_self_righting.h"

namespace tr {

class RespawnPointKeeper : public ComponentOf<RespawnPointKeeper> {
 public:
  static constexpr std::string_view kTypeName = "RespawnPointKeeper";

  Ref<WaypointCircuit> circuit;  // the course route
  Ref<Terrain> ground;           // optional: the land, for "off the land" and "under the ground"
  float behind = 8.0f;           // metres along the route behind the rider's place; typical 8
  float lift = 1.0f;             // metres above the road surface; typical 1
  float followReach = 40.0f;     // metres along the route the place may move in a frame
  float farFromRoute = 110.0f;   // metres from the place, seen from above, that count as lost
  float belowGround = 3.0f;      // metres under the land's surface that count as lost
  float edgeMargin = 0.0f;       // metres inside the land's edge that count as off it (its rim)
  float fallSpeed = 25.0f;       // m/s downward that count as lost (a 30 m free fall)

  float place = -1.0f;      // the rider's distance along the route; below 0 until found
  bool pending = false;     // a respawn onto this point is under way
  bool returning = false;   // an out-of-world return is pending
  int returns = 0;          // out-of-world returns begun in this ride
  Ref<SceneObject> vehicle;  // the live vehicle (tagged "Player"), found when first needed

  // Whether a vehicle at `position` moving at `velocity` has left the world.
  bool OutOfWorld(Vector3 position, Vector3 velocity);

  void Describe(FieldBinder& b) override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  CarSelfRighting* Righting();
  void Settle(const CarSelfRighting& righting);
  // Follows the rider's place along the route (every frame: the search is near the last one).
  void Follow(Vector3 rider);
  // Stands the point behind the last followed place, on the road surface.
  void Stand();

  float standPlace_ = -1.0f;  // the place the point is to stand behind
  bool standDue_ = false;     // the place moved since the point last stood
  int standIn_ = 0;           // frames to the next standing while riding
};

}  // namespace tr
