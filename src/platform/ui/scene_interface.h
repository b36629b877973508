#pragma once
// The scenes' own interface drawn with Dear ImGui: every live UiText, UiButton and
// UiImage of the loaded scenes, in scene order, placed by its UiRect (inside the
// rectangle of the nearest parent that has one, or the window) or else in automatic
// columns (buttons on the right, texts and bars on the left). Needs a current ImGui
// frame and no window system, so tests drive it with a bare ImGui context.
//
// Buttons are held: the press runs when a pointer goes down on one, the release when
// that pointer comes up, wherever it is and even if the button was hidden meanwhile.
// The pointers are the mouse and any number of touch fingers, each holding its own
// button, so a thumb can keep the throttle down while the other steers. Input goes to
// what is on top, as InterfaceLayout says for keys and pads too; the run's
// InterfaceFocus (keys and pads) is drawn as a yellow ring on its button.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/ui/color.h"
#include "platform/ui/film_source.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/interface_layers.h"
#include "platform/ui/ui_button.h"

namespace tr {

// The fonts the interface writes with: `regular` has every glyph the game shows,
// `large` (may be null) only Latin letters and digits, built big for the big read-outs.
struct InterfaceFonts {
  ImFont* regular = nullptr;
  ImFont* large = nullptr;
  float largeFromPixels = 40.0f;  // texts this big or bigger use `large`
};

// Opens the full-window, see-through ImGui window everything is drawn into, focused so
// that keyboard and gamepad navigation reach its buttons; close it with ImGui::End().
void BeginInterfaceWindow();

// A text the last Draw put on screen, where it put it (ImGui window points).
struct DrawnText {
  std::string object;
  std::string text;
  GuiRect rect;             // the box it was given
  GuiRect ink;              // where its glyphs went (inside the box: the text fits)
  GuiRect panel;            // what it is written on: its button, or the nearest panel around it (or the window)
  int layer = 0;            // modal layers under it: texts of one layer must not overlap
  bool autoPlaced = false;  // in the automatic columns, not by a UiRect
};

class SceneInterface {
 public:
  // Draws the scenes' elements into the current window and runs their buttons. With
  // `covered` (a screen lies over the game) everything is drawn but takes no input;
  // releases still arrive.
  void Draw(Engine& engine, const InterfaceFonts& fonts, bool covered = false);

  // Touch fingers, in ImGui's window points; handled at the start of the next Draw
  // against the buttons where the last Draw put them.
  void FingerDown(std::int64_t finger, ImVec2 at);
  void FingerUp(std::int64_t finger);

  // Every text of the last Draw, in drawing order, kept only once asked for: for
  // screenshots that check them (a plain frame copies no strings).
  void RecordTexts(bool on) { recordTexts_ = on; }
  const std::vector<DrawnText>& drawnTexts() const { return drawnTexts_; }

  // What to write on a button's corner for its keyHint action ("throttle" -> "W"); an
  // action missing here shows nothing.
  void SetKeyHints(std::map<std::string, std::string, std::less<>> hints) { keyHints_ = std::move(hints); }

  // Keep what stays the same from frame to frame in a still layer (see InterfaceLayers)
  // instead of drawing it into the window's list; its owner draws and copies that layer.
  void UseLayers(bool on) { useLayers_ = on; }
  InterfaceLayers* layers() { return useLayers_ && layers_ ? &*layers_ : nullptr; }
  // Films shown as the pictures `films` draws of them (a window's), instead of their
  // shapes every frame; null draws the shapes.
  void UseFilms(FilmSource* films) { films_ = films; }

 private:
  struct Placed {
    Ref<UiButton> button;
    GuiRect rect;
  };
  struct FingerEvent {
    std::int64_t finger;
    bool down;
    ImVec2 at;
  };

  void HandleFingers(Engine& engine);

  std::vector<Placed> placed_;  // the last Draw's buttons and panels that take input, in drawing order
  std::vector<FingerEvent> fingerEvents_;
  std::vector<DrawnText> drawnTexts_;
  bool recordTexts_ = false;
  std::map<std::string, std::string, std::less<>> keyHints_;
  std::map<std::int64_t, Ref<UiButton>> fingersHeld_;
  Ref<UiButton> pointerHeld_;  // pressed through ImGui: mouse or navigation
  bool useLayers_ = false;
  FilmSource* films_ = nullptr;
  std::optional<InterfaceLayers> layers_;  // made in the first Draw, once ImGui is up
};

ImU32 ToColor(float r, float g, float b, float a);
inline ImU32 ToColor(const Color& c) { return ToColor(c.r, c.g, c.b, c.a); }
inline ImVec2 ToIm(Vector2 v) { return {v.x, v.y}; }

// A raised button face (its lip, face, top band and edge; sunk when held; a yellow ring
// when navigation is on it), `scale` screen pixels per reference pixel.
void DrawRaisedButton(ImDrawList& list, const GuiRect& r, Color face, bool held, bool hovered, bool focused,
                      bool interactable, float scale);

enum class TextAlign { Left, Center, Right };
// A text in a box, vertically centred, with a dark shadow so it reads over any scene,
// broken into lines at the box's width when `wrap`, and written smaller when it would
// not fit the box otherwise. `size` is in pixels; the font is chosen from `fonts` by
// size. Returns where its glyphs went.
GuiRect DrawBoxedText(ImDrawList& list, const InterfaceFonts& fonts, float size, const GuiRect& r,
                      std::string_view text, TextAlign align, Color color, bool wrap = false);

}  // namespace tr
