/*
 * Plays the part of an on-screen interface without drawing: each call of a pass is recorded with
 * the matrix in force, and clicks queued by label are answered by the buttons of the next pass.
 * HeadlessGui passes its click and event kind to the recorder in OnFrame, which also starts the
 * pass, and reports the recorded entries as JSON. ImmediateGuiOf returns the registered interface,
 * or creates and registers a headless one when there is none.
 */
#include "platform/ui/immediate_gui.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace tr {

// ---- GuiMatrix ---------------------------------------------------------------------

GuiMatrix GuiMatrix::After(const GuiMatrix& f) const {
  // The result applies f first and this matrix second: a move by 10 in x After a scale by 2 takes
  // x = 3 to 16, not 26.
  return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
          b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

GuiMatrix GuiMatrix::RotationAbout(float degrees, Vector2 pivot) {
  const float r = degrees * kDeg2Rad;
  const float cs = std::cos(r), sn = std::sin(r);
  // The translation is the pivot minus the rotated pivot, which keeps the pivot in place: 90
  // degrees about (10, 0) gives a translation of (10, -10), so (10, 0) stays and (20, 0) goes to
  // (10, 10).
  return {cs, sn, -sn, cs, pivot.x - (cs * pivot.x - sn * pivot.y), pivot.y - (sn * pivot.x + cs * pivot.y)};
}

// Read from the direction the x axis is turned to, so an even positive scale does not change it; a
// turn of 270 degrees comes back as -90.
float GuiMatrix::angle() const { return std::atan2(b, a) * kRad2Deg; }

// ---- RecordingGui ------------------------------------------------------------------

void RecordingGui::BeginPass() {
  drawn_.clear();
  matrix_ = GuiMatrix{};
  // A click lasts one pass: labels no button took in the previous pass are overwritten here. The
  // clear gives the moved-from container a known empty state.
  armed_ = std::move(clicks_);
  clicks_.clear();
  ++passes_;
}

bool RecordingGui::Button(const GuiRect& rect, std::string_view label) {
  // A press uses up one armed label, so with one click on two buttons of the same label only the
  // first drawn is pressed.
  auto it = std::find(armed_.begin(), armed_.end(), label);
  const bool pressed = it != armed_.end();
  if (pressed) armed_.erase(it);
  drawn_.push_back({Kind::Button, rect, std::string(label), matrix_, pressed, false, 0, Color::White()});
  return pressed;
}

void RecordingGui::Label(const GuiRect& rect, std::string_view text) {
  drawn_.push_back({Kind::Label, rect, std::string(text), matrix_, false, false, 0, Color::White()});
}

void RecordingGui::StyledLabel(const GuiRect& rect, std::string_view text, const GuiTextStyle& style) {
  drawn_.push_back({Kind::Label, rect, std::string(text), matrix_, false, true, style.fontSize, style.color});
}

void RecordingGui::Box(const GuiRect& rect, Color color, float rounding) {
  (void)rounding;
  // Marked as styled so that PassJson reports the colour; the rounding is not recorded.
  drawn_.push_back({Kind::Box, rect, "", matrix_, false, true, 0, color});
}

void RecordingGui::DrawPicture(const GuiRect& rect, const PictureRef& picture) {
  if (!picture) throw MissingReference("no picture to draw");
  drawn_.push_back({Kind::Picture, rect, picture.name, matrix_, false, false, 0, Color::White()});
}

Vector2 RecordingGui::PictureSize(const PictureRef& picture) const {
  if (!picture) throw MissingReference("no picture");
  auto it = pictureSizes_.find(picture.name);
  // A picture with no size registered under its name gets the default size instead of an error.
  return it == pictureSizes_.end() ? kDefaultPictureSize : it->second;
}

nlohmann::json RecordingGui::PassJson() const {
  nlohmann::json out = nlohmann::json::array();
  for (const Drawn& d : drawn_) {
    const char* kind = d.kind == Kind::Button  ? "button"
                       : d.kind == Kind::Label ? "label"
                       : d.kind == Kind::Box   ? "box"
                                               : "picture";
    const GuiMatrix& m = d.matrix;
    nlohmann::json entry{{"kind", kind},
                         {"rect", {d.rect.x, d.rect.y, d.rect.width, d.rect.height}},
                         {"text", d.text},
                         {"angle", m.angle()},
                         {"matrix", {m.a, m.b, m.c, m.d, m.tx, m.ty}},
                         {"pressed", d.pressed}};
    // Buttons, pictures and plain labels have no style entries; a box has a colour but no font
    // size.
    if (d.styled) {
      if (d.kind == Kind::Label) entry["fontSize"] = d.fontSize;
      entry["color"] = {d.color.r, d.color.g, d.color.b, d.color.a};
    }
    out.push_back(std::move(entry));
  }
  return out;
}

// ---- HeadlessGui -------------------------------------------------------------------

void HeadlessGui::Describe(FieldBinder& b) {
  b.Field("click", click);
  b.Enum("eventKind", eventKind,
         {{"Layout", GuiEvent::Layout},
          {"Repaint", GuiEvent::Repaint},
          {"MouseDown", GuiEvent::MouseDown},
          {"MouseUp", GuiEvent::MouseUp},
          {"KeyDown", GuiEvent::KeyDown},
          {"KeyUp", GuiEvent::KeyUp}});
  b.Property("lastPass", [this] { return gui_.PassJson(); });
  b.Property("passCount", [this] { return nlohmann::json(gui_.passCount()); });
}

void HeadlessGui::OnFrame() {
  // Queued before BeginPass, which arms it for the pass starting now; after it, the click would
  // wait a frame. Clearing the field keeps it from being repeated every frame.
  if (!click.empty()) {
    gui_.Click(std::move(click));
    click.clear();
  }
  gui_.SetEvent(eventKind);
  gui_.BeginPass();
}

void HeadlessGui::OnDestroy() {
  // Withdraws the service only while it is still this recorder, so an interface registered since
  // then stays in place.
  if (engine().FindService<ImmediateGui>() == &gui_) engine().SetService<ImmediateGui>(nullptr);
}

// ---- Lookup ------------------------------------------------------------------------

ImmediateGui& ImmediateGuiOf(Engine& engine) {
  if (ImmediateGui* gui = engine.FindService<ImmediateGui>()) return *gui;
  // The service points into this object's component, so the object has to outlive scene loads;
  // later calls find the service and create nothing.
  SceneObject& holder = engine.CreateObject(std::string(HeadlessGui::kObjectName));
  engine.KeepAcrossLoads(holder);
  HeadlessGui& headless = holder.AddComponent<HeadlessGui>();
  engine.SetService<ImmediateGui>(&headless.gui());
  return headless.gui();
}

}  // namespace tr
