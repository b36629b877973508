/*
 * Turns button presses into flags on the vehicle: throttle and arrows go to `_CarController`, the
 * brake to `_CarUserControl`. OnCreate sets up the screen and starts Przydzielacz, which fills
 * those two references a second later. Until then held_ is the only record of what is pressed, so
 * each handler writes it before touching the vehicle. Boost needs `player`, which the same lookup
 * sets.
 */
#include "vehicle/oblusga_gazu.h"

#include "platform/core/engine.h"
#include "platform/store/preference_store.h"
#include "state/pref_keys.h"
#include "state/stored_counts.h"

namespace tr {

// A missing key reads as type 0, the tilt layout. A value other than 0 or 1 matches neither block
// and leaves the arrows and brakes as they were.
void OblusgaGazu::OnCreate() {
  StartSequence("Przydzielacz", Przydzielacz());
  TypSterowania = engine().prefs().GetInt(keys::TypSterowania, 0);
  if (TypSterowania == 0) {
    StrzalkaLewa->SetActive(false);
    StrzalkaPrawa->SetActive(false);
    Hamulec2->SetActive(false);
    Hamulec1->SetActive(true);
  }
  if (TypSterowania == 1) {
    StrzalkaLewa->SetActive(true);
    StrzalkaPrawa->SetActive(true);
    Hamulec2->SetActive(true);
    Hamulec1->SetActive(false);
  }
  LiczbaBoostow = engine().prefs().GetInt(keys::LiczbaBoostow, 0);
  BoostButton->SetActive(LiczbaBoostow > 0);
  BoostText = Ref<SceneObject>(engine().FindWithTag("BoostText"));
  // The boost label is optional here: without a tagged object the count is still read and the
  // button still set.
  if (BoostText) {
    IloscPuszek = Ref<UiText>(BoostText->GetComponent<UiText>());
    IloscPuszek->Set(std::to_string(LiczbaBoostow));
  }
}

void OblusgaGazu::Gaz() {
  held_.throttle = true;
  _CarController->Gazwcisniety = true;
}

void OblusgaGazu::Koniecaz() {
  held_.throttle = false;
  _CarController->Gazwcisniety = false;
}

void OblusgaGazu::Hamulec() {
  held_.brake = true;
  _CarUserControl->Hamulecwcisniety = true;
}

void OblusgaGazu::KoniecHamulec() {
  held_.brake = false;
  _CarUserControl->Hamulecwcisniety = false;
}

void OblusgaGazu::Lewo() {
  held_.left = true;
  _CarController->Lewo = true;
}

void OblusgaGazu::KoniecLewo() {
  held_.left = false;
  _CarController->Lewo = false;
}

void OblusgaGazu::Prawo() {
  held_.right = true;
  _CarController->Prawo = true;
}

void OblusgaGazu::KoniecPrawo() {
  held_.right = false;
  _CarController->Prawo = false;
}

// Only controls still down are passed on. A throttle pressed at 0.3 s and held sets Gazwcisniety
// at 1 s; one released at 0.6 s has cleared held_.throttle and sets nothing.
TimedSequence OblusgaGazu::Przydzielacz() {
  co_await WaitSeconds(1);
  player = Ref<SceneObject>(engine().FindWithTag("Player"));
  _CarController = Ref<CarController>(player->GetComponent<CarController>());
  _CarUserControl = Ref<CarUserControl>(player->GetComponent<CarUserControl>());
  if (held_.throttle) _CarController->Gazwcisniety = true;
  if (held_.left) _CarController->Lewo = true;
  if (held_.right) _CarController->Prawo = true;
  if (held_.brake) _CarUserControl->Hamulecwcisniety = true;
}

void OblusgaGazu::Boost() {
  // The boost belongs to these controls, not to the vehicle.
  CarController* car = player->GetComponent<CarController>();
  if (!car) throw MissingReference("the player has no CarController");
  StartSequence(car->Boost());
  PreferenceStore& prefs = engine().prefs();
  // The stored count is changed first and its result drives the field, the label and the button,
  // so they agree. Using the last boost gives 0 and hides the button.
  const int n = AddToStoredCount(prefs, keys::LiczbaBoostow, -1);
  LiczbaBoostow = n;
  BoostText = Ref<SceneObject>(engine().FindWithTag("BoostText"));
  IloscPuszek = Ref<UiText>(BoostText->GetComponent<UiText>());
  IloscPuszek->Set(std::to_string(n));
  if (n <= 0) BoostButton->SetActive(false);
}

// No method here assigns the arrow, brake and BoostButton objects, so they have to be filled from
// outside under these names. held_ is not bound.
void OblusgaGazu::Describe(FieldBinder& b) {
  b.Field("player", player);
  b.Field("_CarController", _CarController);
  b.Field("_CarUserControl", _CarUserControl);
  b.Field("TypSterowania", TypSterowania);
  b.Field("StrzalkaLewa", StrzalkaLewa);
  b.Field("StrzalkaPrawa", StrzalkaPrawa);
  b.Field("Hamulec1", Hamulec1);
  b.Field("Hamulec2", Hamulec2);
  b.Field("BoostButton", BoostButton);
  b.Field("LiczbaBoostow", LiczbaBoostow);
  b.Field("BoostText", BoostText);
  b.Field("IloscPuszek", IloscPuszek);
  b.Operation("Gaz", [this] { Gaz(); });
  b.Operation("Koniecaz", [this] { Koniecaz(); });
  b.Operation("Hamulec", [this] { Hamulec(); });
  b.Operation("KoniecHamulec", [this] { KoniecHamulec(); });
  b.Operation("Lewo", [this] { Lewo(); });
  b.Operation("KoniecLewo", [this] { KoniecLewo(); });
  b.Operation("Prawo", [this] { Prawo(); });
  b.Operation("KoniecPrawo", [this] { KoniecPrawo(); });
  b.Operation("Boost", [this] { Boost(); });
}

}  // namespace tr
