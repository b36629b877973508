#include "platform/ui/scene_interface.h"

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace tr {

namespace {

constexpr float kTextPixels = 24.0f;  // reference pixels

}  // namespace

ImU32 ToColor(float r, float g, float b, float a) { return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a)); }

void CenteredText(ImDrawList& list, ImFont* font, float size, const GuiRect& r, std::string_view text, bool alignLeft) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end);
  const float x = alignLeft ? r.x : r.x + (r.width - extent.x) * 0.5f;
  const float y = r.y + (r.height - extent.y) * 0.5f;
  const ImVec4 clip(r.x, r.y, r.x + r.width, r.y + r.height);
  list.AddText(font, size, ImVec2(x + 1.5f, y + 1.5f), ToColor(0, 0, 0, 0.75f), begin, end, 0.0f, &clip);
  list.AddText(font, size, ImVec2(x, y), ToColor(1, 1, 1, 1), begin, end, 0.0f, &clip);
}

namespace {

struct Element {
  SceneObject* object = nullptr;
  UiButton* button = nullptr;
  UiText* text = nullptr;
  UiImage* image = nullptr;
  GuiRect rect;
  bool autoPlaced = false;
};

template <class T>
T* LiveComponent(const SceneObject& object) {
  T* c = object.GetComponent<T>();
  return c && c->enabled() && !c->destroyed() ? c : nullptr;
}

}  // namespace

void BeginInterfaceWindow() {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(display);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  constexpr ImGuiWindowFlags kOverlay = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                        ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
                                        ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse;
  ImGui::Begin("##interface", nullptr, kOverlay);
  ImGui::PopStyleVar(2);
}

void DrawSceneInterface(Engine& engine, ImFont* font) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const float scale = UiScale(display.y);
  std::vector<Element> elements;
  std::vector<std::size_t> autoButtons, autoTexts;
  for (SceneObject* object : engine.AllObjects()) {
    if (!object->IsLive()) continue;
    Element e{
        object, LiveComponent<UiButton>(*object), LiveComponent<UiText>(*object), LiveComponent<UiImage>(*object), {}};
    if (!e.button && !e.text && !e.image) continue;
    if (const UiRect* r = LiveComponent<UiRect>(*object)) {
      e.rect = PlaceAnchored({r->anchorMin, r->anchorMax, r->pivot, r->offset, r->size}, display.x, display.y);
    } else {
      e.autoPlaced = true;
      (e.button ? autoButtons : autoTexts).push_back(elements.size());
    }
    elements.push_back(e);
  }
  const std::vector<GuiRect> buttonSlots =
      ColumnSlots(static_cast<int>(autoButtons.size()), ColumnSide::Right, kButtonColumn, display.x, display.y);
  const std::vector<GuiRect> textSlots =
      ColumnSlots(static_cast<int>(autoTexts.size()), ColumnSide::Left, kTextColumn, display.x, display.y);
  for (std::size_t i = 0; i < autoButtons.size(); ++i) elements[autoButtons[i]].rect = buttonSlots[i];
  for (std::size_t i = 0; i < autoTexts.size(); ++i) elements[autoTexts[i]].rect = textSlots[i];

  ImDrawList& list = *ImGui::GetWindowDrawList();
  for (const Element& e : elements) {
    const GuiRect& r = e.rect;
    const ImVec2 min(r.x, r.y), max(r.x + r.width, r.y + r.height);
    const float textSize = std::min(kTextPixels * scale, r.height * 0.8f);
    if (e.button) {
      ImGui::SetCursorScreenPos(min);
      ImGui::PushID(e.object);
      ImGui::InvisibleButton("button", ImVec2(std::max(r.width, 1.0f), std::max(r.height, 1.0f)));
      // Throttle and brake are held: press on the way down, release on the way up.
      if (ImGui::IsItemActivated()) engine.Guard([&] { e.button->Press(); });
      if (ImGui::IsItemDeactivated()) engine.Guard([&] { e.button->Release(); });
      const bool held = ImGui::IsItemActive(), hovered = ImGui::IsItemHovered();
      ImGui::PopID();
      const Color tint = e.image ? e.image->tint() : Color{0.16f, 0.29f, 0.48f, 1.0f};
      const float shade = held ? 0.6f : hovered ? 1.2f : 1.0f;
      const float alpha = e.button->interactable ? 0.85f : 0.4f;
      list.AddRectFilled(min, max,
                         ToColor(std::min(tint.r * shade, 1.0f), std::min(tint.g * shade, 1.0f),
                                 std::min(tint.b * shade, 1.0f), alpha * tint.a),
                         6.0f * scale);
      list.AddRect(min, max, ToColor(1, 1, 1, hovered ? 0.9f : 0.5f), 6.0f * scale, 0, 1.5f);
      std::string label = e.text ? e.text->Get() : e.object->name();
      // A bare arrow says nothing out of place: in the automatic column the name says what it turns.
      if (e.autoPlaced && label.size() <= 2) label = e.object->name() + "  " + label;
      CenteredText(list, font, textSize, r, label, false);
    } else if (e.text) {
      CenteredText(list, font, textSize, r, e.text->Get(), true);
    } else {
      const Color tint = e.image->tint();
      list.AddRectFilled(min, max, ToColor(0, 0, 0, 0.35f * tint.a));
      const float fill = std::clamp(e.image->fillAmount, 0.0f, 1.0f);
      if (fill > 0.0f)
        list.AddRectFilled(min, ImVec2(r.x + r.width * fill, max.y), ToColor(tint.r, tint.g, tint.b, tint.a));
    }
  }
}

}  // namespace tr
