#pragma once
// The cabinet's own controls on its screens that wait for a press (the service menu, a
// course's result panels): the stick moves the menu focus, one button a push, and the
// start button presses the focused button. During a ride nothing is focusable, so the
// start button stays the respawn there.
//
// A page where every press is itself a test (the input test) takes neither: there the
// start button held for 2 s and then let go (before the input test calls it stuck)
// presses `holdLeave`, and `holdText` says so.
//
// A start press that a button took is not seen by the components after this one in the
// frame: a scene puts this object first, so that pressing Ride again is not a respawn too.

#include <optional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/stick_push.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace tr {

class InputState;

class CabinetControls : public ComponentOf<CabinetControls> {
 public:
  static constexpr std::string_view kTypeName = "CabinetControls";
  static constexpr std::string_view kStartButton = "joystick button 3";
  static constexpr std::string_view kStick = "Horizontal";
  static constexpr double kLeaveHoldSeconds = 2.0;  // real time

  Ref<SceneObject> holdPage;  // optional: the page whose presses are all tests
  Ref<UiButton> holdLeave;    // the way off that page
  Ref<UiText> holdText;       // optional: how to leave it, and how far the hold has come

  void Describe(FieldBinder& b) override;
  void OnFrame() override;

 private:
  void HoldToLeave(InputState& input);
  StickPush stick_;  // as a pad's stick in the menus
  std::optional<double> startDownAt_;  // when start went down on the hold page
};

}  // namespace tr
