#pragma once
// An energy can: a trigger volume with a can model. The first entry that gets through
// the whole pick-up adds one boost charge to the stored "LiczbaBoostow", shows the
// boost button and the new count, and marks the can taken (`blokada`); any later entry
// does nothing. Any collider leaving the volume hides the model.

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_text.h"

namespace tr {

class EnergyCanPicker : public ComponentOf<EnergyCanPicker> {
 public:
  static constexpr std::string_view kTypeName = "EnergyCanPicker";

  Ref<SceneObject> Puszka;       // the can model
  Ref<SceneObject> BoostButton;  // found by the tag "Boost" at creation
  Ref<SceneObject> BoostText;    // found by the tag "BoostText" at pick-up
  Ref<UiText> IloscPuszek;       // the count read-out of BoostText
  int LiczbaBoostow = 0;         // the stored count after this pick-up
  bool blokada = false;          // set last, once the can is taken

  Ref<AudioSource> audioO;  // the can's own source; its clip is the pick-up sound

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnTriggerEnter(Component& other) override;
  void OnTriggerLeave(Component& other) override;
  // Before the rider's controls, which may hide the boost button: a hidden object cannot
  // be found by its tag.
  int creationOrder() const override { return -10; }
};

}  // namespace tr
