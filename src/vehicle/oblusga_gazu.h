#pragma once
// The on-screen ride controls: lays out the arrows and brake buttons for the stored
// steering type, shows the boosts held, and handles the throttle, brake, arrow and
// boost buttons. The vehicle is looked up one second after creation.

#include "platform/core/component.h"
#include "platform/ui/ui_text.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"

namespace tr {

class OblusgaGazu : public ComponentOf<OblusgaGazu> {
 public:
  static constexpr std::string_view kTypeName = "OblusgaGazu";

  Ref<SceneObject> player;
  Ref<CarController> _CarController;
  Ref<CarUserControl> _CarUserControl;
  int TypSterowania = 0;
  Ref<SceneObject> StrzalkaLewa, StrzalkaPrawa;
  Ref<SceneObject> Hamulec1;  // brake of the tilt layout
  Ref<SceneObject> Hamulec2;  // brake of the arrow layout
  Ref<SceneObject> BoostButton;
  int LiczbaBoostow = 0;
  Ref<SceneObject> BoostText;
  Ref<UiText> IloscPuszek;

  // Each press and release is remembered before it reaches the vehicle: a control held
  // while the vehicle is still being looked up acts from the moment it is found.
  void Gaz();
  void Koniecaz();
  void Hamulec();
  void KoniecHamulec();
  void Lewo();
  void KoniecLewo();
  void Prawo();
  void KoniecPrawo();
  void Boost();
  TimedSequence Przydzielacz();

  void Describe(FieldBinder& b) override;
  void OnCreate() override;

 private:
  struct Held {
    bool throttle = false, brake = false, left = false, right = false;
  };
  Held held_;
};

}  // namespace tr
