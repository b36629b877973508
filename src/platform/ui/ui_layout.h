#pragma once
// Layout maths of the on-screen interface: anchored rectangles and the automatic
// columns used for elements that carry no UiRect. Pure functions of the window size.

#include <vector>

#include "platform/core/math.h"
#include "platform/ui/immediate_gui.h"

namespace tr {

// Reference pixels are pixels of a window this many pixels high.
inline constexpr float kReferenceHeight = 720.0f;

// Screen pixels per reference pixel; never below a quarter so a tiny window stays legible.
float UiScale(float windowHeight);
// The same for a whole window: by its height, unless it is narrower than a 16:9
// landscape screen (a 4:3 cabinet monitor, a narrow desktop window), where the width
// decides, so a layout made for 1280 x 720 still fits side by side.
inline constexpr float kReferenceWidth = 1280.0f;
float UiScale(float windowWidth, float windowHeight);

struct AnchoredRect {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 offset;  // reference pixels, from the anchors' pivot point to the element's pivot
  Vector2 size;    // reference pixels, added to the stretched anchor extent
};

// The element's rectangle in screen pixels (origin top left, y downwards), scaled by
// UiScale(width, height).
GuiRect PlaceAnchored(const AnchoredRect& r, float windowWidth, float windowHeight);
// The same inside a container (a parent element's rectangle, in screen pixels): the
// anchors are fractions of the container, offset and size are reference pixels times
// `scale` (UiScale of the window height, so a panel's contents scale with the window).
GuiRect PlaceAnchoredIn(const AnchoredRect& r, const GuiRect& container, float scale);

enum class ColumnSide { Left, Right };

struct ColumnStyle {
  float width = 0;   // reference pixels
  float height = 0;  // of one slot, reference pixels
  float gap = 0;     // between slots and from the window edge, reference pixels
};

inline constexpr ColumnStyle kButtonColumn{280.0f, 56.0f, 10.0f};
inline constexpr ColumnStyle kTextColumn{440.0f, 36.0f, 6.0f};

// `count` slots stacked from the top of the window on one side, in order. A column that
// does not fit the window height goes on in a further column towards the middle, so no
// two slots ever overlap.
std::vector<GuiRect> ColumnSlots(int count, ColumnSide side, const ColumnStyle& style, float windowWidth,
                                 float windowHeight);

}  // namespace tr
