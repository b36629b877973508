/*
 * Moves a focus between the buttons of a layout by direction commands, and presses the focused
 * button or the cancel button. Apply and Step both settle the focus first, so they work from the
 * screen as it now is and not from a button that has since been covered or destroyed. Buttons are
 * held through Ref, which reads as null once its button is gone. A screen that covers the game
 * goes another way: CoverForKeys marks the frame and collects the one waiting command, and
 * NextFrame carries the mark over to the following frame.
 */
#include "platform/ui/interface_focus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "platform/core/engine.h"
#include "platform/ui/immediate_gui.h"

namespace tr {

namespace {

constexpr std::size_t kRemembered = 8;  // popups over popups; more is never seen

// One table serves both directions, so a name and its command cannot drift apart. A new command
// needs a row here, or it is written as an empty word and cannot be read back.
constexpr std::array<std::pair<UiCommand, std::string_view>, 7> kNames{{{UiCommand::Up, "up"},
                                                                        {UiCommand::Down, "down"},
                                                                        {UiCommand::Left, "left"},
                                                                        {UiCommand::Right, "right"},
                                                                        {UiCommand::Press, "press"},
                                                                        {UiCommand::Back, "back"},
                                                                        {UiCommand::Pause, "pause"}}};

// An interval on one axis, with lo not above hi. Between {0, 10} and {14, 20} the gap is 4,
// whichever is given first.
struct Span {
  float lo, hi;
};

// How far apart two spans are (0 when they overlap).
float Gap(Span a, Span b) { return std::max({0.0f, b.lo - a.hi, a.lo - b.hi}); }

}  // namespace

std::string_view UiCommandName(UiCommand command) {
  for (const auto& [c, name] : kNames)
    if (c == command) return name;
  return "";
}

std::optional<UiCommand> UiCommandFromName(std::string_view name) {
  for (const auto& [c, n] : kNames)
    if (n == name) return c;
  return std::nullopt;
}

// The order of the tests matters: the button is read only after the layout is found to hold it.
bool InterfaceFocus::IsCandidate(const InterfaceLayout& layout, const UiButton* button) const {
  const std::optional<std::size_t> index = layout.IndexOf(button);
  return index && layout.Reachable(*index) && button->focusable;
}

// Indices come in the layout's order. Settle's choice of a first button and Step's way round the
// screen both depend on that.
std::vector<std::size_t> InterfaceFocus::Candidates(const InterfaceLayout& layout) const {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < layout.elements().size(); ++i)
    if (layout.Reachable(i) && layout.elements()[i].button->focusable) out.push_back(i);
  return out;
}

void InterfaceFocus::Settle(const InterfaceLayout& layout) {
  if (IsCandidate(layout, focused_.get())) return;
  // Back to where the focus was before a popup took it, once that can be reached again.
  while (!earlier_.empty()) {
    // Buttons destroyed meanwhile are dropped. A living one that cannot be reached yet stops the
    // search, so it and those beneath it wait for their turn. With A focused, then B in a popup,
    // then C in a popup over it, the list is A, B; closing the popups one by one brings back B,
    // then A.
    Ref<UiButton> before = earlier_.back();
    if (!before) {
      earlier_.pop_back();
      continue;
    }
    if (!IsCandidate(layout, before.get())) break;
    earlier_.pop_back();
    focused_ = before;
    return;
  }
  const std::vector<std::size_t> candidates = Candidates(layout);
  if (candidates.empty()) return;  // nothing to focus now (a ride); keep what was focused to come back to
  // Only a button that still exists is remembered. At the ninth entry the oldest is dropped.
  if (focused_) {
    earlier_.push_back(focused_);
    if (earlier_.size() > kRemembered) earlier_.erase(earlier_.begin());
  }
  std::size_t pick = candidates.front();
  for (std::size_t i : candidates)
    if (layout.elements()[i].button->focusFirst) {
      pick = i;
      break;
    }
  focused_ = Ref<UiButton>(layout.elements()[pick].button);
}

// Picks the candidate with the lowest score in the given direction, or none. `from` must be a
// valid index into the layout.
std::optional<std::size_t> InterfaceFocus::Nearest(const InterfaceLayout& layout, std::size_t from,
                                                   UiCommand direction) const {
  const GuiRect a = layout.elements()[from].rect;
  const float ax = a.x + a.width * 0.5f, ay = a.y + a.height * 0.5f;
  const bool horizontal = direction == UiCommand::Left || direction == UiCommand::Right;
  // The sign makes `along` positive for what lies the wanted way; Down is positive because y grows
  // downwards.
  const float sign = direction == UiCommand::Right || direction == UiCommand::Down ? 1.0f : -1.0f;
  std::optional<std::size_t> best;
  float bestScore = 0;
  for (std::size_t i : Candidates(layout)) {
    if (i == from) continue;
    const GuiRect b = layout.elements()[i].rect;
    const float bx = b.x + b.width * 0.5f, by = b.y + b.height * 0.5f;
    // Only what lies that way: its centre past this one's centre.
    const float along = (horizontal ? bx - ax : by - ay) * sign;
    if (along <= 1.0f) continue;
    const float alongGap = horizontal ? Gap({a.x, a.x + a.width}, {b.x, b.x + b.width})
                                      : Gap({a.y, a.y + a.height}, {b.y, b.y + b.height});
    const float acrossGap = horizontal ? Gap({a.y, a.y + a.height}, {b.y, b.y + b.height})
                                       : Gap({a.x, a.x + a.width}, {b.x, b.x + b.width});
    // That way means in line with it, or at most twice as far aside as ahead: Up never
    // jumps across the screen to a button that is mostly beside this one.
    const float aside = std::fabs(horizontal ? by - ay : bx - ax);
    // Going Down from a 100 x 40 button at (0, 0), one of the same size at (110, 50) is 50 ahead
    // and 110 aside. Their columns do not overlap and 110 exceeds 2 * 50, so it is passed over.
    if (acrossGap > 0 && aside > 2.0f * along) continue;
    // Nearest that way, and a button in line beats a closer one off to the side.
    const float score = alongGap + 2.0f * acrossGap + 0.25f * std::hypot(bx - ax, by - ay);
    if (!best || score < bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

// Searches from the last element backwards, so of several cancel buttons the latest in the layout
// wins. It need not be focusable, which is how Pause finds one when there are no candidates.
UiButton* InterfaceFocus::CancelButton(const InterfaceLayout& layout) const {
  for (std::size_t i = layout.elements().size(); i-- > 0;)
    if (layout.Reachable(i) && layout.elements()[i].button->cancel) return layout.elements()[i].button;
  return nullptr;
}

bool InterfaceFocus::Apply(UiCommand command, const InterfaceLayout& layout, Engine& engine) {
  Settle(layout);
  // The Ref is made before the press, while the button surely exists. After this the callers
  // return without reading the layout again, as the press may have changed the scene it describes.
  const auto pressAndRelease = [&](UiButton* button) {
    const Ref<UiButton> ref(button);
    engine.Guard([&] { button->Press(); });
    // The press may have destroyed it (a scene load): then there is nothing to release.
    if (UiButton* b = ref.get()) engine.Guard([&] { b->Release(); });
  };
  switch (command) {
    case UiCommand::Up:
    case UiCommand::Down:
    case UiCommand::Left:
    case UiCommand::Right: {
      const std::optional<std::size_t> from = layout.IndexOf(focused_.get());
      if (!from || !IsCandidate(layout, focused_.get())) return false;
      // With no button that way the focus stays put, yet the command still counts as taken.
      if (const std::optional<std::size_t> to = Nearest(layout, *from, command))
        focused_ = Ref<UiButton>(layout.elements()[*to].button);
      return true;
    }
    case UiCommand::Press: {
      UiButton* button = focused_.get();
      if (!button || !IsCandidate(layout, button)) return false;
      pressAndRelease(button);
      return true;
    }
    case UiCommand::Back:
    case UiCommand::Pause: {
      // Back belongs to menus and panels; Pause reaches the ride's own pause button too.
      if (command == UiCommand::Back && Candidates(layout).empty()) return false;
      UiButton* button = CancelButton(layout);
      if (!button) return false;
      pressAndRelease(button);
      return true;
    }
  }
  return false;
}

bool InterfaceFocus::Step(int by, const InterfaceLayout& layout) {
  Settle(layout);
  const std::optional<std::size_t> from = layout.IndexOf(focused_.get());
  if (!from || !IsCandidate(layout, focused_.get())) return false;
  const std::vector<std::size_t> candidates = Candidates(layout);
  const auto count = static_cast<std::ptrdiff_t>(candidates.size());
  const std::ptrdiff_t at = std::find(candidates.begin(), candidates.end(), *from) - candidates.begin();
  // The second remainder is for steps below zero: from 0 by -1 among 5 gives (-1 + 5) % 5 = 4, and
  // from 4 by 1 gives 0. The count is at least 1, because the focused button is itself a
  // candidate.
  const std::ptrdiff_t to = ((at + by) % count + count) % count;
  focused_ = Ref<UiButton>(layout.elements()[candidates[static_cast<std::size_t>(to)]].button);
  return true;
}

// Reachability is not tested here; the next Settle moves the focus on if the button cannot be
// reached.
void InterfaceFocus::PointedAt(UiButton* button) {
  if (button && button->focusable) focused_ = Ref<UiButton>(button);
}

// Reading empties the slot, so one command is acted on once.
std::optional<UiCommand> InterfaceFocus::TakeScreenCommand() { return std::exchange(screenCommand_, std::nullopt); }

// A command left unread when no screen covered the frame is thrown away, or a screen opened later
// would act on an old key.
void InterfaceFocus::NextFrame() {
  coveredLast_ = std::exchange(coveredNow_, false);
  if (!coveredLast_) screenCommand_.reset();
}

// Both marks last for one frame, so a covering screen has to call this in every frame it is up.
// The scene's buttons are blocked even when the run has no focus service.
std::optional<UiCommand> CoverForKeys(Engine& engine) {
  ImmediateGuiOf(engine).CoverSceneInterface();
  InterfaceFocus* focus = engine.FindService<InterfaceFocus>();
  if (!focus) return std::nullopt;
  focus->CoverThisFrame();
  return focus->TakeScreenCommand();
}

}  // namespace tr
