#pragma once
// What the rider is doing with the controls this frame: named axes (raw), named keys and
// joystick buttons held or gone down this frame, any key, and the device acceleration.
// Fed by the window's event loop or by a scenario script; read by the game.

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/frame_input.h"
#include "platform/core/math.h"

namespace tr {

class Engine;

class InputState : public FrameInput {
 public:
  float GetAxisRaw(std::string_view axis) const;
  bool GetKey(std::string_view key) const { return held_.contains(key); }
  bool GetKeyDown(std::string_view key) const { return down_.contains(key); }
  bool GetKeyUp(std::string_view key) const { return up_.contains(key); }
  bool anyKeyDown() const { return anyDown_ || !down_.empty(); }
  Vector3 acceleration() const { return acceleration_; }
  // Everything that went down this frame, in order: the names pressed, and the window's
  // physical keys ("key:" and SDL's key name) and controller buttons ("pad:" and SDL's
  // button name) whatever they are bound to. For screens that ask for a new binding.
  const std::vector<std::string>& pressesThisFrame() const { return presses_; }
  // The game controllers plugged in, by name, in the order they came.
  const std::vector<std::string>& controllers() const { return controllers_; }

  // Feeding.
  void SetAxis(std::string_view axis, float value) { axes_[std::string(axis)] = value; }
  void PressKey(std::string_view key);
  void ReleaseKey(std::string_view key);
  void SetAcceleration(Vector3 a) { acceleration_ = a; }
  // A key or button went down that maps to no named key: it still counts as "any key".
  void NoteAnyKeyDown() { anyDown_ = true; }
  void NotePress(std::string name) { presses_.push_back(std::move(name)); }
  void SetControllers(std::vector<std::string> names) { controllers_ = std::move(names); }
  // The key's going down this frame was taken by something else (a menu's Return): the
  // game does not see it go down; it is still held.
  void TakeKeyDown(std::string_view key) {
    if (auto it = down_.find(key); it != down_.end()) down_.erase(it);
  }
  // Called by the frame loop after each frame: "went down" lasts one frame.
  void EndFrame() override;

 private:
  std::unordered_map<std::string, float> axes_;
  std::set<std::string, std::less<>> held_, down_, up_;
  Vector3 acceleration_;
  bool anyDown_ = false;
  std::vector<std::string> presses_;
  std::vector<std::string> controllers_;
};

// The controls of an engine's run, made (and kept by the engine) on first use.
InputState& InputOf(Engine& engine);

}  // namespace tr
