/*
 * Creation settles which vehicle is active and caches its body; each frame then reads that body's
 * speed to drive the two prompts. wlacznik is the latch: while it is below 1 the start prompt may
 * be switched on, and the first frame above the threshold sets it to 2.
 */
#include "course/starter.h"

#include "platform/core/engine.h"
#include "platform/store/preference_store.h"
#include "state/pref_keys.h"

namespace tr {

void Starter::OnCreate() {
  NumerPojazdu = engine().prefs().GetInt(keys::NumerPojazdu, 0);
  if (NumerPojazdu == 0) {
    Pojazd1->SetActive(true);
    Pojazd2->SetActive(false);
  }
  if (NumerPojazdu >= 1) {
    Pojazd1->SetActive(false);
    Pojazd2->SetActive(true);
  }
  starterek->SetActive(false);
  starterek1->SetActive(false);
  gogo->SetActive(false);
  // Only now, so that the lookup finds the variant just switched on.
  Pojazd = Ref<SceneObject>(engine().FindWithTag("Player"));
  m_Rigidbody = Ref<PhysicsBody>(Pojazd->GetComponent<PhysicsBody>());
}

void Starter::OnFrame() {
  // On the frame that first exceeds the threshold, the block below hides the prompt again within
  // the same call.
  if (kamerka->activeSelf() && wlacznik < 1) starterek->SetActive(true);
  const float v = m_Rigidbody->velocity().magnitude();
  if (v > kMovingOffSpeed) {
    starterek->SetActive(false);
    wlacznik = 2;
    // Follows gogo only on frames above the threshold; at or below it, starterek1 keeps its last
    // state.
    starterek1->SetActive(gogo->activeSelf());
  }
}

void Starter::Describe(FieldBinder& b) {
  b.Field("Pojazd1", Pojazd1);
  b.Field("Pojazd2", Pojazd2);
  b.Field("NumerPojazdu", NumerPojazdu);
  b.Field("Pojazd", Pojazd);
  b.Field("m_Rigidbody", m_Rigidbody);
  b.Field("kamerka", kamerka);
  b.Field("starterek", starterek);
  b.Field("starterek1", starterek1);
  b.Field("gogo", gogo);
  b.Field("wlacznik", wlacznik);
}

}  // namespace tr
