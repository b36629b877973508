#pragma once
// Device switches the game asks for: the pointer and the screen saver.

namespace tr {

class Device {
 public:
  virtual ~Device() = default;
  virtual void HidePointer() = 0;
  virtual void KeepScreenAwake(bool on) = 0;
};

// Headless: nothing to hide or keep awake; remembers what was asked.
class HeadlessDevice : public Device {
 public:
  void HidePointer() override { pointerHidden = true; }
  void KeepScreenAwake(bool on) override { screenKeptAwake = on; }
  bool pointerHidden = false;
  bool screenKeptAwake = false;
};

}  // namespace tr
