/*
 * Eases the rig toward the rider in physics steps, shows an intro object for a while, and switches
 * between two cameras. The timed sequence started at creation raises the flag that OnPhysicsStep
 * tests before moving anything.
 */
#include "course/najazdowka.h"

#include "platform/core/engine.h"

namespace tr {

void Najazdowka::OnCreate() {
  auto_ = Ref<PhysicsBody>(object().GetComponent<PhysicsBody>());
  camerka = auto_;
  kaamera->SetActive(false);
  StartSequence(waitsec());
  if (intro) intro->SetActive(true);
}

TimedSequence Najazdowka::waitsec() {
  co_await WaitSeconds(kIntroSeconds);
  if (intro) intro->SetActive(false);
  dzialacz = 1;
}

void Najazdowka::podazaj(float /*deltaTime*/) {}

void Najazdowka::OnPhysicsStep() {
  SceneObject& rig = object();
  if (dzialacz > 0) {
    // Moves by a share of the remaining gap: smooth 1.5 with a 0.02 s delta gives 0.03, so 3 % of
    // it. The clamp stops a long step from overshooting the rider.
    const float t = mathf::Clamp01(smooth * engine().time().deltaTime());
    const Vector3 p = rig.position();
    rig.SetPosition(p + (gracz->position() - p) * t);
  }
  if (!trigerKamery->activeSelf() || !trigerKamery2->activeSelf()) {
    kaamera->SetActive(true);
    kaamera2->SetActive(false);
  }
}

void Najazdowka::Describe(FieldBinder& b) {
  b.Field("smooth", smooth);
  b.Field("m_Distance", m_Distance);
  b.Field("gracz", gracz);
  b.Field("offset", offset);
  b.Field("realoffset", realoffset);
  b.Field("m_TargetVelocityLowerLimit", m_TargetVelocityLowerLimit);
  b.Field("auto", auto_);
  b.Field("camerka", camerka);
  b.Field("kaamera", kaamera);
  b.Field("kaamera2", kaamera2);
  b.Field("trigerKamery", trigerKamery);
  b.Field("trigerKamery2", trigerKamery2);
  b.Field("intro", intro);
  b.Field("dzialacz", dzialacz);
}

}  // namespace tr
