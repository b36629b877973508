#include "platform/ui/scene_interface.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/ui/interface_focus.h"
#include "platform/ui/interface_layers.h"
#include "platform/ui/interface_layout.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_pictures.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace tr {

ImU32 ToColor(float r, float g, float b, float a) { return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a)); }

namespace {

bool AllAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

ImFont* FontFor(const InterfaceFonts& fonts, float size, std::string_view text) {
  // The large font carries Latin only: other letters stay with the regular one.
  if (fonts.large && size >= fonts.largeFromPixels && AllAscii(text)) return fonts.large;
  return fonts.regular ? fonts.regular : ImGui::GetFont();
}

}  // namespace

GuiRect DrawBoxedText(ImDrawList& list, const InterfaceFonts& fonts, float size, const GuiRect& r,
                      std::string_view text, TextAlign align, Color color, bool wrap) {
  if (text.empty() || size <= 0) return {r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0, 0};
  const char* begin = text.data();
  const char* end = begin + text.size();
  // The glyphs' body is about 0.8 of the size; the rest of a line is air above and below.
  const auto inkHeight = [](const ImVec2& extent, float s) { return extent.y - (s * 1.17f - s * 0.8f); };
  ImFont* font = FontFor(fonts, size, text);
  ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap ? r.width : 0.0f, begin, end);
  // A text never spills out of its box: too long or too many lines, it is written smaller.
  for (int tries = 0; tries < 8 && (extent.x > r.width || inkHeight(extent, size) > r.height + 2.0f); ++tries) {
    const float k = std::min(
        {r.width / std::max(extent.x, 1.0f), (r.height + 2.0f) / std::max(inkHeight(extent, size), 1.0f), 0.95f});
    size = std::max(size * k, 6.0f);
    font = FontFor(fonts, size, text);
    extent = font->CalcTextSizeA(size, FLT_MAX, wrap ? r.width : 0.0f, begin, end);
    if (size <= 6.0f) break;
  }
  const float x = align == TextAlign::Left     ? r.x
                  : align == TextAlign::Center ? r.x + (r.width - extent.x) * 0.5f
                                               : r.x + r.width - extent.x;
  const float y = r.y + (r.height - extent.y) * 0.5f;
  const ImVec4 clip(r.x - 2, r.y - 2, r.x + r.width + 2, r.y + r.height + 2);
  const float shadow = std::max(1.0f, size * 0.06f);
  const float wrapWidth = wrap ? r.width : 0.0f;
  if (wrap && align == TextAlign::Center) {
    // ImGui writes wrapped lines from the left: centre each line on its own.
    float ly = y;
    const char* line = begin;
    while (line < end) {
      const char* lineEnd = font->CalcWordWrapPositionA(size / font->FontSize, line, end, r.width);
      if (lineEnd == line) lineEnd = line + 1;
      const ImVec2 lineExtent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, line, lineEnd);
      const float lx = r.x + (r.width - lineExtent.x) * 0.5f;
      list.AddText(font, size, ImVec2(lx + shadow, ly + shadow), ToColor(0, 0, 0, 0.7f * color.a), line, lineEnd, 0.0f,
                   &clip);
      list.AddText(font, size, ImVec2(lx, ly), ToColor(color), line, lineEnd, 0.0f, &clip);
      ly += size * 1.17f;
      line = lineEnd;
      while (line < end && (*line == ' ' || *line == '\n')) ++line;
    }
  } else {
    list.AddText(font, size, ImVec2(x + shadow, y + shadow), ToColor(0, 0, 0, 0.7f * color.a), begin, end, wrapWidth,
                 &clip);
    list.AddText(font, size, ImVec2(x, y), ToColor(color), begin, end, wrapWidth, &clip);
  }
  const float ink = inkHeight(extent, size);
  return {x, y + (extent.y - ink) * 0.5f, extent.x, ink};
}

namespace {

// Scenes may give a tint on a 0..255 scale where 1 is meant ("full intensity"): every
// channel counts at most 1.
Color Clamped(const Color& c) {
  return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
          std::clamp(c.a, 0.0f, 1.0f)};
}

Color Times(const Vector3& rgb, const Color& tint) {
  const Color t = Clamped(tint);
  return {rgb.x * t.r, rgb.y * t.g, rgb.z * t.b, t.a};
}

Color Shade(const Color& c, float k) {
  return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}

TextAlign AlignOf(const UiText& t) {
  switch (t.align) {
    case UiText::Align::Center: return TextAlign::Center;
    case UiText::Align::Right: return TextAlign::Right;
    default: return TextAlign::Left;
  }
}

// `beforeMoving` as DrawNamedPicture takes it; called only while nothing clips the picture,
// since the element after it starts with the window's clip.
void DrawPictureIn(ImDrawList& list, const std::string& name, const GuiRect& r, Color tint, float fill,
                   UiImage::FillMethod method, const std::function<void()>& beforeMoving = {}) {
  const bool square = PictureKeepsSquare(name);
  const GuiRect box = square ? SquareIn(r) : r;
  // Films roll scenery in from beyond their edges: keep it inside the frame.
  if (!square) list.PushClipRect(ImVec2(box.x, box.y), ImVec2(box.x + box.width, box.y + box.height), true);
  const bool clipped = method != UiImage::FillMethod::Radial && fill < 1.0f;
  if (clipped) {
    // A bar shows its share along, or up from the bottom.
    const ImVec2 min = method == UiImage::FillMethod::Horizontal ? ImVec2(box.x, box.y)
                                                                 : ImVec2(box.x, box.y + box.height * (1 - fill));
    const ImVec2 max = method == UiImage::FillMethod::Horizontal ? ImVec2(box.x + box.width * fill, box.y + box.height)
                                                                 : ImVec2(box.x + box.width, box.y + box.height);
    list.PushClipRect(min, max, true);
  }
  const std::function<void()> none;
  DrawNamedPicture(list, name, PictureFrame::Of(box), tint, fill, ImGui::GetTime(), nullptr,
                   square && !clipped ? beforeMoving : none);
  if (clipped) list.PopClipRect();
  if (!square) list.PopClipRect();
}

void DrawPlainImage(ImDrawList& list, const UiImage& image, const GuiRect& r, float scale) {
  const Color tint = Clamped(image.tint());
  const float rounding = image.rounding * scale;
  const ImVec2 min(r.x, r.y), max(r.x + r.width, r.y + r.height);
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (fill >= 1.0f) {
    list.AddRectFilled(min, max, ToColor(tint), rounding);
  } else {
    // A bar: a dark track and the filled share over it.
    list.AddRectFilled(min, max, ToColor(0, 0, 0, 0.4f * tint.a), rounding);
    if (fill > 0.0f) {
      const bool vertical = image.fillMethod == UiImage::FillMethod::Vertical;
      const ImVec2 fmin = vertical ? ImVec2(r.x, r.y + r.height * (1 - fill)) : min;
      const ImVec2 fmax = vertical ? max : ImVec2(r.x + r.width * fill, max.y);
      list.AddRectFilled(fmin, fmax, ToColor(tint), rounding);
    }
  }
  if (image.border > 0.0f)
    list.AddRect(min, max, ToColor(1, 1, 1, 0.35f * tint.a), rounding, 0, std::max(1.0f, image.border * scale));
}

}  // namespace

void DrawRaisedButton(ImDrawList& list, const GuiRect& r, Color face, bool held, bool hovered, bool focused,
                      bool interactable, float scale) {
  const float lip = std::max(2.0f, 5.0f * scale), rounding = 10.0f * scale;
  if (!interactable) face = {face.r * 0.45f + 0.2f, face.g * 0.45f + 0.2f, face.b * 0.45f + 0.2f, face.a * 0.6f};
  const float sink = held ? lip : 0.0f;
  const ImVec2 min(r.x, r.y + sink), max(r.x + r.width, r.y + r.height - lip + sink);
  list.AddRectFilled(ImVec2(r.x, r.y + lip), ImVec2(r.x + r.width, r.y + r.height), ToColor(Shade(face, 0.5f)),
                     rounding);
  list.AddRectFilled(min, max, ToColor(Shade(face, hovered && !held ? 1.15f : 1.0f)), rounding);
  const float band = (max.y - min.y) * 0.45f;
  list.AddRectFilled(ImVec2(min.x + rounding * 0.5f, min.y + 2), ImVec2(max.x - rounding * 0.5f, min.y + band),
                     ToColor(1, 1, 1, 0.12f * face.a), rounding * 0.6f);
  list.AddRect(min, max, ToColor(1, 1, 1, (hovered ? 0.75f : 0.4f) * face.a), rounding, 0, std::max(1.0f, 1.5f * scale));
  if (focused)
    list.AddRect(ImVec2(r.x - 3 * scale, r.y - 3 * scale), ImVec2(r.x + r.width + 3 * scale, r.y + r.height + 3 * scale),
                 ToColor(1.0f, 0.85f, 0.2f, 1.0f), rounding + 3 * scale, 0, std::max(2.0f, 3.0f * scale));
}

namespace {

bool Contains(const GuiRect& r, ImVec2 p) { return RectContains(r, p.x, p.y); }

bool Pressable(const Ref<UiButton>& b) {
  UiButton* button = b.get();
  return button && button->enabled() && button->interactable && button->object().IsLive();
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
                                        ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse;
  ImGui::Begin("##interface", nullptr, kOverlay);
  ImGui::PopStyleVar(2);
  // The only window: keyboard and gamepad navigation work in the focused one.
  if (!ImGui::IsWindowFocused()) ImGui::SetWindowFocus();
}

void SceneInterface::FingerDown(std::int64_t finger, ImVec2 at) { fingerEvents_.push_back({finger, true, at}); }

void SceneInterface::FingerUp(std::int64_t finger) { fingerEvents_.push_back({finger, false, {}}); }

void SceneInterface::HandleFingers(Engine& engine) {
  std::vector<FingerEvent> events = std::move(fingerEvents_);
  fingerEvents_.clear();
  for (const FingerEvent& e : events) {
    if (e.down) {
      // The topmost button under the finger: the last drawn.
      for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
        if (!Contains(it->rect, e.at)) continue;
        if (!Pressable(it->button)) break;  // a panel on top, or a button that takes no press
        fingersHeld_[e.finger] = it->button;
        UiButton* button = it->button.get();
        engine.Guard([&] { button->Press(); });
        break;
      }
    } else if (auto held = fingersHeld_.find(e.finger); held != fingersHeld_.end()) {
      Ref<UiButton> button = held->second;
      fingersHeld_.erase(held);
      if (UiButton* b = button.get()) engine.Guard([&] { b->Release(); });
    }
  }
}

void SceneInterface::Draw(Engine& engine, const InterfaceFonts& fonts, bool covered) {
  HandleFingers(engine);
  drawnTexts_.clear();

  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const InterfaceLayout layout = InterfaceLayout::Of(engine, display.x, display.y, covered);
  const std::vector<LaidOutElement>& elements = layout.elements();
  const float scale = layout.scale();
  InterfaceFocus* focus = engine.FindService<InterfaceFocus>();
  if (focus) focus->Settle(layout);
  UiButton* const focusedButton = focus ? focus->FocusedIn(layout) : nullptr;

  // For the screenshots' checks: how many modal layers lie under each element, and what
  // each text is written on.
  std::vector<int> layers;
  std::unordered_map<const SceneObject*, std::size_t> indexOf;
  if (recordTexts_) {
    int modal = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (elements[i].image && elements[i].image->modal) ++modal;
      layers.push_back(modal);
      indexOf[elements[i].object] = i;
    }
  }
  const auto layerAt = [&](std::size_t i) { return i < layers.size() ? layers[i] : 0; };
  const auto panelOf = [&](std::size_t i) {
    if (elements[i].image) return elements[i].rect;
    for (const SceneObject* p = elements[i].object->parent(); p; p = p->parent()) {
      auto it = indexOf.find(p);
      if (it != indexOf.end() && (elements[it->second].image || elements[it->second].button))
        return elements[it->second].rect;
    }
    return GuiRect{0, 0, display.x, display.y};
  };

  const ImGuiIO& io = ImGui::GetIO();
  ImDrawList& window = *ImGui::GetWindowDrawList();
  if (useLayers_ && !layers_) layers_.emplace();
  InterfaceLayers* const sorter = useLayers_ ? &*layers_ : nullptr;
  if (sorter) sorter->Begin(window);
  // Each element is drawn on its own and then sorted into the still or the changing layer.
  struct ElementDone {
    InterfaceLayers* layers;
    const void* key;
    ImDrawList& live;
    bool changing = false;  // drawn the same, but showing a picture that changes
    ~ElementDone() {
      if (layers) layers->EndElement(key, live, changing);
    }
  };
  // Input goes to what is on top: the pointer reaches only the topmost element under it.
  const std::optional<std::size_t> topUnderPointer = layout.TopAt(io.MousePos.x, io.MousePos.y);
  placed_.clear();
  bool pointerHeldActive = false;
  for (std::size_t index = 0; index < elements.size(); ++index) {
    const LaidOutElement& e = elements[index];
    const GuiRect& r = e.rect;
    if (r.width <= 0 || r.height <= 0) continue;
    ImDrawList& list = sorter ? sorter->StartElement() : window;
    ElementDone done{sorter, e.object, window};
    // A button bound to nothing is a display (the cabinet's difficulty lamps): no input.
    const bool takesInput = layout.TakesInput(index);
    if (takesInput) placed_.push_back({Ref<UiButton>(e.button), r});
    if (e.button) {
      bool held = false, hovered = false;
      const bool focused = focusedButton == e.button;
      const Ref<UiButton> ref(e.button);
      const bool underOther = topUnderPointer && *topUnderPointer != index && Contains(r, io.MousePos);
      if (takesInput && !underOther) {
        ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
        ImGui::PushID(e.object);
        ImGui::InvisibleButton("button", ImVec2(std::max(r.width, 1.0f), std::max(r.height, 1.0f)));
        if (ImGui::IsItemActivated() && Pressable(ref)) {
          // A new press takes the pointer from whatever it held.
          if (UiButton* old = pointerHeld_.get(); old && old != e.button) engine.Guard([&] { old->Release(); });
          pointerHeld_ = ref;
          if (focus) focus->PointedAt(e.button);
          engine.Guard([&] { e.button->Press(); });
        }
        held = ImGui::IsItemActive();
        hovered = ImGui::IsItemHovered();
        if (held && pointerHeld_ == ref) pointerHeldActive = true;
        ImGui::PopID();
      }
      for (const auto& [finger, button] : fingersHeld_) held = held || button == ref;
      const Color tint = e.image ? Clamped(e.image->tint()) : Color::White();
      DrawRaisedButton(list, r, Times(e.button->color, tint), held, hovered, focused, e.button->interactable, scale);
      const float lip = std::max(2.0f, 5.0f * scale);
      GuiRect face{r.x, r.y + (held ? lip : 0.0f), r.width, r.height - lip};
      std::string label = e.text ? e.text->Get() : (e.button->icon.empty() ? e.object->name() : "");
      // A bare arrow says nothing out of place: in the automatic column the name says what it turns.
      if (e.autoPlaced && label.size() <= 2) label = e.object->name() + "  " + label;
      const float textSize = std::min((e.text ? e.text->fontSize : 24.0f) * scale, face.height * 0.8f);
      const Color textColor = e.text ? Color{e.text->color.x, e.text->color.y, e.text->color.z, e.text->alpha * tint.a}
                                     : Color{1, 1, 1, tint.a};
      std::string icon = e.button->icon;
      if (icon.empty() && e.image && e.image->picture) icon = e.image->picture.name;
      if (!icon.empty()) {
        const float side = face.height * (label.empty() ? 0.7f : 0.62f);
        const float ix = label.empty() ? face.x + (face.width - side) * 0.5f : face.x + face.height * 0.25f;
        DrawNamedPicture(list, icon, PictureFrame::Of({ix, face.y + (face.height - side) * 0.5f, side, side}),
                         {1, 1, 1, tint.a}, 1.0f, ImGui::GetTime());
        if (!label.empty()) {
          const float used = face.height * 0.25f + side;
          face = {face.x + used, face.y, face.width - used - face.height * 0.2f, face.height};
        }
      }
      const GuiRect ink = DrawBoxedText(list, fonts, textSize, face, label, TextAlign::Center, textColor);
      if (e.text && recordTexts_)
        drawnTexts_.push_back({e.object->name(), e.text->Get(), face, ink, r, layerAt(index), e.autoPlaced});
      if (auto hint = keyHints_.find(e.button->keyHint); !e.button->keyHint.empty() && hint != keyHints_.end()) {
        // The key or pad button that holds it, on a dark tab inside the top right corner.
        const float size = std::max(12.0f, 18.0f * scale);
        const ImVec2 extent =
            FontFor(fonts, size, hint->second)->CalcTextSizeA(size, FLT_MAX, 0.0f, hint->second.c_str());
        const float pad = 4.0f * scale;
        const float w = std::min(extent.x + 2 * pad, r.width - 4 * pad), h = size * 1.25f;
        const GuiRect tab{r.x + r.width - w - 2 * pad, r.y + (held ? lip : 0.0f) + 2 * pad, w, h};
        list.AddRectFilled(ImVec2(tab.x, tab.y), ImVec2(tab.x + tab.width, tab.y + tab.height),
                           ToColor(0, 0, 0, 0.55f * tint.a), 4.0f * scale);
        const GuiRect ink =
            DrawBoxedText(list, fonts, size, tab, hint->second, TextAlign::Center, {1, 1, 1, 0.9f * tint.a});
        if (recordTexts_)
          drawnTexts_.push_back({e.object->name() + ":key", hint->second, tab, ink, r, layerAt(index), false});
      }
      continue;
    }
    if (e.image) {
      const std::string& name = e.image->picture.name;
      const bool wholeFilm = e.image->picture && !PictureKeepsSquare(name) &&
                             (e.image->fillMethod == UiImage::FillMethod::Radial || e.image->fillAmount >= 1.0f);
      if (wholeFilm && films_) {
        const Color tint = Clamped(e.image->tint());
        // A film of pictures is drawn here; any other through a picture of its own.
        if (!DrawPhotoFilm(list, name, PictureFrame::Of(r), tint, ImGui::GetTime(), films_->photos())) {
          const FilmPicture film = films_->Frame(e.object, name, r, ImGui::GetTime());
          list.AddImage(film.texture, film.min, film.max, film.uvMin, film.uvMax, ToColor(tint));
        }
        done.changing = true;
        // A film fills its box with sky and road; its outer pixels may be partly covered.
        if (tint.a >= 1.0f && sorter) sorter->CoverOpaque(ImVec2(r.x + 1, r.y + 1), ImVec2(r.x + r.width - 1, r.y + r.height - 1));
      } else if (e.image->picture) {
        // A picture's parts that stay the same (a dial, a clock's face) are an element of
        // their own, so they can join the still layer while the hand goes on moving. Two
        // captures: small enough for the function to hold without allocating, every frame.
        const std::function<void()> beforeMoving = [&done, image = e.image] {
          if (!done.layers) return;
          done.layers->EndElement(done.key, done.live);
          done.layers->StartElement();
          done.key = image;
        };
        DrawPictureIn(list, e.image->picture.name, r, Clamped(e.image->tint()), e.image->fillAmount,
                      e.image->fillMethod, beforeMoving);
      }
      else
        DrawPlainImage(list, *e.image, r, scale);
    }
    if (e.text) {
      const UiText& t = *e.text;
      const float size = std::min(t.fontSize * scale, r.height * 1.1f);
      float alpha = t.alpha;
      if (t.blink > 0.0f) {
        const double phase = std::fmod(ImGui::GetTime(), static_cast<double>(t.blink)) / t.blink;
        alpha *= 0.25f + 0.75f * static_cast<float>(0.5 + 0.5 * std::cos(phase * 6.283185307179586));
      }
      const GuiRect ink =
          DrawBoxedText(list, fonts, size, r, t.Get(), AlignOf(t), {t.color.x, t.color.y, t.color.z, alpha}, t.wrap);
      if (recordTexts_)
        drawnTexts_.push_back({e.object->name(), t.Get(), r, ink, panelOf(index), layerAt(index), e.autoPlaced});
    }
  }

  // The pointer's button lost its ImGui item (hidden, covered, or the pointer came up):
  // once the pointer and navigation are up, it gets its release.
  if (UiButton* held = pointerHeld_.get()) {
    const bool pointerDown = io.MouseDown[0];
    if (!pointerHeldActive && !pointerDown) {
      pointerHeld_ = nullptr;
      engine.Guard([&] { held->Release(); });
    }
  } else {
    pointerHeld_ = nullptr;
  }
}

}  // namespace tr
