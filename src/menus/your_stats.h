#pragma once
// The statistics panel: lifetime calories and distance, rebuilt from the stored
// settings every frame, so a stored change shows from the next frame on.

#include <string>

#include "platform/core/component.h"
#include "platform/ui/ui_text.h"

namespace tr {

class YourStats : public ComponentOf<YourStats> {
 public:
  static constexpr std::string_view kTypeName = "YourStats";

  float kalorie = 0;
  Ref<UiText> kaloriet;
  std::string kalories;  // the number only
  float przejechaneflofull = 0;
  Ref<UiText> przejechanet;
  std::string przejechanes;  // the number only

  void Describe(FieldBinder& b) override;
  void OnFrame() override;
};

}  // namespace tr
