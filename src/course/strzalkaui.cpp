/*
 * Creation centres a rectangle of the picture's size on pivot; each repaint projects the target to
 * the screen, turns the GUI matrix about pivot by the resulting angle and draws.
 */
#include "course/strzalkaui.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"

namespace tr {

namespace {

// Puts the kept drawing matrix back however the drawing in between ends.
class KeepMatrix {
 public:
  explicit KeepMatrix(ImmediateGui& gui) : gui_(gui), kept_(gui.matrix()) {}
  ~KeepMatrix() { gui_.SetMatrix(kept_); }
  // A copy would put the matrix back a second time, at the end of its own scope.
  KeepMatrix(const KeepMatrix&) = delete;
  KeepMatrix& operator=(const KeepMatrix&) = delete;

 private:
  ImmediateGui& gui_;
  GuiMatrix kept_;
};

}  // namespace

void Strzalkaui::OnCreate() {
  const Vector2 size = ImmediateGuiOf(engine()).PictureSize(tex);
  rect = GuiRect{pivot.x - size.x * 0.5f, pivot.y - size.y * 0.5f, size.x, size.y};
}

void Strzalkaui::OnImmediateGui() {
  ImmediateGui& gui = ImmediateGuiOf(engine());
  if (gui.currentEvent() != GuiEvent::Repaint) return;
  Camera* main = Camera::Main(engine());
  if (!main) throw MissingReference("no main camera");
  const Vector3 s = main->WorldToScreenPoint(target->position());
  const float screenHeight = static_cast<float>(Screen::Of(engine()).height());
  // Screen points count y upwards and GUI pixels downwards, hence the flip: on a screen 1080 high,
  // y 880 becomes 200.
  const Vector2 d = Vector2(s.x, screenHeight - s.y) - pivot;
  // The factor turns radians into degrees. A target straight below pivot, d = (0, 100), gives 90.
  const float angle = std::atan2(d.y, d.x) * 57.29578f;
  // Must come before the rotation, so that the matrix it keeps is the one without it.
  KeepMatrix keep(gui);
  gui.RotateAroundPivot(angle, pivot);
  gui.DrawPicture(rect, tex);
}

void Strzalkaui::Describe(FieldBinder& b) {
  b.Field("tex", tex);
  b.Field("target", target);
  b.Field("pivot", pivot);
  b.Property("rect", [this] { return nlohmann::json{rect.x, rect.y, rect.width, rect.height}; });
}

}  // namespace tr
