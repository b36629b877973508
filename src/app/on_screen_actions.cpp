#include "app/on_screen_actions.h"

#include "platform/core/engine.h"
#include "platform/input/input_state.h"

namespace tr {

namespace {

constexpr std::string_view kThrottle = "OblusgaGazu.Gaz";
constexpr std::string_view kPause = "Timer.PauseGame";
constexpr std::string_view kContinue = "Timer.ContinueGame";
constexpr std::string_view kStartKey = "joystick button 3";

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
    if (throttle) {
      throttle_ = Ref<UiButton>(FindLiveButton(engine, kThrottle));
      if (throttle_) engine.Guard([&] { throttle_->Press(); });
    } else if (throttle_) {
      engine.Guard([&] { throttle_->Release(); });
      throttle_ = {};
    }
  }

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
      InputOf(engine).PressKey(kStartKey);
      startHeld_ = true;
    }
  }
  if (startHeld_ && !input.Held(InputAction::Pause)) {
    InputOf(engine).ReleaseKey(kStartKey);
    startHeld_ = false;
  }
}

}  // namespace tr
