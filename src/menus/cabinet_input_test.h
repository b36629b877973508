#pragma once
// The service menu's input test: every cabinet button lit while held, the stick's value
// on a bar with the start screen's dead zone drawn on it, and a button held for 5 s
// named as stuck (a jammed coin switch or a start button wedged down).

#include <array>
#include <optional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace tr {

class CabinetInputTest : public ComponentOf<CabinetInputTest> {
 public:
  static constexpr std::string_view kTypeName = "CabinetInputTest";
  static constexpr double kStuckSeconds = 5.0;  // real time
  // The start screen's dead zone, where the stick chooses nothing.
  static constexpr double kDeadZone = 0.08;

  struct Button {
    std::string_view label;    // as the operator knows it
    std::string_view gameKey;  // what the game reads
  };
  // The rows of the test, in the order of `lamps` and `states`.
  static constexpr std::array<Button, 5> kButtons{{{"COIN", "joystick button 0"},
                                                  {"BRAKE LEVER", "joystick button 1"},
                                                  {"PEDALS", "joystick button 2"},
                                                  {"START", "joystick button 3"},
                                                  {"SERVICE", "service"}}};

  RefList<UiImage> lamps;   // lit while held
  RefList<UiText> states;   // "HELD", "STUCK" or "-"
  Ref<UiRect> axisMarker;   // moved along the bar
  Ref<UiText> axisText;     // the value and what the start screen makes of it
  Ref<UiText> stuckText;    // which buttons are stuck, or that none is
  float axisHalfWidth = 300;  // reference pixels from the bar's middle to its end

  void Describe(FieldBinder& b) override;
  void OnFrame() override;

 private:
  bool Held(std::size_t row) const;
  std::array<std::optional<double>, kButtons.size()> heldSince_{};
};

}  // namespace tr
