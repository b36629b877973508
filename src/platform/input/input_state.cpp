/*
 * Key edges are worked out against the set of held keys, and EndFrame clears them while held keys,
 * axis values and the acceleration carry over.
 */
#include "platform/input/input_state.h"

#include <memory>

#include "platform/core/engine.h"

namespace tr {

float InputState::GetAxisRaw(std::string_view axis) const {
  auto it = axes_.find(std::string(axis));
  return it == axes_.end() ? 0.0f : it->second;
}

void InputState::PressKey(std::string_view key) {
  std::string k(key);
  // Pressing a key that is already held does nothing, so it goes down once and is listed once
  // until ReleaseKey lets it go.
  if (held_.insert(k).second) {
    down_.insert(k);
    presses_.push_back(k);
  }
}

void InputState::ReleaseKey(std::string_view key) {
  std::string k(key);
  if (held_.erase(k) > 0) up_.insert(k);
}

InputState& InputOf(Engine& engine) {
  if (InputState* state = engine.FindService<InputState>()) return *state;
  auto made = std::make_unique<InputState>();
  InputState& state = *made;
  engine.AdoptInput(std::move(made));
  engine.SetService<InputState>(&state);
  return state;
}

void InputState::EndFrame() {
  down_.clear();
  up_.clear();
  anyDown_ = false;
  presses_.clear();
}

}  // namespace tr
