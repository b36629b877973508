#pragma once
// Shallow water a body can ride through: while a rigid body is inside the object's trigger
// volume its speed along the ground is pulled back (a ford is slower going than the
// road), and a splash object, when the scene gives one, follows it at the surface while
// it moves fast enough to throw water.
//
// The splash object's AudioSource, when it has one, is the water's sound: its own clip
// (the wash) loops while the splash shows, louder and a little higher the faster the
// body goes, and stops with it; `splashClip` plays once on it when a body rides in
// faster than splashSpeed. Being an ordinary source, the player's volumes govern both.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/missing_reference.h"

namespace tr {

class PhysicsBody;
class SceneObject;

class WaterVolume : public ComponentOf<WaterVolume> {
 public:
  static constexpr std::string_view kTypeName = "WaterVolume";

  float drag = 0.4f;            // share of the speed along the ground lost per second; 0.4 is a wheel-deep ford
  float surface = 0.0f;         // world height of the water's surface, metres
  float splashSpeed = 2.0f;     // m/s: slower than this throws no water
  Ref<SceneObject> splash;      // optional: shown at a fast body's place on the surface
  ClipRef splashClip;           // optional: played once on the splash's source as a fast body rides in
  float washFullSpeed = 25.0f;  // m/s (90 km/h) at which the wash plays at full volume

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnTriggerEnter(Component& other) override;
  void OnTriggerLeave(Component& other) override;
  void OnPhysicsStep() override;
  void OnFrame() override;

 private:
  void Sound(float speed, float entrySpeed);

  std::vector<Ref<PhysicsBody>> inside_;
  float entrySpeed_ = 0.0f;  // the fastest ride-in since the last frame that throws water; 0 for none
};

}  // namespace tr
