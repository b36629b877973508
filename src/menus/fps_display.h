#pragma once
// A diagnostic line at the top left: the smoothed frame time and the matching frame rate.

#include <string>

#include "platform/core/component.h"
#include "platform/ui/color.h"

namespace tr {

class FPSDisplay : public ComponentOf<FPSDisplay> {
 public:
  static constexpr std::string_view kTypeName = "FPSDisplay";
  static constexpr float kSmoothing = 0.1f;  // weight of the newest frame

  // How the line is drawn. The GUI facility places the text in the rectangle; the style
  // is kept here so the window's renderer and the dumps can read it.
  struct LabelStyle {
    bool upperLeft = true;
    int fontSize = 0;
    Color textColor{0.0f, 0.0f, 0.5f, 1.0f};
  };

  float deltaTime = 0;  // smoothed frame time, seconds

  // "16.7 ms (60 fps)": milliseconds with one decimal, frames per second with none.
  static std::string LabelText(float smoothedDeltaTime);
  // The label's height and font size: 2 % of the screen height, remainder dropped.
  static int LabelHeight(int screenHeight) { return (screenHeight * 2) / 100; }

  const LabelStyle& style() const { return style_; }

  void Describe(FieldBinder& b) override;
  void OnFrame() override;
  void OnImmediateGui() override;

 private:
  LabelStyle style_;
};

}  // namespace tr
