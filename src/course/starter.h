#pragma once
// The start of a course: activates the vehicle variant chosen in the main menu (stored
// "NumerPojazdu") and hides the other, then shows the start prompt once the ride camera
// is on, until the vehicle first goes faster than 5 units per second.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_body.h"

namespace tr {

class Starter : public ComponentOf<Starter> {
 public:
  static constexpr std::string_view kTypeName = "Starter";
  static constexpr float kMovingOffSpeed = 5.0f;  // units per second, strictly above

  Ref<SceneObject> Pojazd1;      // vehicle for choice 0
  Ref<SceneObject> Pojazd2;      // vehicle for choice 1 and above
  int NumerPojazdu = 0;          // the stored choice, read at creation
  Ref<SceneObject> Pojazd;       // the active vehicle, found by the tag "Player" at creation
  Ref<PhysicsBody> m_Rigidbody;  // its body
  Ref<SceneObject> kamerka;      // ride camera; the prompt waits for it to be active
  Ref<SceneObject> starterek;    // start prompt
  Ref<SceneObject> starterek1;   // second prompt: mirrors gogo while moving
  Ref<SceneObject> gogo;         // hurry-up sign

  float wlacznik = 0;  // 0 until the vehicle first exceeds 5, then 2

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnFrame() override;
  // After the vehicles' bodies, before their game components: the variant left out is
  // off before its own creation steps could run (the vehicle counts a ride when created).
  int creationOrder() const override { return -50; }
};

}  // namespace tr
