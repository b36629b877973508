#pragma once
// An on-screen selector between three cameras: three immediate-mode buttons
// "Camera01", "Camera02" and "Camera03" in a row; pressing one leaves only its camera
// enabled. Button k sits at pos * screen size + (200 k, 0) pixels, with size * screen
// size; the 200-pixel spacing does not scale with the screen.

#include "platform/core/component.h"
#include "platform/render/camera.h"

namespace tr {

class SwitchView : public ComponentOf<SwitchView> {
 public:
  static constexpr std::string_view kTypeName = "SwitchView";
  static constexpr float kButtonSpacing = 200.0f;  // pixels between the buttons' left edges

  Ref<Camera> mainCam;   // "Camera01"
  Ref<Camera> subCam01;  // "Camera02"
  Ref<Camera> subCam02;  // "Camera03"
  Vector2 pos;           // top left of the first button, fractions of screen width and height
  Vector2 size;          // each button's size, fractions of screen width and height

  // Disables mainCam, subCam01 and subCam02, in that order.
  void DisableCam();

  void Describe(FieldBinder& b) override;
  void OnImmediateGui() override;
};

}  // namespace tr
