/*
 * Each GUI call goes through a table pairing labels with cameras, lays out one button per entry
 * and, on a press, switches to the paired camera.
 */
#include "course/switch_view.h"

#include "platform/core/engine.h"
#include "platform/render/screen.h"
#include "platform/ui/immediate_gui.h"

namespace tr {

void SwitchView::DisableCam() {
  mainCam->SetEnabled(false);
  subCam01->SetEnabled(false);
  subCam02->SetEnabled(false);
}

void SwitchView::OnImmediateGui() {
  ImmediateGui& gui = ImmediateGuiOf(engine());
  const Screen screen = Screen::Of(engine());
  const float w = static_cast<float>(screen.width());
  const float h = static_cast<float>(screen.height());
  const struct {
    const char* label;
    Ref<Camera>& camera;
  } buttons[] = {{"Camera01", mainCam}, {"Camera02", subCam01}, {"Camera03", subCam02}};
  float k = 0;
  for (const auto& button : buttons) {
    // With pos.x 0.1 on a screen 1000 wide, the third button (k = 2) starts at 100 + 400 = 500.
    const GuiRect rect{pos.x * w + kButtonSpacing * k, pos.y * h, size.x * w, size.y * h};
    if (gui.Button(rect, button.label)) {
      // Has to come first: the chosen camera is one of the three, so the reverse order would leave
      // none of them enabled.
      DisableCam();
      button.camera->SetEnabled(true);
    }
    k += 1;
  }
}

void SwitchView::Describe(FieldBinder& b) {
  b.Field("mainCam", mainCam);
  b.Field("subCam01", subCam01);
  b.Field("subCam02", subCam02);
  b.Field("pos", pos);
  b.Field("size", size);
  b.Operation("DisableCam", [this] { DisableCam(); });
}

}  // namespace tr
