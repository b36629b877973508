#pragma once
// The keyboard of a headless run: scenario scripts and the key-only autopilot press and
// release the bound keys by SDL's name, as settings.ini spells them ("Left", "Up", "W";
// lower-case names stay the game's own keys), and the desktop mapping turns them into
// the steering axis, the tilt, the game's keys and the course's on-screen throttle and
// pause, exactly as a keyboard in a window would. Until a steering or tilt key has gone
// down this way, the axis and the tilt stay the script's own ("axis", "tilt").

#include <filesystem>
#include <string>
#include <string_view>

#include <SDL.h>

#include "app/on_screen_actions.h"
#include "platform/core/log.h"
#include "platform/input/sdl_input.h"

namespace tr {

class Engine;

class ScriptedKeyboard {
 public:
  explicit ScriptedKeyboard(InputBindings bindings) : mapping_(std::move(bindings)) {}

  // False, and nothing happens, when the name is not SDL's spelling of a key bound in the
  // settings.
  bool Feed(std::string_view name, bool down, Engine& engine);
  // A keyboard or pad event as a window would have it: it reaches the menu focus too.
  void Event(const SDL_Event& event, Engine& engine);
  // Once a frame, after the script's commands and before the engine's frame.
  void BeforeFrame(float dt, Engine& engine, InterfaceFocus& focus);
  // The bindings as they stand, the keys held among them: what the window's input is.
  SdlInput& mapping() { return mapping_; }
  // The first key bound to the action, by SDL's name ("" when there is none).
  std::string KeyFor(InputAction action) const;

 private:
  SdlInput mapping_;
  OnScreenActions onScreen_;
  bool steers_ = false;
};

// The keyboard bindings of settings.ini in the data folder (its problems in the keyboard
// section go to `log`), or the defaults when there is no such file; nothing is written.
InputBindings LoadKeyboardBindings(const std::filesystem::path& dataFolder, Log& log);

}  // namespace tr
