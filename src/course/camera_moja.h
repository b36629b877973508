#pragma once
// The ride camera. In every physics step it moves toward the anchor tagged "ofsetowka"
// at `sooth` per second (all the way with the usual step) and takes the rider's
// orientation tilted 21 degrees down about the rider's own lateral axis.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_body.h"

namespace tr {

class CameraMoja : public ComponentOf<CameraMoja> {
 public:
  static constexpr std::string_view kTypeName = "CameraMoja";
  static constexpr float kTiltDegrees = 21.0f;

  float smooth = 1.5f;                      // kept for the scene; the motion does not use it
  float m_Distance = 3.0f;                  // kept for the scene; the motion does not use it
  Ref<SceneObject> player;                  // the rider, found by the tag "Player" at creation
  Ref<SceneObject> ofsetowka;               // the anchor, found by its tag at creation
  Vector3 offset;                           // kept for the scene; the motion does not use it
  Vector3 realoffset;                       // unused
  Ref<SceneObject> other;                   // kept for the scene; the motion does not use it
  float m_TargetVelocityLowerLimit = 4.0f;  // kept for the scene; the motion does not use it
  Ref<PhysicsBody> rb;                      // the rider's body, set at creation, not read
  Ref<PhysicsBody> came;                    // the camera's own body if it has one, set at creation, not read
  float sooth = 75.0f;                      // position-following rate, per second
  float sooth1 = 2.0f;                      // kept for the scene; the motion does not use it

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnPhysicsStep() override;
};

}  // namespace tr
