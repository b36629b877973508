/*
 * Watches the vehicle on each frame and either rights it on the spot or starts a respawn that
 * waits 4 s and moves it to odnosnik. OnFrame starts respawns from the joystick button and from
 * two slow-speed frame counters; Resetuj starts them from the reset button. They share m_showing,
 * which marks a pending respawn, holds back new ones and drives the notice. Righting on the spot
 * uses its own timer and ignores that flag.
 */
#include "vehicle/car_self_righting.h"

#include <cstdint>

#include "platform/core/engine.h"
#include "platform/input/input_state.h"
#include "platform/store/preference_store.h"
#include "state/pref_keys.h"
#include "state/stored_counts.h"
#include "vehicle/car_controller.h"

namespace tr {

void CarSelfRighting::OnCreate() {
  // Three resets a pack, held to the int range like the count itself.
  iloscresetu = SaturatingAdd(0, 3 * std::int64_t{engine().prefs().GetInt(keys::ExtraReset, 0)});
  amage->SetActive(false);
  m_Rigidbody = Ref<PhysicsBody>(object().GetComponent<PhysicsBody>());
  player = Ref<SceneObject>(engine().FindWithTag("Player"));
  blokadaright = false;
}

void CarSelfRighting::OnFrame() {
  // The button is hidden here once the resets run out; Resetuj itself does not test the count.
  if (iloscresetu <= 0 && ResetButton) ResetButton->SetActive(false);

  CarController* car = player->GetComponent<CarController>();
  if (!car) throw MissingReference("the player has no CarController");
  const float s = car->m_CurrentSpedo;

  const float now = engine().time().time();
  if (object().up().y > 0 || m_Rigidbody->velocity().magnitude() > m_VelocityThreshold) m_LastOkTime = now;
  // This runs before the ride gate below, so righting works even while kaaacmera is inactive. With
  // the last good frame at 10 s and a wait of 3, it happens on the first frame past 13 s.
  if (now > m_LastOkTime + m_WaitTime) RightCar();

  if (!kaaacmera->activeSelf()) return;

  if (InputOf(engine()).GetKeyDown("joystick button 3") && !m_showing) StartSequence(waitFunction());

  if (arrow->activeSelf() && s < 19 && !m_showing) {
    odliczanka2 += 1;
    // Counts frames, not time: the respawn starts on the 121st, about 2 s at 60 frames per second.
    if (odliczanka2 > 120) {
      StartSequence(waitFunction2());
      odliczanka2 = 0;
    }
  } else {
    odliczanka2 = 0;
  }

  if (s >= 7 || m_showing) {
    odliczanka = 0;
  } else {
    odliczanka += 1;
    // Starts on the 251st slow frame. If waitFunction declines because the body moves at 3 m/s or
    // more, the count stays up and the next slow frame tries again; once m_showing is set, the
    // count is cleared.
    if (odliczanka > 250) StartSequence(waitFunction());
  }
}

void CarSelfRighting::OnImmediateGui() { amage->SetActive(m_showing); }

// Lifts the vehicle 1 m to make room for the turn, then rebuilds the rotation from its forward
// direction, which keeps the heading and drops the roll.
void CarSelfRighting::RightCar() {
  object().SetPosition(object().position() + Vector3::up());
  object().SetRotation(Quaternion::LookRotation(object().forward()));
}

void CarSelfRighting::RightCarPos() {
  object().SetPosition(odnosnik->position());
  object().SetRotation(odnosnik->rotation());
}

// The latch lets one press through until ResetujUp or the end of a respawn opens it. It closes
// even when the gate or a pending respawn blocks the press.
void CarSelfRighting::Resetuj() {
  if (blokadaright) return;
  if (kaaacmera->activeSelf() && !m_showing) {
    iloscresetu -= 1;
    StartSequence(waitFunction3());
  }
  blokadaright = true;
}

// Flips m_showing rather than setting it, so it must start while the flag is false; otherwise the
// notice would vanish during the wait.
TimedSequence CarSelfRighting::Respawn() {
  m_showing = !m_showing;
  co_await WaitSeconds(4);
  RightCarPos();
  m_showing = !m_showing;
  blokadaright = false;
}

// Speed is tested once, at the start; after the 4 s the vehicle is moved even if it has driven off
// meanwhile.
TimedSequence CarSelfRighting::waitFunction() {
  if (m_Rigidbody->velocity().magnitude() < 3) {
    m_showing = !m_showing;
    co_await WaitSeconds(4);
    RightCarPos();
    m_showing = !m_showing;
    blokadaright = false;
  }
}

// Needs no speed test of its own, as OnFrame has already required a read-out below 19.
TimedSequence CarSelfRighting::waitFunction2() { return Respawn(); }

TimedSequence CarSelfRighting::waitFunction3() {
  if (szybkosc < 19) {
    m_showing = !m_showing;
    co_await WaitSeconds(4);
    RightCarPos();
    m_showing = !m_showing;
    blokadaright = false;
  }
}

void CarSelfRighting::Describe(FieldBinder& b) {
  b.Field("m_WaitTime", m_WaitTime);
  b.Field("m_VelocityThreshold", m_VelocityThreshold);
  b.Field("m_LastOkTime", m_LastOkTime);
  b.Field("m_Rigidbody", m_Rigidbody);
  // The string keeps the spelling used in scene files, so it must stay as it is even if the member
  // is renamed.
  b.Field("odnośnik", odnosnik);
  b.Field("amage", amage);
  b.Field("arrow", arrow);
  b.Field("ResetButton", ResetButton);
  b.Field("iloscresetu", iloscresetu);
  b.Field("player", player);
  b.Field("szybkosc", szybkosc);
  b.Field("odliczanka", odliczanka);
  b.Field("odliczanka2", odliczanka2);
  b.Field("m_showing", m_showing);
  b.Field("kaaacmera", kaaacmera);
  b.Field("blokadaright", blokadaright);
  b.Operation("Resetuj", [this] { Resetuj(); });
  b.Operation("ResetujUp", [this] { ResetujUp(); });
}

}  // namespace tr
