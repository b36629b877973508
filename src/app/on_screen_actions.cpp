#include "app/on_screen_actions.h"

#include "platform/core/engine.h"

namespace tr {

namespace {

constexpr std::string_view kThrottle = "OblusgaGazu.Gaz";
constexpr std::string_view kPause = "Timer.PauseGame";
constexpr std::string_view kContinue = "Timer.ContinueGame";
constexpr std::string_view kStartKey = "joystick button 3";
constexpr std::string_view kLeftArrow = "OblusgaGazu.Lewo";
constexpr std::string_view kRightArrow = "OblusgaGazu.Prawo";

// "Object/Component.Operation" as written in the scene names that operation.
bool Runs(const BoundOperation& op, std::string_view operation) {
  const std::string_view text = op.text;
  const auto slash = text.rfind('/');
  return (slash == std::string_view::npos ? text : text.substr(slash + 1)) == operation;
}

}  // namespace

UiButton* FindLiveButton(Engine& engine, std::string_view operation) {
  for (SceneObject* o : engine.AllObjects()) {
    if (!o->IsLive()) continue;
    UiButton* b = o->GetComponent<UiButton>();
    if (!b || !b->interactable || !b->enabled()) continue;
    for (const BoundOperation& op : b->onPress) {
      if (Runs(op, operation)) return b;
    }
  }
  return nullptr;
}

void OnScreenActions::BeforeFrame(SdlInput& input, Engine& engine) {
  const bool throttle = input.Held(InputAction::Throttle);
  if (throttle != throttleHeld_) {
    throttleHeld_ = throttle;
    if (!throttle && throttle_) {
      engine.Guard([&] { throttle_->Release(); });
      throttle_ = {};
    }
  }
  // Held before the course shows its throttle (in the menu, while it loads, across a
  // restart): the button is pressed as soon as there is one, as a finger kept on it would.
  if (throttleHeld_ && !throttle_) {
    throttle_ = Ref<UiButton>(FindLiveButton(engine, kThrottle));
    if (throttle_) engine.Guard([&] { throttle_->Press(); });
  }

  HoldArrow(left_, input.Held(InputAction::SteerLeft), kLeftArrow, engine);
  HoldArrow(right_, input.Held(InputAction::SteerRight), kRightArrow, engine);

  if (input.TakePressed(InputAction::Pause)) {
    UiButton* button = FindLiveButton(engine, kContinue);
    if (!button) button = FindLiveButton(engine, kPause);
    if (button) {
      engine.Guard([&] {
        button->Press();
        button->Release();
      });
    } else if (!startHeld_) {
      // Menus and the cabinet screens have no pause: there it is the start button.
      engine.input().PressKey(kStartKey);
      startHeld_ = true;
    }
  }
  if (startHeld_ && !input.Held(InputAction::Pause)) {
    engine.input().ReleaseKey(kStartKey);
    startHeld_ = false;
  }
}

void OnScreenActions::HoldArrow(Arrow& arrow, bool held, std::string_view operation, Engine& engine) {
  if (held == arrow.held) return;
  arrow.held = held;
  // Looked for once a press: the tilt layout hides the arrows, and a search every frame of
  // a ride would cost more than the steering.
  if (held) {
    arrow.button = Ref<UiButton>(FindLiveButton(engine, operation));
    if (arrow.button) engine.Guard([&] { arrow.button->Press(); });
  } else if (arrow.button) {
    engine.Guard([&] { arrow.button->Release(); });
    arrow.button = {};
  }
}

}  // namespace tr
