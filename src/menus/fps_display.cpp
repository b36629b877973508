/*
 * Smooths the frame time and draws it with the matching rate. OnFrame updates `deltaTime`,
 * OnImmediateGui passes it through LabelText and draws the line, and `style_` keeps the look last
 * drawn for Describe to report.
 */
#include "menus/fps_display.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/number_format.h"
#include "platform/render/screen.h"
#include "platform/ui/immediate_gui.h"

namespace tr {

std::string FPSDisplay::LabelText(float smoothedDeltaTime) {
  // A frozen clock (time scale 0) averages down to 0: the rate is then shown as infinite.
  const float fps = smoothedDeltaTime != 0.0f ? 1.0f / smoothedDeltaTime : std::numeric_limits<float>::infinity();
  // 0.0167 s gives 16.7 ms and 1 / 0.0167 = 59.9, shown as 60 fps.
  return FormatFixed(smoothedDeltaTime * 1000.0f, 1) + " ms (" + FormatFixed(fps, 0) + " fps)";
}

// Moves a tenth of the way to the newest frame: 0.020 and a frame of 0.030 give 0.021. Starting
// from 0, the first frames read too fast: one of 0.016 shows 1.6 ms.
void FPSDisplay::OnFrame() { deltaTime += (engine().time().deltaTime() - deltaTime) * kSmoothing; }

void FPSDisplay::OnImmediateGui() {
  // The window registers its screen; without one the headless size applies.
  const Screen* registered = engine().FindService<Screen>();
  const Screen screen = registered ? *registered : Screen();
  // A height of 1080 gives 2160 / 100 = 21 pixels.
  const int h = LabelHeight(screen.height());
  style_.upperLeft = true;
  style_.fontSize = h;
  style_.textColor = {0.0f, 0.0f, 0.5f, 1.0f};
  const GuiRect rect{0.0f, 0.0f, static_cast<float>(screen.width()), static_cast<float>(h)};
  ImmediateGuiOf(engine()).StyledLabel(
      rect, LabelText(deltaTime),
      {GuiTextStyle::Align::UpperLeft, static_cast<float>(style_.fontSize), style_.textColor});
}

void FPSDisplay::Describe(FieldBinder& b) {
  b.Field("deltaTime", deltaTime);
  b.Property("labelStyle", [this] {
    const Color& c = style_.textColor;
    return nlohmann::json{{"alignment", style_.upperLeft ? "UpperLeft" : "other"},
                          {"fontSize", style_.fontSize},
                          {"textColor", {c.r, c.g, c.b, c.a}}};
  });
}

}  // namespace tr
