#pragma once
// Menus without a mouse: one focused button among those a press can reach (what is on
// top, see InterfaceLayout), moved by direction commands to the nearest button that way,
// pressed by Press, and Back / Pause that press the top layer's cancel button.
//
// The focus is kept on a reachable button marked focusable: when its button goes away
// or is covered (a popup opens) it falls back to the one it had before, if that can be
// reached again (the popup closed), else to the top layer's button marked focusFirst,
// else its first one. Ride controls are not focusable, so a ride shows no focus and its
// steering keys move nothing. A covering screen (advert, games-service lists) takes the
// commands itself through TakeScreenCommand.
//
// Owned by the run (window or headless) and registered as an engine service, so the
// window's interface draws the focus frame and the covering screens find it.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/missing_reference.h"
#include "platform/ui/interface_layout.h"
#include "platform/ui/ui_button.h"

namespace tr {

class Engine;

enum class UiCommand {
  Up,
  Down,
  Left,
  Right,
  Press,  // Return, Space, the pad's A: the focused button
  Back,   // the pad's B, Backspace: the cancel button where there is a focus (menus, panels)
  Pause,  // Escape, P, the pad's Start: the cancel button whatever is up (pause in a ride)
};

// The word a scenario or a log uses for a command ("up", "press", "back", ...), and back.
std::string_view UiCommandName(UiCommand command);
std::optional<UiCommand> UiCommandFromName(std::string_view name);

class InterfaceFocus {
 public:
  // Brings the focus onto a reachable, focusable button of the layout (or none).
  void Settle(const InterfaceLayout& layout);

  // Carries out one command against the layout. False when nothing took it: no focus to
  // move or press, no cancel button for Back or Pause (the caller may then give Pause
  // another meaning, such as the start button where no layer is up).
  bool Apply(UiCommand command, const InterfaceLayout& layout, Engine& engine);

  // Moves the focus to the next reachable, focusable button in scene order (`by` 1) or to
  // the one before it (-1), round from the last to the first: the way through a screen of
  // a stick with one axis (the cabinet's). False when there is no focus to move.
  bool Step(int by, const InterfaceLayout& layout);

  // The mouse pressed that button: the focus follows it when it is focusable.
  void PointedAt(UiButton* button);

  // The focused button, if the layout shows it where keys reach it (none during a ride).
  UiButton* FocusedIn(const InterfaceLayout& layout) const {
    return IsCandidate(layout, focused_.get()) ? focused_.get() : nullptr;
  }

  // A covering screen reads the command a player gave while it was up (one at a time).
  void CoverThisFrame() { coveredNow_ = true; }
  bool coveredLastFrame() const { return coveredLast_; }
  void GiveScreenCommand(UiCommand command) { screenCommand_ = command; }
  std::optional<UiCommand> TakeScreenCommand();
  // Once a frame before the engine's frame: the covering request of the frame just run
  // becomes the one keys are judged by.
  void NextFrame();

 private:
  std::vector<std::size_t> Candidates(const InterfaceLayout& layout) const;
  bool IsCandidate(const InterfaceLayout& layout, const UiButton* button) const;
  std::optional<std::size_t> Nearest(const InterfaceLayout& layout, std::size_t from, UiCommand direction) const;
  UiButton* CancelButton(const InterfaceLayout& layout) const;

  Ref<UiButton> focused_;
  std::vector<Ref<UiButton>> earlier_;  // focused before a popup took the focus, oldest first
  bool coveredNow_ = false, coveredLast_ = false;
  std::optional<UiCommand> screenCommand_;
};

// Tells the engine's InterfaceFocus, if the run has one, that a screen covers the game
// this frame, and hands that screen the player's command, if any.
std::optional<UiCommand> CoverForKeys(Engine& engine);

}  // namespace tr
