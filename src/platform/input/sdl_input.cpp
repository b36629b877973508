/*
 * Each button-like event becomes a Source, which TargetsOf resolves to bound actions or to a game
 * key name. Press and Release keep held_ (what each source feeds) and holders_ (how many sources
 * feed each target) in step, and pass only the first press and the last release on to InputState.
 * Stick, mouse and accelerometer events are merely stored. Update combines them with the held
 * actions into the "Horizontal" axis and the acceleration, so it has to run after the frame's
 * events.
 */
#include "platform/input/sdl_input.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tr {
namespace {

constexpr float kAxisRange = 32767.0f;
// A trigger acts as a button past half way; it lets go a little lower so it does not chatter.
constexpr float kTriggerPress = 0.5f;
constexpr float kTriggerRelease = 0.4f;

// A Sint16 goes down to -32768, which divides to slightly less than -1; the clamp keeps the range
// symmetric.
float AxisValue(Sint16 value) { return std::clamp(static_cast<float>(value) / kAxisRange, -1.0f, 1.0f); }

// Unity-style mouse button numbers: 0 left, 1 right, 2 middle.
int MouseButtonNumber(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // SDL counts from 1 with the middle button before the right one, hence the explicit cases;
    // further buttons only shift down, so SDL's 4 becomes 3.
    default: return sdlButton - 1;
  }
}

bool Owned(std::string_view gameKey) {
  const auto actions = InputActions();
  return std::any_of(actions.begin(), actions.end(), [&](const InputActionInfo& a) { return a.gameKey == gameKey; });
}

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

template <class T>
void Erase(std::vector<T>& list, const T& value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

float ShapeStick(float raw, const StickShape& shape) {
  const float magnitude = std::abs(raw);
  if (magnitude <= shape.deadZone) return 0.0f;
  // The travel left beyond the dead zone is stretched to start at 0, so the value does not jump at
  // the edge. With a dead zone of 0.2 and a sensitivity of 1.5, a raw -0.6 gives (0.6 - 0.2) / 0.8
  // = 0.5, then 0.75, and copysign makes it -0.75. A dead zone of 1 never reaches this division
  // for a raw value in range.
  const float travel = (std::min(magnitude, 1.0f) - shape.deadZone) / (1.0f - shape.deadZone);
  const float value = std::copysign(travel * shape.sensitivity, raw);
  return std::clamp(shape.invert ? -value : value, -1.0f, 1.0f);
}

SdlInput::SdlInput(InputBindings bindings, InputDevices* devices) : bindings_(std::move(bindings)), devices_(devices) {}

void SdlInput::ProcessEvent(const SDL_Event& e, InputState& input) {
  using Kind = Source::Kind;
  switch (e.type) {
    case SDL_KEYDOWN:
      // Press ignores a source that is already held, but NotePress does not, so auto-repeat has to
      // be filtered out here.
      if (!e.key.repeat) {
        input.NotePress(std::string("key:") + SDL_GetKeyName(e.key.keysym.sym));
        Press({Kind::Key, -1, e.key.keysym.sym}, input);
      }
      break;
    case SDL_KEYUP: Release({Kind::Key, -1, e.key.keysym.sym}, input); break;
    case SDL_MOUSEBUTTONDOWN: Press({Kind::Mouse, -1, MouseButtonNumber(e.button.button)}, input); break;
    case SDL_MOUSEBUTTONUP: Release({Kind::Mouse, -1, MouseButtonNumber(e.button.button)}, input); break;
    case SDL_MOUSEMOTION: {
      mouseX_ = e.motion.x;
      // SimulatedTilt needs the window's width to scale the mouse position, and no resize event
      // may have come yet to supply it.
      if (SDL_Window* window = SDL_GetWindowFromID(e.motion.windowID))
        SDL_GetWindowSize(window, &windowWidth_, nullptr);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        windowWidth_ = e.window.data1;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Releases go to the window that has the focus; nothing held may stay stuck down.
        ReleaseAll(input);
      }
      break;

    // In the two added events "which" is a device index, good only for opening the device; in the
    // removed events and all the input events it is the instance id.
    case SDL_CONTROLLERDEVICEADDED:
      if (devices_) {
        if (auto id = devices_->OpenController(e.cdevice.which)) NoteController(*id);
      }
      TellControllers(input);
      break;
    case SDL_JOYDEVICEADDED:
      if (devices_) {
        if (auto id = devices_->OpenJoystick(e.jdevice.which)) NoteJoystick(*id);
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      DeviceGone(e.cdevice.which, input);
      TellControllers(input);
      break;
    // A controller's removal is reported as a joystick's too; the second DeviceGone finds nothing
    // left to drop.
    case SDL_JOYDEVICEREMOVED: DeviceGone(e.jdevice.which, input); break;

    case SDL_CONTROLLERBUTTONDOWN:
      // Input from a controller that was never opened here, as when devices_ is null, is enough to
      // make it known.
      NoteController(e.cbutton.which);
      if (const char* button = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
        input.NotePress(std::string("pad:") + button);
      Press({Kind::ControllerButton, e.cbutton.which, e.cbutton.button}, input);
      break;
    case SDL_CONTROLLERBUTTONUP:
      NoteController(e.cbutton.which);
      Release({Kind::ControllerButton, e.cbutton.which, e.cbutton.button}, input);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      NoteController(e.caxis.which);
      const float value = AxisValue(e.caxis.value);
      // Kept without dead zone or sensitivity: Horizontal shapes it on every read, so new bindings
      // apply to a stick that has not moved since.
      controllerAxes_[e.caxis.which][e.caxis.axis] = value;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        TriggerMoved(e.caxis.which, e.caxis.axis, value, input);
      }
      break;
    }
    case SDL_CONTROLLERSENSORUPDATE:
      if (e.csensor.sensor == SDL_SENSOR_ACCEL) {
        NoteController(e.csensor.which);
        controllerAccel_[e.csensor.which] = {e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]};
      }
      break;

    // A game controller's buttons also arrive as raw joystick buttons; only the controller's count.
    case SDL_JOYBUTTONDOWN:
      if (IsController(e.jbutton.which)) break;
      NoteJoystick(e.jbutton.which);
      Press({Kind::JoystickButton, e.jbutton.which, e.jbutton.button}, input);
      break;
    case SDL_JOYBUTTONUP:
      if (IsController(e.jbutton.which)) break;
      Release({Kind::JoystickButton, e.jbutton.which, e.jbutton.button}, input);
      break;
    case SDL_JOYAXISMOTION:
      if (IsController(e.jaxis.which)) break;
      NoteJoystick(e.jaxis.which);
      joystickAxes_[e.jaxis.which][e.jaxis.axis] = AxisValue(e.jaxis.value);
      break;

    // The only sensor the engine opens is the device's accelerometer.
    case SDL_SENSORUPDATE: deviceAccel_ = Vector3{e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]}; break;
    default: break;
  }
}

bool SdlInput::FeedKey(std::string_view name, bool down, InputState& input) {
  const std::optional<SDL_Keycode> key = KeyFromName(name);
  if (!key) return false;
  const auto actions = InputActions();
  const bool bound = std::any_of(actions.begin(), actions.end(), [&](const InputActionInfo& a) {
    return Contains(ForAction(bindings_.keys, a.action), *key);
  });
  // An unbound key is refused before Press, so unlike one from a real keyboard event it does not
  // reach the game under its own name.
  if (!bound) return false;
  if (down)
    Press({Source::Kind::Key, -1, *key}, input);
  else
    Release({Source::Kind::Key, -1, *key}, input);
  return true;
}

std::vector<SdlInput::Target> SdlInput::TargetsOf(const Source& source) const {
  std::vector<Target> targets;
  for (const InputActionInfo& a : InputActions()) {
    bool bound = false;
    switch (source.kind) {
      case Source::Kind::Key: bound = Contains(ForAction(bindings_.keys, a.action), source.code); break;
      case Source::Kind::ControllerButton:
      case Source::Kind::ControllerTrigger:
        bound = Contains(ForAction(bindings_.controller, a.action),
                         ControllerInput{source.kind == Source::Kind::ControllerTrigger, source.code});
        break;
      case Source::Kind::JoystickButton:
        bound = Contains(ForAction(bindings_.cabinetButtons, a.action), source.code);
        break;
      // Mouse buttons have no bindings and go on to the naming below.
      case Source::Kind::Mouse: break;
    }
    if (bound) targets.emplace_back(a.action);
  }
  if (!targets.empty()) return targets;

  std::string name;
  switch (source.kind) {
    case Source::Kind::Key: name = GameKeyName(source.code); break;
    case Source::Kind::Mouse: name = "mouse " + std::to_string(source.code); break;
    case Source::Kind::JoystickButton: name = "joystick button " + std::to_string(source.code); break;
    case Source::Kind::ControllerButton:
    case Source::Kind::ControllerTrigger: break;  // a controller speaks only through its bindings
  }
  // An owned name is dropped. As a string target it would be counted apart from the action that
  // feeds the same game key, and letting go of one would release the key while the other is still
  // held. A source left without targets still counts as "any key".
  if (!name.empty() && !Owned(name)) targets.emplace_back(std::move(name));
  return targets;
}

void SdlInput::Press(const Source& source, InputState& input) {
  if (held_.contains(source)) return;
  input.NoteAnyKeyDown();
  std::vector<Target> targets = TargetsOf(source);
  for (const Target& t : targets) {
    // With two keys bound to one action, the first press takes the count from 0 to 1 and presses
    // the game key; the second makes it 2 and changes nothing.
    if (++holders_[t] > 1) continue;
    if (const auto* action = std::get_if<InputAction>(&t)) pressed_[static_cast<std::size_t>(*action)] = true;
    if (const auto* name = std::get_if<std::string>(&t)) {
      input.PressKey(*name);
    } else if (const std::string_view key = Info(std::get<InputAction>(t)).gameKey; !key.empty()) {
      input.PressKey(key);
    }
  }
  // The targets are stored so that Release undoes exactly what this press did. A source with no
  // targets is stored as well, or each further press event from it would count as a new "any key".
  held_.emplace(source, std::move(targets));
}

void SdlInput::Release(const Source& source, InputState& input) {
  auto it = held_.find(source);
  // A button let go by ReleaseAll, after a loss of focus or new bindings, may still send its own
  // release later; it is ignored here.
  if (it == held_.end()) return;
  for (const Target& t : it->second) {
    auto count = holders_.find(t);
    // While another source still feeds the target, the count stays above 0 and the game key stays
    // down. At 0 the entry must be erased, because Held tests for its presence and not for its
    // count.
    if (count == holders_.end() || --count->second > 0) continue;
    holders_.erase(count);
    if (const auto* name = std::get_if<std::string>(&t)) {
      input.ReleaseKey(*name);
    } else if (const std::string_view key = Info(std::get<InputAction>(t)).gameKey; !key.empty()) {
      input.ReleaseKey(key);
    }
  }
  held_.erase(it);
}

void SdlInput::ReleaseDevice(SDL_JoystickID device, InputState& input) {
  // Release erases from held_, which would invalidate the iterator of a loop over it, so the
  // sources are copied out first.
  std::vector<Source> gone;
  for (const auto& [source, targets] : held_) {
    if (source.device == device && source.kind != Source::Kind::Key && source.kind != Source::Kind::Mouse) {
      gone.push_back(source);
    }
  }
  for (const Source& s : gone) Release(s, input);
}

// The source handed to Release is a reference into held_ itself, so Release must not use it after
// erasing the entry. The loop ends because Release erases every source it finds.
void SdlInput::ReleaseAll(InputState& input) {
  while (!held_.empty()) Release(held_.begin()->first, input);
}

bool SdlInput::Held(InputAction action) const { return holders_.contains(Target{action}); }

bool SdlInput::TakePressed(InputAction action) {
  return std::exchange(pressed_[static_cast<std::size_t>(action)], false);
}

void SdlInput::NoteController(SDL_JoystickID id) {
  if (IsController(id)) return;
  // The order matters: Horizontal reads the stick of the first controller only, so a later one
  // steers once those before it are gone.
  controllers_.push_back(id);
  // Seen first through its raw joystick events: from now on only the controller's count.
  Erase(joysticks_, id);
  joystickAxes_.erase(id);
}

void SdlInput::NoteJoystick(SDL_JoystickID id) {
  if (!IsController(id) && !Contains(joysticks_, id)) joysticks_.push_back(id);
}

bool SdlInput::IsController(SDL_JoystickID id) const { return Contains(controllers_, id); }

void SdlInput::TellControllers(InputState& input) const {
  std::vector<std::string> names;
  for (const SDL_JoystickID id : controllers_) {
    // SDL knows no open controller for an id that was learned from events alone; it gets a general
    // name so that the list keeps one entry per controller.
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(id);
    const char* name = controller ? SDL_GameControllerName(controller) : nullptr;
    names.emplace_back(name ? name : "game controller");
  }
  input.SetControllers(std::move(names));
}

void SdlInput::SetBindings(InputBindings bindings, InputState& input) {
  ReleaseAll(input);  // what is held now was pressed under the old meaning
  bindings_ = std::move(bindings);
}

void SdlInput::DeviceGone(SDL_JoystickID id, InputState& input) {
  // Anything still held on the device is let go first, or its game keys could stay down with no
  // device left to release them.
  ReleaseDevice(id, input);
  Erase(controllers_, id);
  Erase(joysticks_, id);
  controllerAxes_.erase(id);
  joystickAxes_.erase(id);
  controllerAccel_.erase(id);
  if (devices_) devices_->Close(id);
}

void SdlInput::TriggerMoved(SDL_JoystickID id, int axis, float value, InputState& input) {
  const Source source{Source::Kind::ControllerTrigger, id, axis};
  // Between the two limits nothing changes. A pull rising to 0.45 is not yet a press, 0.5 is;
  // falling back to 0.45 keeps it held, and 0.39 lets it go.
  if (value >= kTriggerPress) {
    if (!held_.contains(source)) Press(source, input);
  } else if (value < kTriggerRelease) {
    Release(source, input);
  }
}

float SdlInput::Horizontal() const {
  // One steering key gives a full -1 or 1; both together cancel to 0 and leave the steering to the
  // sticks.
  float best = static_cast<float>(Held(InputAction::SteerRight)) - static_cast<float>(Held(InputAction::SteerLeft));
  const auto consider = [&best](float v) {
    // The largest deflection wins, and a tie stays with the earlier candidate: keys, then
    // controller, then joysticks. A controller at 0.3 and a joystick at -0.6 give -0.6, while a
    // single held key cannot be outdone.
    if (std::abs(v) > std::abs(best)) best = v;
  };
  const auto axisOf = [](const std::map<SDL_JoystickID, std::map<int, float>>& axes, SDL_JoystickID id, int axis) {
    auto device = axes.find(id);
    if (device == axes.end()) return 0.0f;
    auto value = device->second.find(axis);
    return value == device->second.end() ? 0.0f : value->second;
  };
  // A negative axis number switches a stick off. Only the first controller is read, whereas every
  // plain joystick is considered below.
  if (bindings_.controllerStick.axis >= 0 && !controllers_.empty()) {
    consider(ShapeStick(axisOf(controllerAxes_, controllers_.front(), bindings_.controllerStick.axis),
                        bindings_.controllerStick));
  }
  if (bindings_.cabinetStick.axis >= 0) {
    for (SDL_JoystickID id : joysticks_) {
      consider(ShapeStick(axisOf(joystickAxes_, id, bindings_.cabinetStick.axis), bindings_.cabinetStick));
    }
  }
  return std::clamp(best, -1.0f, 1.0f);
}

bool SdlInput::SteeredByKeysOrController() const {
  if (Held(InputAction::SteerLeft) || Held(InputAction::SteerRight)) return true;
  if (bindings_.controllerStick.axis < 0 || controllers_.empty()) return false;
  // Must read the same controller with the same shaping as Horizontal, so that both agree on when
  // this stick is off centre.
  const auto device = controllerAxes_.find(controllers_.front());
  if (device == controllerAxes_.end()) return false;
  const auto value = device->second.find(bindings_.controllerStick.axis);
  return value != device->second.end() && ShapeStick(value->second, bindings_.controllerStick) != 0.0f;
}

std::optional<Vector3> SdlInput::Accelerometer(TiltSource which) const {
  // Empty until the first sensor event arrives. Any other value of "which" searches the
  // controllers in order and takes the first that has sent a reading.
  if (which == TiltSource::Sensor) return deviceAccel_;
  for (SDL_JoystickID id : controllers_) {
    if (auto it = controllerAccel_.find(id); it != controllerAccel_.end()) return it->second;
  }
  return std::nullopt;
}

float SdlInput::SimulatedTilt(float dt, bool fromMouse) {
  const TiltSettings& t = bindings_.tilt;
  const float keys = static_cast<float>(Held(InputAction::TiltRight)) - static_cast<float>(Held(InputAction::TiltLeft));
  float target = keys * t.reach;
  // The mouse counts only while the tilt keys are idle or cancel out, and once both a position and
  // a width are known. In a window 800 wide, x = 600 gives 2 * 600 / 800 - 1 = 0.5, so half the
  // reach to the right.
  if (fromMouse && keys == 0.0f && mouseX_ && windowWidth_ > 0) {
    target = std::clamp(2.0f * static_cast<float>(*mouseX_) / static_cast<float>(windowWidth_) - 1.0f, -1.0f, 1.0f) *
             t.reach;
  }
  // The tilt moves toward the target by at most speed times dt and lands on it once it is within
  // one step, so it does not swing past. At speed 2 and dt 0.1 the step is 0.2: from 0 toward 1 it
  // goes to 0.2, and from 0.9 straight to 1. A negative dt counts as 0.
  const float step = t.speed * std::max(dt, 0.0f);
  simulatedTilt_ = std::abs(target - simulatedTilt_) <= step
                       ? target
                       : simulatedTilt_ + std::copysign(step, target - simulatedTilt_);
  return simulatedTilt_;
}

void SdlInput::Update(float dt, InputState& input) {
  const float horizontal = Horizontal();
  input.SetAxis("Horizontal", horizontal);

  TiltSource source = bindings_.tilt.source;
  // Auto is decided anew each frame by which readings have arrived, so the tilt can start on keys
  // and move to an accelerometer with its first event.
  if (source == TiltSource::Auto) {
    source = deviceAccel_                            ? TiltSource::Sensor
             : Accelerometer(TiltSource::Controller) ? TiltSource::Controller
                                                     : TiltSource::Keys;
  }
  std::optional<Vector3> a;
  float lean = 0.0f;  // the simulated device's sideways tilt, when no accelerometer is read
  switch (source) {
    case TiltSource::Sensor:
    case TiltSource::Controller:
      if (auto reading = Accelerometer(source)) {
        // SDL reports m/s² with gravity pointing up; the game reads g with gravity pointing down.
        a = *reading * (-1.0f / SDL_STANDARD_GRAVITY);
        // An upright device's y of 9.80665 has become -1 by now. Only the sideways part is scaled,
        // so the vector's length need not stay 1.
        a->x *= bindings_.tilt.sensorScale;
      } else {
        // An accelerometer that has sent nothing yet is reported as Off, and the vector is built
        // below from the steering alone.
        source = TiltSource::Off;
      }
      break;
    case TiltSource::Keys:
    case TiltSource::Mouse: lean = SimulatedTilt(dt, source == TiltSource::Mouse); break;
    case TiltSource::Auto:
    case TiltSource::Off: source = TiltSource::Off; break;
  }
  if (!a) {
    // Tilt steering (the first-run default) smooths toward the tilt after the axis: a device
    // without an accelerometer also leans with the steering keys and stick, or it would pull
    // them back to straight ahead. Gravity as a device held upright and turned sideways by
    // that much would feel it.
    const float x = std::clamp(lean + horizontal, -1.0f, 1.0f);
    // The y part completes a vector of length 1: x = 0.6 gives y = -0.8, and a full lean of 1
    // gives y = 0.
    a = Vector3{x, -std::sqrt(std::max(0.0f, 1.0f - x * x)), 0.0f};
  }
  tiltInUse_ = source;
  input.SetAcceleration(*a);
}

}  // namespace tr
