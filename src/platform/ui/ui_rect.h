#pragma once
// Where an interface element sits on the screen, relative to the window: two anchors
// (0..1 of the window, y downwards) that the element's box follows, a pivot inside the
// element (0..1), and an offset and size in reference pixels (a 720-pixel-high window).
//
// With both anchors equal the element has the given size; anchors that differ stretch
// it with the window and `size` is added to the stretched extent.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tr {

class UiRect : public ComponentOf<UiRect> {
 public:
  static constexpr std::string_view kTypeName = "UiRect";

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 offset{0.0f, 0.0f};
  Vector2 size{160.0f, 40.0f};

  void Describe(FieldBinder& b) override;
};

}  // namespace tr
