#pragma once
// What each key, controller input and cabinet button means to the game. Read from the
// settings file (platform/input/input_settings.h); a value type, so tests can build one.

#include <SDL.h>

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

// The things a binding can make happen.
enum class InputAction {
  SteerLeft,    // "Horizontal" toward -1
  SteerRight,   // "Horizontal" toward +1
  TiltLeft,     // simulated device tilt toward -reach
  TiltRight,    // simulated device tilt toward +reach
  Boost,        // key "l"
  ReversePush,  // key "j"
  Coin,         // "joystick button 0": the cabinet's coin acceptor
  BrakeLever,   // "joystick button 1"
  Start,        // "joystick button 3": start, and respawn during a ride
  Service,      // "service": the cabinet operator's service menu
  // The game reads these two only through the course's on-screen buttons; the window
  // presses those for them (a run without such a button ignores them).
  Throttle,  // holds the on-screen throttle
  Pause,     // the on-screen pause, or continue while paused
};
inline constexpr std::size_t kInputActionCount = 12;

// One row per action: its name in the settings file, the game's key it holds down ("" for
// the axis, tilt and on-screen actions), what it is for, and the defaults of each section ("-" when
// the section does not offer the action).
struct InputActionInfo {
  InputAction action;
  std::string_view setting;
  std::string_view gameKey;
  std::string_view comment;
  std::string_view keyboard;
  std::string_view controller;
  std::string_view cabinet;
};
std::span<const InputActionInfo> InputActions();
const InputActionInfo& Info(InputAction action);

// A controller input that acts as a button: a button, or a trigger pulled past half way.
struct ControllerInput {
  bool trigger = false;
  int code = 0;  // SDL_GameControllerButton, or SDL_GameControllerAxis for a trigger
  friend bool operator==(const ControllerInput&, const ControllerInput&) = default;
};

enum class TiltSource { Auto, Sensor, Controller, Keys, Mouse, Off };

// An analogue axis feeding "Horizontal".
// The first controller's steering stick before its dead zone and sensitivity, as an axis
// the options screen previews them on (a script can set it as any axis).
inline constexpr const char* kControllerStickAxis = "Controller stick";

struct StickShape {
  int axis = -1;  // SDL axis number; -1: none
  float deadZone = 0.15f;
  float sensitivity = 1.0f;
  bool invert = false;
};

struct TiltSettings {
  TiltSource source = TiltSource::Auto;
  float reach = 0.6f;        // how far the keys and the mouse tilt
  float speed = 3.0f;        // how fast the simulated tilt moves, per second
  float sensorScale = 1.0f;  // multiplies a real accelerometer's sideways reading
};

struct InputBindings {
  template <class T>
  using PerAction = std::array<std::vector<T>, kInputActionCount>;

  PerAction<SDL_Keycode> keys;
  PerAction<ControllerInput> controller;
  PerAction<int> cabinetButtons;  // SDL joystick button numbers
  StickShape controllerStick{SDL_CONTROLLER_AXIS_LEFTX};
  StickShape cabinetStick{0};
  TiltSettings tilt;

  // The settings file's defaults.
  static InputBindings Defaults();
};

template <class T>
const std::vector<T>& ForAction(const InputBindings::PerAction<T>& table, InputAction action) {
  return table[static_cast<std::size_t>(action)];
}
template <class T>
std::vector<T>& ForAction(InputBindings::PerAction<T>& table, InputAction action) {
  return table[static_cast<std::size_t>(action)];
}

// Names in the settings file. Key names are SDL's ("Left", "A", "Return", "Keypad 4"), in
// any case; controller inputs are SDL's button names plus "lefttrigger"/"righttrigger";
// cabinet buttons are numbers from 0.
std::optional<SDL_Keycode> KeyFromName(std::string_view name);
std::optional<ControllerInput> ControllerInputFromName(std::string_view name);
std::optional<int> ButtonFromNumber(std::string_view text);
// The game's name of a key: SDL's name in lower case ("l", "left", "space", "escape").
std::string GameKeyName(SDL_Keycode key);

// Settings-file checks for one list item (a reason when it is unusable).
std::optional<std::string> CheckKeyName(std::string_view name);
std::optional<std::string> CheckControllerInput(std::string_view name);
std::optional<std::string> CheckButtonNumber(std::string_view text);

TiltSource TiltSourceFromName(std::string_view name);  // the settings file's words; unknown: Auto

}  // namespace tr
