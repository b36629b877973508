#pragma once
// The controls a player holds on a keyboard, game controller or cabinet that the game
// only reads through a course's on-screen buttons: the throttle, and pause / continue.
// Once a frame, before the engine's frame, it presses and releases those buttons as the
// bound inputs are held, exactly as a pointer on them would. The steering keys also hold
// the on-screen arrows where the arrow layout shows them, so that arrow steering does not
// pull the keys' steering back toward straight ahead.

#include "platform/core/missing_reference.h"
#include "platform/input/sdl_input.h"
#include "platform/ui/ui_button.h"

namespace tr {

class Engine;

class OnScreenActions {
 public:
  void BeforeFrame(SdlInput& input, Engine& engine);

 private:
  Ref<UiButton> throttle_;  // the button held for the throttle, while it is
  bool throttleHeld_ = false;
  struct Arrow {
    Ref<UiButton> button;  // the arrow held for the key, while it is
    bool held = false;
  };
  Arrow left_, right_;
  void HoldArrow(Arrow& arrow, bool held, std::string_view operation, Engine& engine);
  bool startHeld_ = false;  // pause went to the start button, which is held until pause lets go
};

// The first live, interactable button whose press runs `operation` ("Component.Operation").
UiButton* FindLiveButton(Engine& engine, std::string_view operation);

}  // namespace tr
