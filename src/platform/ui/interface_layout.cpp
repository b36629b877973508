/*
 * Gathers the live interface objects into one list with their rectangles, then answers from that
 * list which element a point, press or operation reaches. Of walks the objects once, noting stack
 * children as it goes, then places those with a UiRect through Placer, gives the others column
 * slots, and last looks for modal images. The queries keep those rectangles and indexes but read
 * the components afresh, so a button disabled after the layout stops being reachable at once.
 */
#include "platform/ui/interface_layout.h"

#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_stack.h"
#include "platform/ui/ui_text.h"

namespace tr {

namespace {

// A disabled or destroyed component counts as absent, so an object whose UiRect is switched off
// moves to the automatic columns.
template <class T>
T* LiveComponent(const SceneObject& object) {
  T* c = object.GetComponent<T>();
  return c && c->enabled() && !c->destroyed() ? c : nullptr;
}

// Rectangles of the objects that carry a UiRect, each inside its nearest placed parent.
class Placer {
 public:
  Placer(float width, float height) : window_{0, 0, width, height}, scale_(UiScale(width, height)) {}

  // Live children of stacks, in scene order: they must all be known before one is placed.
  void NoteStacked(const SceneObject& o) {
    if (o.parent() && LiveComponent<UiStack>(*o.parent()) && LiveComponent<UiRect>(o))
      stacked_[o.parent()].push_back(&o);
  }

  GuiRect Place(const SceneObject& o) {
    // Many children can share a parent, so each rectangle is worked out once and then looked up.
    if (auto it = memo_.find(&o); it != memo_.end()) return it->second;
    GuiRect container = window_;
    // Parents without a live UiRect are passed over, so the container may be several levels up,
    // and is the window when none has one.
    for (const SceneObject* p = o.parent(); p; p = p->parent()) {
      if (LiveComponent<UiRect>(*p)) {
        container = Place(*p);
        break;
      }
    }
    // Dereferenced unchecked: the object must have a live UiRect, which Of, NoteStacked and the
    // loop above test first.
    const UiRect& r = *LiveComponent<UiRect>(o);
    if (const UiStack* stack = o.parent() ? LiveComponent<UiStack>(*o.parent()) : nullptr) {
      // Its slot: under the live children before it.
      float used = 0;
      // With spacing 10 and scale 2, siblings 40 and 60 high put the third child at (40 + 10) * 2
      // + (60 + 10) * 2 = 240 below the container's top.
      for (const SceneObject* sibling : stacked_[o.parent()]) {
        if (sibling == &o) break;
        used += (LiveComponent<UiRect>(*sibling)->size.y + stack->spacing) * scale_;
      }
      container = {container.x, container.y + used, container.width, r.size.y * scale_};
    }
    const GuiRect placed = PlaceAnchoredIn({r.anchorMin, r.anchorMax, r.pivot, r.offset, r.size}, container, scale_);
    memo_[&o] = placed;
    return placed;
  }

  float scale() const { return scale_; }

 private:
  GuiRect window_;
  float scale_;
  std::unordered_map<const SceneObject*, GuiRect> memo_;
  std::unordered_map<const SceneObject*, std::vector<const SceneObject*>> stacked_;
};

bool Bound(const UiButton& b) { return !b.onPress.empty() || !b.onRelease.empty(); }

bool Pressable(const UiButton& b) { return b.enabled() && b.interactable && b.object().IsLive(); }

// "Object/Component.Operation" as written in the scene names that operation.
bool Runs(const BoundOperation& op, std::string_view operation) {
  const std::string_view text = op.text;
  const auto slash = text.rfind('/');
  // "Menu/PanelSwitch.Show" matches "PanelSwitch.Show"; a text without a slash is compared whole.
  return (slash == std::string_view::npos ? text : text.substr(slash + 1)) == operation;
}

}  // namespace

bool RectContains(const GuiRect& r, float x, float y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

InterfaceLayout InterfaceLayout::Of(Engine& engine, float width, float height, bool covered) {
  InterfaceLayout layout;
  layout.width_ = width;
  layout.height_ = height;
  layout.covered_ = covered;
  Placer placer(width, height);
  layout.scale_ = placer.scale();
  std::vector<std::size_t> autoButtons, autoTexts;
  std::vector<LaidOutElement>& elements = layout.elements_;
  for (SceneObject* object : engine.AllObjects()) {
    if (!object->IsLive()) continue;
    LaidOutElement e{
        object, LiveComponent<UiButton>(*object), LiveComponent<UiText>(*object), LiveComponent<UiImage>(*object), {},
        false};
    // Comes before the skip below, so a child with a UiRect but nothing to draw still takes up its
    // slot in the stack.
    placer.NoteStacked(*object);
    if (!e.button && !e.text && !e.image) continue;
    e.autoPlaced = !LiveComponent<UiRect>(*object);
    // Kept as indexes, since growing the vector would leave pointers into it dangling.
    if (e.autoPlaced) (e.button ? autoButtons : autoTexts).push_back(elements.size());
    elements.push_back(e);
  }
  for (LaidOutElement& e : elements)
    if (!e.autoPlaced) e.rect = placer.Place(*e.object);
  const std::vector<GuiRect> buttonSlots =
      ColumnSlots(static_cast<int>(autoButtons.size()), ColumnSide::Right, kButtonColumn, width, height);
  const std::vector<GuiRect> textSlots =
      ColumnSlots(static_cast<int>(autoTexts.size()), ColumnSide::Left, kTextColumn, width, height);
  for (std::size_t i = 0; i < autoButtons.size(); ++i) elements[autoButtons[i]].rect = buttonSlots[i];
  for (std::size_t i = 0; i < autoTexts.size(); ++i) elements[autoTexts[i]].rect = textSlots[i];
  // The last modal image wins: with modals at 3 and 7, elements 0 to 6 go deaf while 7 itself
  // still takes input and blocks what is under it.
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (elements[i].image && elements[i].image->modal) {
      layout.firstLive_ = i;
      layout.modalUp_ = true;
    }
  }
  return layout;
}

bool InterfaceLayout::TakesInput(std::size_t index) const {
  if (covered_ || index < firstLive_ || index >= elements_.size()) return false;
  const LaidOutElement& e = elements_[index];
  if (e.rect.width <= 0 || e.rect.height <= 0) return false;
  // The button decides even when the object has an image too: unbound, it lets the pointer through
  // to what lies below. A bound one that is not interactable still takes the input, so nothing
  // under it is pressed by mistake.
  if (e.button) return Bound(*e.button);
  return e.image != nullptr;
}

bool InterfaceLayout::Reachable(std::size_t index) const {
  return TakesInput(index) && elements_[index].button && Pressable(*elements_[index].button);
}

std::optional<std::size_t> InterfaceLayout::TopAt(float x, float y) const {
  // Counts down without the unsigned index passing zero inside the loop: three elements are tried
  // as 2, 1, 0.
  for (std::size_t i = elements_.size(); i-- > 0;) {
    if (!TakesInput(i)) continue;
    if (RectContains(elements_[i].rect, x, y)) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> InterfaceLayout::IndexOf(const UiButton* button) const {
  // Elements without a button hold null, so a null argument would otherwise match the first of
  // them.
  if (!button) return std::nullopt;
  for (std::size_t i = 0; i < elements_.size(); ++i)
    if (elements_[i].button == button) return i;
  return std::nullopt;
}

UiButton* InterfaceLayout::ReachableRunning(std::string_view operation) const {
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    if (!Reachable(i)) continue;
    for (const BoundOperation& op : elements_[i].button->onPress)
      if (Runs(op, operation)) return elements_[i].button;
  }
  return nullptr;
}

}  // namespace tr
