#pragma once
// Where the scenes' interface elements sit this frame and which of them take input: the
// one answer to "what is on top" that the mouse, touch fingers, keys and pad buttons all
// ask. Pure layout maths over the live objects, so headless runs and the window agree.
//
// Elements are every live UiText, UiButton and UiImage of the loaded scenes, in scene
// order (later ones are drawn over earlier ones), placed by their UiRect (inside the
// rectangle of the nearest parent that has one, or the window) or else in the automatic
// columns (buttons on the right, texts and bars on the left). A modal UiImage makes
// everything before it deaf; a covering screen (an advert, the games service's lists)
// makes everything deaf. A button bound to no operation is only a display.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/immediate_gui.h"

namespace tr {

class Engine;
class SceneObject;
class UiButton;
class UiImage;
class UiText;

struct LaidOutElement {
  SceneObject* object = nullptr;
  UiButton* button = nullptr;
  UiText* text = nullptr;
  UiImage* image = nullptr;
  GuiRect rect;
  bool autoPlaced = false;  // in the automatic columns, not by a UiRect
};

class InterfaceLayout {
 public:
  // Lays out the live elements in a window of that size (any unit; the mouse's points
  // in the window, pixels elsewhere). `covered`: a screen lies over the whole game.
  static InterfaceLayout Of(Engine& engine, float width, float height, bool covered = false);

  const std::vector<LaidOutElement>& elements() const { return elements_; }
  float width() const { return width_; }
  float height() const { return height_; }
  float scale() const { return scale_; }
  bool covered() const { return covered_; }
  // A modal layer is up: what lies under it is out of reach.
  bool modalUp() const { return modalUp_; }

  // Whether the element takes input at all (a button or a blocking image on the top layer).
  bool TakesInput(std::size_t index) const;
  // The element at `index` is a button a press can reach now.
  bool Reachable(std::size_t index) const;
  // The topmost element that takes input under the point, if any.
  std::optional<std::size_t> TopAt(float x, float y) const;
  // The index of that button among the elements, if it is there.
  std::optional<std::size_t> IndexOf(const UiButton* button) const;
  // The first reachable button whose press runs `operation` ("Component.Operation").
  UiButton* ReachableRunning(std::string_view operation) const;

 private:
  std::vector<LaidOutElement> elements_;
  std::size_t firstLive_ = 0;  // elements before the last modal image take no input
  float width_ = 0, height_ = 0, scale_ = 1;
  bool covered_ = false;
  bool modalUp_ = false;
};

// Whether the point lies in the rectangle (right and bottom edges excluded).
bool RectContains(const GuiRect& r, float x, float y);

}  // namespace tr
