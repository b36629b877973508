/*
 * Turns anchors, or a slot count, into screen rectangles from the window size alone, keeping no
 * state. Anchored elements scale by the tighter of the two window ratios, columns by height only.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>

namespace tr {

float UiScale(float windowHeight) { return std::max(windowHeight / kReferenceHeight, 0.25f); }

float UiScale(float windowWidth, float windowHeight) {
  // A 960 x 720 window gives min(1, 0.75), so 0.75.
  return std::max(std::min(windowHeight / kReferenceHeight, windowWidth / kReferenceWidth), 0.25f);
}

GuiRect PlaceAnchored(const AnchoredRect& r, float windowWidth, float windowHeight) {
  return PlaceAnchoredIn(r, {0, 0, windowWidth, windowHeight}, UiScale(windowWidth, windowHeight));
}

GuiRect PlaceAnchoredIn(const AnchoredRect& r, const GuiRect& container, float s) {
  const float minX = container.x + r.anchorMin.x * container.width;
  const float maxX = container.x + r.anchorMax.x * container.width;
  const float minY = container.y + r.anchorMin.y * container.height;
  const float maxY = container.y + r.anchorMax.y * container.height;
  // Equal anchors leave size alone to set the width. Anchors 0 and 1 with size -40, pivot 0.5 and
  // scale 1 in a 1280 container give width 1240 at x 20.
  const float width = std::max(maxX - minX + r.size.x * s, 0.0f);
  const float height = std::max(maxY - minY + r.size.y * s, 0.0f);
  const float pivotX = minX + (maxX - minX) * r.pivot.x + r.offset.x * s;
  const float pivotY = minY + (maxY - minY) * r.pivot.y + r.offset.y * s;
  return {pivotX - r.pivot.x * width, pivotY - r.pivot.y * height, width, height};
}

std::vector<GuiRect> ColumnSlots(int count, ColumnSide side, const ColumnStyle& style, float windowWidth,
                                 float windowHeight) {
  const float s = UiScale(windowHeight);
  const float width = style.width * s, height = style.height * s, gap = style.gap * s;
  // At least one slot per column, whatever the window height.
  const int perColumn = std::max(1, static_cast<int>((windowHeight - gap) / (height + gap)));
  std::vector<GuiRect> slots;
  // A negative count would become a huge size_t; clamped, it yields an empty list.
  slots.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const int column = i / perColumn, row = i % perColumn;
    const float inset = gap + static_cast<float>(column) * (width + gap);
    const float x = side == ColumnSide::Left ? inset : windowWidth - inset - width;
    slots.push_back({x, gap + static_cast<float>(row) * (height + gap), width, height});
  }
  return slots;
}

}  // namespace tr
