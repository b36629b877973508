/*
 * Turns the cabinet's stick and start button into menu commands once a frame. OnFrame feeds the
 * stick, then takes one of two paths: while `holdPage` is active the frame belongs to HoldToLeave,
 * otherwise a push steps the InterfaceFocus and a start press goes to the focused button.
 * HoldToLeave times its hold from `startDownAt_`, which OnFrame clears while the hold page is not
 * showing, so a hold cannot carry over from one visit to the next.
 */
#include "menus/cabinet_controls.h"

#include <cstdio>
#include <string>

#include "menus/cabinet_input_test.h"
#include "platform/core/engine.h"
#include "platform/input/input_state.h"
#include "platform/input/sdl_input.h"
#include "platform/render/screen.h"
#include "platform/ui/interface_focus.h"
#include "platform/ui/interface_layout.h"

namespace tr {

void CabinetControls::OnFrame() {
  InputState& input = InputOf(engine());
  // Fed ahead of the early returns, so that StickPush gets the axis every frame, on the hold page
  // too.
  const int direction = stick_.Feed(input.GetAxisRaw(kStick));
  const bool pushed = direction != 0;

  if (holdPage && holdPage->activeSelf()) {
    HoldToLeave(input);
    return;
  }
  startDownAt_.reset();
  InterfaceFocus* focus = engine().FindService<InterfaceFocus>();
  const bool startDown = input.GetKeyDown(kStartButton);
  if (!focus || (!pushed && !startDown)) return;

  const Screen screen = Screen::Of(engine());
  const InterfaceLayout layout = InterfaceLayout::Of(engine(), static_cast<float>(screen.width()),
                                                     static_cast<float>(screen.height()), focus->coveredLastFrame());
  if (layout.covered()) return;  // an advert or a list over the game takes its own commands
  // In a window the arrow keys and a pad's stick also steer, and move the focus themselves.
  const SdlInput* window = engine().FindService<SdlInput>();
  if (pushed && !(window && window->SteeredByKeysOrController())) focus->Step(direction, layout);
  // The press is taken from the input only when Apply reports it used; otherwise later components
  // still see it.
  if (startDown && focus->Apply(UiCommand::Press, layout, engine())) input.TakeKeyDown(kStartButton);
}

void CabinetControls::HoldToLeave(InputState& input) {
  const double now = engine().time().unscaledTimeAsDouble();
  // Only a press begun on the page counts: not the one still held that opened it.
  if (input.GetKeyDown(kStartButton)) startDownAt_ = now;
  const bool held = input.GetKey(kStartButton);
  // Without a press begun on this page the hold counts as 0. Down at 10.0 s and let go at 12.5 s
  // gives 2.5, which leaves; let go at 15.0 s gives 5.0, which is stuck and stays.
  const double heldFor = startDownAt_ ? now - *startDownAt_ : 0.0;
  const bool longEnough = heldFor >= kLeaveHoldSeconds;
  const bool stuck = heldFor >= CabinetInputTest::kStuckSeconds;
  if (!held && startDownAt_) {
    startDownAt_.reset();
    if (longEnough && !stuck) {
      if (holdText) holdText->Set("");
      holdLeave->Press();
      holdLeave->Release();
      return;
    }
  }
  if (!holdText) return;
  if (!held || !startDownAt_) {
    holdText->Set("TO LEAVE THE TEST: HOLD START 2 S, THEN LET GO");
  } else if (stuck) {
    holdText->Set("START HELD 5 S: A STUCK BUTTON DOES NOT LEAVE");
  } else if (longEnough) {
    holdText->Set("LET GO OF START TO LEAVE THE TEST");
  } else {
    char text[64];
    std::snprintf(text, sizeof text, "KEEP HOLDING START: %.1f S", kLeaveHoldSeconds - heldFor);
    holdText->Set(text);
  }
}

void CabinetControls::Describe(FieldBinder& b) {
  b.Field("holdPage", holdPage);
  b.Field("holdLeave", holdLeave);
  b.Field("holdText", holdText);
}

}  // namespace tr
