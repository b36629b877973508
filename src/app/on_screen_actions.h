#pragma once
// Keys, controller and cabinet buttons that reach the on-screen interface: the throttle
// held on the course's Throttle button, and the menu commands (arrows or d-pad or stick
// to move the focus, Return / Space / A to press, Backspace / B to go back, the pause
// binding for the top layer's cancel button: pause in a ride, continue, close, back).
//
// Once a frame, before the engine's frame, it looks at the interface as InterfaceLayout
// lays it out, the same answer the mouse gets: a key presses only a button on top, never
// one under a modal panel. Where no layer is up and nothing takes pause (the menus'
// main view, the cabinet screens) pause acts as the start button. The steering keys also
// hold the on-screen arrows where the arrow layout shows them, so that arrow steering
// does not pull the keys' steering back toward straight ahead.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/core/missing_reference.h"
#include "platform/input/sdl_input.h"
#include "platform/ui/interface_focus.h"
#include "platform/ui/stick_push.h"
#include "platform/ui/ui_button.h"

namespace tr {

class Engine;

// The menu command an event gives, if any (not the pause binding: that is an action).
class MenuKeys {
 public:
  std::optional<UiCommand> Of(const SDL_Event& event);

 private:
  std::array<StickPush, 2> stick_{};  // the left stick on x and y
};

class OnScreenActions {
 public:
  // Every SDL event of the frame, before SdlInput sees it.
  void Event(const SDL_Event& event);
  void BeforeFrame(SdlInput& input, Engine& engine, InterfaceFocus& focus);

 private:
  MenuKeys menuKeys_;
  std::vector<UiCommand> commands_;  // since the last frame, in order
  Ref<UiButton> throttle_;           // the button held for the throttle, while it is
  bool throttleHeld_ = false;
  struct Arrow {
    Ref<UiButton> button;  // the arrow held for the key, while it is
    bool held = false;
  };
  Arrow left_, right_;
  void HoldArrow(Arrow& arrow, bool held, std::string_view operation, Engine& engine, const InterfaceLayout& layout);
  bool startHeld_ = false;  // pause went to the start button, which is held until pause lets go
};

// What the window writes on the ride buttons' corners: for each action, its first key
// ("W", "Esc", an arrow) or, with `pad`, its first controller input ("RT", "Start").
std::map<std::string, std::string, std::less<>> KeyHints(const InputBindings& bindings, bool pad);

}  // namespace tr
