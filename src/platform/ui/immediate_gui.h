#pragma once
// Immediate-mode user interface: the calls a component makes in OnImmediateGui to draw
// buttons, labels and pictures for this frame, under a 2D drawing matrix.
//
// Coordinates are screen pixels with the origin at the top left and y downwards. Every
// frame has one pass; each pass starts with the identity matrix. A component finds the
// facility with ImmediateGuiOf(engine): the window registers its Dear ImGui one as the
// engine's ImmediateGui service; without a window a RecordingGui is made on first use
// and records what each pass drew (see HeadlessGui).
//
// Contents: GuiRect, GuiMatrix, GuiEvent; ImmediateGui; RecordingGui; HeadlessGui;
// ImmediateGuiOf.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/resources.h"
#include "platform/ui/color.h"

namespace tr {

class Engine;

struct GuiRect {
  float x = 0, y = 0;           // top left corner, pixels
  float width = 0, height = 0;  // pixels
  friend bool operator==(const GuiRect&, const GuiRect&) = default;
};

// A 2D affine map of GUI pixels: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct GuiMatrix {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This map after `first`.
  GuiMatrix After(const GuiMatrix& first) const;
  // Turns by `degrees` about `pivot`. With y downwards a positive angle turns the x axis
  // towards the y axis: clockwise on the screen.
  static GuiMatrix RotationAbout(float degrees, Vector2 pivot);
  // The angle by which the map turns the x axis, degrees in (-180, 180].
  float angle() const;
};

// What the current pass is for. The window's single pass per frame both draws and
// takes input, so it is a repaint.
enum class GuiEvent { Layout, Repaint, MouseDown, MouseUp, KeyDown, KeyUp };

// How a styled label is written: where in its box, how big (pixels; 0 lets the facility
// fit it to the box) and in which colour.
struct GuiTextStyle {
  enum class Align { UpperLeft, MiddleLeft, MiddleCenter };
  Align align = Align::MiddleLeft;
  float fontSize = 0;
  Color color = Color::White();
};

class ImmediateGui {
 public:
  virtual ~ImmediateGui() = default;

  virtual GuiEvent currentEvent() const = 0;
  // Draws a button; true in the pass in which it was clicked.
  virtual bool Button(const GuiRect& rect, std::string_view label) = 0;
  virtual void Label(const GuiRect& rect, std::string_view text) = 0;
  // Draws the whole picture stretched into `rect`.
  virtual void DrawPicture(const GuiRect& rect, const PictureRef& picture) = 0;
  // Width and height of the picture in pixels; an empty picture is a missing reference.
  virtual Vector2 PictureSize(const PictureRef& picture) const = 0;

  // A label with its own size, colour and alignment; a plain label where the facility
  // has no styles.
  virtual void StyledLabel(const GuiRect& rect, std::string_view text, const GuiTextStyle& style) {
    (void)style;
    Label(rect, text);
  }
  // A filled box with rounded corners (radius in pixels): backgrounds of full screens.
  virtual void Box(const GuiRect& rect, Color color, float rounding) {
    (void)rect, (void)color, (void)rounding;
  }

  virtual GuiMatrix matrix() const = 0;
  virtual void SetMatrix(const GuiMatrix& m) = 0;

  // A screen that covers the whole game (an advert, the games service's lists) asks for
  // it in its frame handler: the scenes' own buttons under it take no input in that
  // frame's pass. The facility takes the request when the pass begins.
  void CoverSceneInterface() { coverRequested_ = true; }
  bool TakeCoverRequest() {
    const bool requested = coverRequested_;
    coverRequested_ = false;
    return requested;
  }

  // Turns everything drawn from now on in this pass about `pivot` (on top of the matrix).
  void RotateAroundPivot(float degrees, Vector2 pivot) {
    SetMatrix(GuiMatrix::RotationAbout(degrees, pivot).After(matrix()));
  }

 private:
  bool coverRequested_ = false;
};

// The headless facility: draws nothing and remembers what the latest pass drew. Clicks
// are told in advance and land in the next pass.
class RecordingGui final : public ImmediateGui {
 public:
  static constexpr Vector2 kDefaultPictureSize{64.0f, 64.0f};

  enum class Kind { Button, Label, Picture, Box };
  struct Drawn {
    Kind kind = Kind::Label;
    GuiRect rect;
    std::string text;  // the label, or the picture's name
    GuiMatrix matrix;  // the drawing matrix at the call
    bool pressed = false;
    bool styled = false;  // a styled label or a box: fontSize and color apply
    float fontSize = 0;
    Color color;
  };

  // Starts the next pass: forgets the last one, resets the matrix, arms the told clicks.
  void BeginPass();
  // The button with that label reports a click in the next pass (once per telling).
  void Click(std::string label) { clicks_.push_back(std::move(label)); }
  void SetEvent(GuiEvent event) { event_ = event; }
  void SetPictureSize(const std::string& picture, Vector2 size) { pictureSizes_[picture] = size; }

  const std::vector<Drawn>& pass() const { return drawn_; }
  std::uint64_t passCount() const { return passes_; }
  // The pass as JSON: [{"kind", "rect": [x, y, w, h], "text", "angle", "matrix": [a, b, c, d, tx, ty], "pressed"}];
  // a styled label adds "fontSize" and "color", a box its "color".
  nlohmann::json PassJson() const;

  GuiEvent currentEvent() const override { return event_; }
  bool Button(const GuiRect& rect, std::string_view label) override;
  void Label(const GuiRect& rect, std::string_view text) override;
  void StyledLabel(const GuiRect& rect, std::string_view text, const GuiTextStyle& style) override;
  void Box(const GuiRect& rect, Color color, float rounding) override;
  void DrawPicture(const GuiRect& rect, const PictureRef& picture) override;
  Vector2 PictureSize(const PictureRef& picture) const override;
  GuiMatrix matrix() const override { return matrix_; }
  void SetMatrix(const GuiMatrix& m) override { matrix_ = m; }

 private:
  GuiEvent event_ = GuiEvent::Repaint;
  GuiMatrix matrix_;
  std::vector<Drawn> drawn_;
  std::vector<std::string> clicks_;  // told, for the next pass
  std::vector<std::string> armed_;   // for this pass
  std::map<std::string, Vector2, std::less<>> pictureSizes_;
  std::uint64_t passes_ = 0;
};

// Carries the default RecordingGui on an object kept across loads (named "HeadlessGui")
// and starts its pass every frame, before the immediate-mode passes. Scenario scripts
// reach it by name: "set HeadlessGui/HeadlessGui click Camera02" clicks that button in
// the same frame's pass, "eventKind" sets the kind of the passes, and "dump field
// HeadlessGui/HeadlessGui lastPass" reads what the latest pass drew.
class HeadlessGui : public ComponentOf<HeadlessGui> {
 public:
  static constexpr std::string_view kTypeName = "HeadlessGui";
  static constexpr std::string_view kObjectName = "HeadlessGui";

  std::string click;  // a button label to click in this frame's pass; cleared once told
  GuiEvent eventKind = GuiEvent::Repaint;

  RecordingGui& gui() { return gui_; }

  void Describe(FieldBinder& b) override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  RecordingGui gui_;
};

// The engine's immediate-mode GUI: the registered service, or else a RecordingGui made
// now on a HeadlessGui object and registered as the service.
ImmediateGui& ImmediateGuiOf(Engine& engine);

}  // namespace tr
