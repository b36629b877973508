#include "app/screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace tr {

namespace {

template <class T>
T* LiveComponent(const SceneObject& object) {
  T* c = object.GetComponent<T>();
  return c && c->enabled() && !c->destroyed() ? c : nullptr;
}

}  // namespace

std::optional<ScreenshotRequest> ReadScreenshotRequest() {
  const char* file = std::getenv("TRAILRIDER_SCREENSHOT");
  if (!file || !*file) return std::nullopt;
  ScreenshotRequest request;
  request.file = file;
  if (const char* frame = std::getenv("TRAILRIDER_SCREENSHOT_FRAME"); frame && *frame) {
    char* end = nullptr;
    const long n = std::strtol(frame, &end, 10);
    if (*end != '\0' || n < 1 || n > 1000000) {
      std::cerr << "trailrider: TRAILRIDER_SCREENSHOT_FRAME: '" << frame << "' is not a frame number from 1; using "
                << request.frame << "\n";
    } else {
      request.frame = static_cast<int>(n);
    }
  }
  if (const char* layout = std::getenv("TRAILRIDER_SCREENSHOT_LAYOUT"); layout && *layout) request.layout = layout;
  if (const char* size = std::getenv("TRAILRIDER_SCREENSHOT_RESIZE"); size && *size) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(size, "%d%c%d%c", &w, &x, &h, &rest) == 3 && x == 'x' && w >= 320 && h >= 240 && w <= 16384 &&
        h <= 16384) {
      request.resize = ScreenshotRequest::Size{w, h};
    } else {
      std::cerr << "trailrider: TRAILRIDER_SCREENSHOT_RESIZE: '" << size
                << "' is not WIDTHxHEIGHT of at least 320x240; not resizing\n";
    }
  }
  return request;
}

nlohmann::json InterfaceLayout(Engine& engine, float pointsWidth, float pointsHeight, int pixelsWidth,
                               int pixelsHeight) {
  // The same gathering as the interface's: live elements in scene order, placed by their
  // UiRect or else in the automatic columns (buttons right, the rest left).
  struct Element {
    SceneObject* object;
    UiText* text;
    bool button;
    GuiRect rect;
    bool column;
  };
  std::vector<Element> elements;
  std::vector<std::size_t> buttons, others;
  for (SceneObject* object : engine.AllObjects()) {
    if (!object->IsLive()) continue;
    UiButton* button = LiveComponent<UiButton>(*object);
    UiText* text = LiveComponent<UiText>(*object);
    if (!button && !text && !LiveComponent<UiImage>(*object)) continue;
    Element e{object, text, button != nullptr, {}, false};
    if (const UiRect* r = LiveComponent<UiRect>(*object)) {
      e.rect = PlaceAnchored({r->anchorMin, r->anchorMax, r->pivot, r->offset, r->size}, pointsWidth, pointsHeight);
    } else {
      e.column = true;
      (e.button ? buttons : others).push_back(elements.size());
    }
    elements.push_back(e);
  }
  const auto buttonSlots =
      ColumnSlots(static_cast<int>(buttons.size()), ColumnSide::Right, kButtonColumn, pointsWidth, pointsHeight);
  const auto otherSlots =
      ColumnSlots(static_cast<int>(others.size()), ColumnSide::Left, kTextColumn, pointsWidth, pointsHeight);
  for (std::size_t i = 0; i < buttons.size(); ++i) elements[buttons[i]].rect = buttonSlots[i];
  for (std::size_t i = 0; i < others.size(); ++i) elements[others[i]].rect = otherSlots[i];

  const float sx = pointsWidth > 0 ? static_cast<float>(pixelsWidth) / pointsWidth : 1.0f;
  const float sy = pointsHeight > 0 ? static_cast<float>(pixelsHeight) / pointsHeight : 1.0f;
  nlohmann::json texts = nlohmann::json::array();
  for (const Element& e : elements) {
    if (!e.text) continue;
    texts.push_back({{"name", e.object->name()},
                     {"text", e.text->Get()},
                     {"rect", {e.rect.x * sx, e.rect.y * sy, e.rect.width * sx, e.rect.height * sy}},
                     {"placed", e.column ? "column" : "rect"}});
  }
  return {{"width", pixelsWidth}, {"height", pixelsHeight}, {"texts", texts}};
}

}  // namespace tr
