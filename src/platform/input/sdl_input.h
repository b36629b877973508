#pragma once
// Turns SDL's events into what the game reads from InputState: named keys and joystick
// buttons held and gone down, "any key", the "Horizontal" axis and the device tilt.
//
// Each frame: ProcessEvent for every event SDL has, then Update once, then the engine's
// frame (whose end clears "went down"). The mapping itself calls nothing in SDL but its
// name tables, so tests feed it hand-made events without SDL_Init; opening hardware is
// left to InputDevices.
//
// A physical key or button may feed several game inputs and several may feed one: a game
// key is held while any of its sources is held and goes down only when the first one does.
// A key or button bound to nothing reaches the game under its own name ("escape",
// "mouse 0", "joystick button 5") unless a binding owns that name ("l", "joystick button 0").

#include <SDL.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input_bindings.h"
#include "platform/input/input_devices.h"
#include "platform/input/input_state.h"

namespace tr {

class SdlInput {
 public:
  // `devices` (not owned, may be null) opens what is plugged in; without it, devices are
  // known from their events alone.
  explicit SdlInput(InputBindings bindings, InputDevices* devices = nullptr);

  void ProcessEvent(const SDL_Event& event, InputState& input);
  // A key of the keyboard bindings pressed or released by its name ("Left", "w"), exactly as
  // the keyboard would: for scenario scripts and the key-only autopilot. False, and nothing
  // happens, when the name is no key or the key is bound to nothing.
  bool FeedKey(std::string_view name, bool down, InputState& input);
  // Once a frame, after the events: sets "Horizontal" and the acceleration.
  void Update(float dt, InputState& input);

  const InputBindings& bindings() const { return bindings_; }
  // New bindings from now on (the options screen's); everything held is let go first.
  void SetBindings(InputBindings bindings, InputState& input);
  // Whether any source of the action is held, and whether one went down since the last
  // TakePressed of that action (so a tap between two frames is not lost).
  bool Held(InputAction action) const;
  bool TakePressed(InputAction action);

  // Whether the steering keys, the d-pad or the controller's stick (past its dead zone) are
  // what moves "Horizontal" now, rather than the cabinet's stick: those move a menu's
  // focus by themselves.
  bool SteeredByKeysOrController() const;

  // Where this frame's acceleration came from (Sensor, Controller, Keys, Mouse or Off).
  TiltSource tiltInUse() const { return tiltInUse_; }

 private:
  struct Source {
    enum class Kind { Key, Mouse, ControllerButton, ControllerTrigger, JoystickButton };
    Kind kind = Kind::Key;
    SDL_JoystickID device = -1;  // -1: keyboard and mouse
    int code = 0;
    auto operator<=>(const Source&) const = default;
  };
  // A source feeds actions, or (when bound to none) a game key under its own name.
  using Target = std::variant<InputAction, std::string>;

  std::vector<Target> TargetsOf(const Source& source) const;
  void Press(const Source& source, InputState& input);
  void Release(const Source& source, InputState& input);
  void ReleaseDevice(SDL_JoystickID device, InputState& input);
  void ReleaseAll(InputState& input);

  void NoteController(SDL_JoystickID id);
  void NoteJoystick(SDL_JoystickID id);
  void DeviceGone(SDL_JoystickID id, InputState& input);
  bool IsController(SDL_JoystickID id) const;
  void TellControllers(InputState& input) const;
  void TriggerMoved(SDL_JoystickID id, int axis, float value, InputState& input);

  float Horizontal() const;
  std::optional<Vector3> Accelerometer(TiltSource which) const;
  float SimulatedTilt(float dt, bool fromMouse);

  InputBindings bindings_;
  InputDevices* devices_;

  std::map<Source, std::vector<Target>> held_;
  std::map<Target, int> holders_;  // how many held sources feed each target
  std::array<bool, kInputActionCount> pressed_{};  // went down since the last TakePressed

  std::vector<SDL_JoystickID> controllers_;                                       // in the order they were plugged in
  std::vector<SDL_JoystickID> joysticks_;                                         // plain joysticks (the cabinet's)
  std::map<SDL_JoystickID, std::map<int, float>> controllerAxes_, joystickAxes_;  // -1..1
  std::map<SDL_JoystickID, Vector3> controllerAccel_;                             // SDL's m/s²
  std::optional<Vector3> deviceAccel_;

  int windowWidth_ = 0;
  std::optional<int> mouseX_;
  float simulatedTilt_ = 0.0f;
  TiltSource tiltInUse_ = TiltSource::Off;
};

// A stick's value after the dead zone (the rest of the travel rescaled to 0..1),
// sensitivity and inversion, clamped to -1..1. `raw` is -1..1.
float ShapeStick(float raw, const StickShape& shape);

}  // namespace tr
