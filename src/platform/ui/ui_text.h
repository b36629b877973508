#pragma once
// A text element of the on-screen interface: the string, and how it is written (size in
// reference pixels, colour, alignment in its box). The window draws it with a dark
// shadow so it reads over any scene.

#include <string>

#include "platform/core/component.h"

namespace tr {

class UiText : public ComponentOf<UiText> {
 public:
  static constexpr std::string_view kTypeName = "UiText";

  enum class Align { Left, Center, Right };

  std::string text;
  float fontSize = 24.0f;  // reference pixels (a 720-pixel-high window)
  Vector3 color{1.0f, 1.0f, 1.0f};
  float alpha = 1.0f;
  Align align = Align::Left;
  float blink = 0.0f;  // seconds of one fade out and back in; 0 stays steady (prompts blink)
  bool wrap = false;   // broken into lines at the box's width (a sentence on a panel)

  void Set(std::string value) { text = std::move(value); }
  const std::string& Get() const { return text; }

  void Describe(FieldBinder& b) override {
    b.Field("text", text);
    b.Field("fontSize", fontSize);
    b.Field("color", color);
    b.Field("alpha", alpha);
    b.Enum("align", align, {{"Left", Align::Left}, {"Center", Align::Center}, {"Right", Align::Right}});
    b.Field("blink", blink);
    b.Field("wrap", wrap);
  }
};

}  // namespace tr
