/*
 * Chooses the brake value on each physics step and hands it to CarController::Move, alternating
 * two squeals while the lever is held.
 */
#include "vehicle/car_user_control.h"

#include "platform/core/engine.h"
#include "platform/input/input_state.h"

namespace tr {

void CarUserControl::OnCreate() {
  m_Car = Ref<CarController>(object().GetComponent<CarController>());
  audio = Ref<AudioSource>(object().GetComponent<AudioSource>());
}

void CarUserControl::OnPhysicsStep() {
  if (Hamulecwcisniety) {
    // With the gate inactive, a held brake leaves v at its last value.
    if (kaaaamera->activeSelf()) v = -9;
  } else {
    v = 0;
  }
  if (kaaaamera->activeSelf() && InputOf(engine()).GetKey("joystick button 1")) {
    // Replaces the on-screen -9, yet Move clamps both to full brake.
    v = -1;
    if (hasPlayed2 < 1) StartSequence(waitsec5());
    if (hasPlayed2 > 3) StartSequence(waitsec6());
  }
  // The same v serves as accelerator and brake: being zero or negative, it clamps to no
  // acceleration.
  m_Car->Move(0, v, v, 0);
}

TimedSequence CarUserControl::waitsec5() {
  hasPlayed2 = 2;
  co_await WaitSeconds(0.1);
  audio->PlayOneShot(hamulce, 1.6f);
  co_await WaitSeconds(4);
  // The value 4 hands the next squeal to waitsec6, whose closing 0 hands it back; each turn takes
  // 4.1 s.
  hasPlayed2 = 4;
}

TimedSequence CarUserControl::waitsec6() {
  hasPlayed2 = 2;
  co_await WaitSeconds(0.1);
  audio->PlayOneShot(hamulce2, 1.6f);
  co_await WaitSeconds(4);
  hasPlayed2 = 0;
}

void CarUserControl::Describe(FieldBinder& b) {
  b.Field("m_Car", m_Car);
  b.Field("v", v);
  b.Field("Hamulecwcisniety", Hamulecwcisniety);
  b.Field("kaaaamera", kaaaamera);
  b.Field("audio", audio);
  b.Field("hamulce", hamulce);
  b.Field("hamulce2", hamulce2);
  b.Field("hasPlayed2", hasPlayed2);
}

}  // namespace tr
