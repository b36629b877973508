/*
 * Turns the first completed entry into one stored boost charge and refreshes the boost display;
 * leaving the volume hides the can, separately from the pick-up itself.
 */
#include "course/energy_can_picker.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/store/preference_store.h"
#include "state/pref_keys.h"
#include "state/stored_counts.h"

namespace tr {

void EnergyCanPicker::OnCreate() {
  BoostButton = Ref<SceneObject>(engine().FindWithTag("Boost"));
  audioO = Ref<AudioSource>(object().GetComponent<AudioSource>());
}

void EnergyCanPicker::OnTriggerEnter(Component& /*other*/) {
  if (blokada) return;
  audioO->Play();
  PreferenceStore& prefs = engine().prefs();
  // Adds to the stored total and keeps the result for the read-out: with 2 stored, it becomes 3
  // and the text shows "3".
  LiczbaBoostow = AddToStoredCount(prefs, keys::LiczbaBoostow, 1);
  // Shown before the tag search below, since a hidden object cannot be found by its tag.
  BoostButton->SetActive(true);
  BoostText = Ref<SceneObject>(engine().FindWithTag("BoostText"));
  IloscPuszek = Ref<UiText>(BoostText->GetComponent<UiText>());
  IloscPuszek->Set(std::to_string(LiczbaBoostow));
  blokada = true;
}

void EnergyCanPicker::OnTriggerLeave(Component& /*other*/) { Puszka->SetActive(false); }

void EnergyCanPicker::Describe(FieldBinder& b) {
  b.Field("Puszka", Puszka);
  b.Field("BoostButton", BoostButton);
  b.Field("BoostText", BoostText);
  b.Field("IloscPuszek", IloscPuszek);
  b.Field("LiczbaBoostow", LiczbaBoostow);
  b.Field("blokada", blokada);
  b.Field("audioO", audioO);
}

}  // namespace tr
