#pragma once
// The intro camera rig. It shows `intro` for the first second, then eases toward the
// rider (`gracz`) in every physics step, and hands the view from `kaamera2` to `kaamera`
// as soon as either watched trigger object has been switched off. The hand-over does not
// wait for the intro second.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_body.h"

namespace tr {

class Najazdowka : public ComponentOf<Najazdowka> {
 public:
  static constexpr std::string_view kTypeName = "Najazdowka";
  static constexpr double kIntroSeconds = 1.0;

  float smooth = 1.5f;                      // rate of easing toward the rider, per second
  float m_Distance = 3.0f;                  // kept for the scene; nothing uses it
  Ref<SceneObject> gracz;                   // the rider
  Vector3 offset;                           // kept for the scene; nothing uses it
  Vector3 realoffset;                       // unused
  float m_TargetVelocityLowerLimit = 4.0f;  // kept for the scene; nothing uses it
  Ref<PhysicsBody> auto_;                   // "auto": the rig's own body, set at creation, not read
  Ref<PhysicsBody> camerka;                 // the same body, set at creation, not read
  Ref<SceneObject> kaamera;                 // switched off at creation, on at the hand-over
  Ref<SceneObject> kaamera2;                // switched off at the hand-over
  Ref<SceneObject> trigerKamery;            // watched: off means hand over
  Ref<SceneObject> trigerKamery2;           // watched: off means hand over
  Ref<SceneObject> intro;                   // optional; shown during the first second
  float dzialacz = 0;                       // the rig follows while this is above 0

  // The intro: after a second of game time hides `intro` and starts the following.
  TimedSequence waitsec();
  // Nothing; kept for scenes that call it.
  void podazaj(float deltaTime);

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnPhysicsStep() override;
};

}  // namespace tr
