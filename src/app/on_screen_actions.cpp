/*
 * Turns menu keys, pad input and held ride actions into presses of on-screen buttons. Event only
 * queues commands; BeforeFrame then compares the held actions with those it remembered, presses or
 * releases buttons, and runs the queue in order, laying the interface out again after a command
 * that took effect. Events must therefore arrive before BeforeFrame to count in that frame.
 * KeyHints stands apart and works from the bindings alone.
 */
#include "app/on_screen_actions.h"


#include "platform/core/engine.h"
#include "platform/input/input_state.h"
#include "platform/render/screen.h"
#include "platform/ui/interface_layout.h"

namespace tr {

namespace {

constexpr std::string_view kThrottle = "OblusgaGazu.Gaz";
constexpr std::string_view kStartKey = "joystick button 3";
constexpr std::string_view kLeftArrow = "OblusgaGazu.Lewo";
constexpr std::string_view kRightArrow = "OblusgaGazu.Prawo";

InterfaceLayout LayoutNow(Engine& engine, const InterfaceFocus& focus) {
  const Screen screen = Screen::Of(engine);
  return InterfaceLayout::Of(engine, static_cast<float>(screen.width()), static_cast<float>(screen.height()),
                             focus.coveredLastFrame());
}

}  // namespace

// Feeding the stick changes stored state, so an event should pass through here once; a second call
// would feed the same axis value again.
std::optional<UiCommand> MenuKeys::Of(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      switch (e.key.keysym.sym) {
        case SDLK_UP: return UiCommand::Up;
        case SDLK_DOWN: return UiCommand::Down;
        case SDLK_LEFT: return UiCommand::Left;
        case SDLK_RIGHT: return UiCommand::Right;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        // Auto-repeat of a held key moves the focus along but does not press or go back again.
        case SDLK_SPACE: return e.key.repeat ? std::nullopt : std::optional(UiCommand::Press);
        case SDLK_BACKSPACE: return e.key.repeat ? std::nullopt : std::optional(UiCommand::Back);
        default: return std::nullopt;
      }
    case SDL_CONTROLLERBUTTONDOWN:
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return UiCommand::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return UiCommand::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return UiCommand::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return UiCommand::Right;
        case SDL_CONTROLLER_BUTTON_A: return UiCommand::Press;
        case SDL_CONTROLLER_BUTTON_B: return UiCommand::Back;
        default: return std::nullopt;
      }
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return std::nullopt;
      const bool x = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
      // Scales the raw axis to about -1 to 1: 32767 gives 1.0, and -32768 falls a hair below -1.
      const float v = static_cast<float>(e.caxis.value) / 32767.0f;
      const int now = stick_[x ? 0 : 1].Feed(v);
      if (now == 0) return std::nullopt;
      if (x) return now > 0 ? UiCommand::Right : UiCommand::Left;
      // SDL's vertical stick axis grows downward, so a positive value is Down.
      return now > 0 ? UiCommand::Down : UiCommand::Up;
    }
    default: return std::nullopt;
  }
}

// An action with no binding, or whose input has no name, gets no entry at all, so a lookup must
// allow for a missing key. A first key of SDLK_UP gives the arrow from the table, while SDLK_w
// falls through to SDL's own name, W.
std::map<std::string, std::string, std::less<>> KeyHints(const InputBindings& bindings, bool pad) {
  static const std::map<SDL_Keycode, std::string> kKeyShort = {
      {SDLK_UP, "\u2191"},      {SDLK_DOWN, "\u2193"}, {SDLK_LEFT, "\u2190"},
      {SDLK_RIGHT, "\u2192"},   {SDLK_ESCAPE, "Esc"},  {SDLK_RETURN, "Enter"},
      {SDLK_KP_ENTER, "Enter"}, {SDLK_SPACE, "Space"}, {SDLK_BACKSPACE, "Bksp"}};
  static const std::map<int, std::string> kPadShort = {{SDL_CONTROLLER_BUTTON_A, "A"},
                                                       {SDL_CONTROLLER_BUTTON_B, "B"},
                                                       {SDL_CONTROLLER_BUTTON_X, "X"},
                                                       {SDL_CONTROLLER_BUTTON_Y, "Y"},
                                                       {SDL_CONTROLLER_BUTTON_BACK, "Back"},
                                                       {SDL_CONTROLLER_BUTTON_START, "Start"},
                                                       {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "LB"},
                                                       {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "RB"},
                                                       {SDL_CONTROLLER_BUTTON_DPAD_UP, "D\u2191"},
                                                       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "D\u2193"},
                                                       {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "D\u2190"},
                                                       {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "D\u2192"}};
  std::map<std::string, std::string, std::less<>> hints;
  for (const InputActionInfo& a : InputActions()) {
    std::string text;
    if (pad) {
      const std::vector<ControllerInput>& inputs = ForAction(bindings.controller, a.action);
      if (!inputs.empty()) {
        const ControllerInput in = inputs.front();
        // The trigger flag has to be tested before the table, because axis and button codes
        // overlap: 4 is both the left trigger's axis and the Back button.
        if (in.trigger) {
          text = in.code == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? "LT" : "RT";
        } else if (auto it = kPadShort.find(in.code); it != kPadShort.end()) {
          text = it->second;
        } else if (const char* name =
                       SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(in.code))) {
          text = name;
        }
      }
    } else {
      const std::vector<SDL_Keycode>& keys = ForAction(bindings.keys, a.action);
      if (!keys.empty()) {
        auto it = kKeyShort.find(keys.front());
        text = it != kKeyShort.end() ? it->second : std::string(SDL_GetKeyName(keys.front()));
      }
    }
    if (!text.empty()) hints.emplace(std::string(a.setting), text);
  }
  return hints;
}

void OnScreenActions::Event(const SDL_Event& event) {
  if (const std::optional<UiCommand> c = menuKeys_.Of(event)) commands_.push_back(*c);
}

void OnScreenActions::BeforeFrame(SdlInput& input, Engine& engine, InterfaceFocus& focus) {
  // Comes before LayoutNow, which reads the focus's record of the last frame.
  focus.NextFrame();
  // Joins the queue after the commands from events, so pause is handled last in its frame.
  if (input.TakePressed(InputAction::Pause)) commands_.push_back(UiCommand::Pause);
  const bool throttle = input.Held(InputAction::Throttle);
  const bool left = input.Held(InputAction::SteerLeft);
  const bool right = input.Held(InputAction::SteerRight);
  // A throttle held before the course shows its button (in the menu, while it loads,
  // across a restart) keeps looking for one, as a finger kept on the spot would.
  const bool throttleWaiting = throttleHeld_ && !throttle_;
  // Most work is skipped when no held state changed, no command waits and no throttle is looking
  // for its button, which spares a layout.
  if (throttle == throttleHeld_ && !throttleWaiting && left == left_.held && right == right_.held && commands_.empty()) {
    // Letting go of pause changes none of the states compared above, so the start key must also be
    // released on this path.
    if (startHeld_ && !input.Held(InputAction::Pause)) {
      InputOf(engine).ReleaseKey(kStartKey);
      startHeld_ = false;
    }
    return;  // nothing to lay out for
  }

  std::optional<InterfaceLayout> layout = LayoutNow(engine, focus);
  if (throttle != throttleHeld_) {
    throttleHeld_ = throttle;
    // Release goes to the button that was pressed, even if the layout would now offer a different
    // one or none.
    if (!throttle && throttle_) {
      engine.Guard([&] { throttle_->Release(); });
      throttle_ = {};
    }
  }
  // Runs on the press itself and on each waiting frame after it. Once throttle_ is set the button
  // is not pressed again until the key has been let go.
  if (throttleHeld_ && !throttle_) {
    throttle_ = Ref<UiButton>(layout->ReachableRunning(kThrottle));
    if (throttle_) engine.Guard([&] { throttle_->Press(); });
  }

  HoldArrow(left_, left, kLeftArrow, engine, *layout);
  HoldArrow(right_, right, kRightArrow, engine, *layout);

  std::vector<UiCommand> commands = std::move(commands_);
  // A moved-from vector has no promised contents, so it is emptied explicitly before new commands
  // are queued.
  commands_.clear();
  for (UiCommand c : commands) {
    // Asked for each command, not once before the loop, because a command that took effect
    // replaces the layout.
    if (layout->covered()) {
      focus.GiveScreenCommand(c);  // the covering screen's, not the buttons under it
      continue;
    }
    if (focus.Apply(c, *layout, engine)) {
      // Return is also the start key (respawn in a ride): pressing Continue with it must
      // not also bring the vehicle back to the trail.
      if (c == UiCommand::Press) InputOf(engine).TakeKeyDown(kStartKey);
      layout = LayoutNow(engine, focus);  // the press may have opened or closed a layer
    } else if (c == UiCommand::Pause && !layout->modalUp() && !startHeld_) {
      // Menus and the cabinet screens have no pause: there it is the start button.
      InputOf(engine).PressKey(kStartKey);
      startHeld_ = true;
    }
  }
  // The same release as on the early path, for frames that went on to lay out. If pause is already
  // up again, the start key pressed in the loop is let go at once.
  if (startHeld_ && !input.Held(InputAction::Pause)) {
    InputOf(engine).ReleaseKey(kStartKey);
    startHeld_ = false;
  }
}

void OnScreenActions::HoldArrow(Arrow& arrow, bool held, std::string_view operation, Engine& engine,
                                const InterfaceLayout& layout) {
  // Acts only when the key changes state, so a steady hold or rest costs nothing here.
  if (held == arrow.held) return;
  arrow.held = held;
  // Looked for once a press: the tilt layout hides the arrows, and a search every frame of
  // a ride would cost more than the steering.
  if (held) {
    // If no arrow is reachable, the button stays empty and the later release has nothing to do.
    // Unlike the throttle, an arrow that appears during the hold is not picked up.
    arrow.button = Ref<UiButton>(layout.ReachableRunning(operation));
    if (arrow.button) engine.Guard([&] { arrow.button->Press(); });
  } else if (arrow.button) {
    engine.Guard([&] { arrow.button->Release(); });
    arrow.button = {};
  }
}

}  // namespace tr
