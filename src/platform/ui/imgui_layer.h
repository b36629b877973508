#pragma once
// The window's on-screen interface, drawn with Dear ImGui over the 3D frame.
//
// Each frame the engine's immediate-mode passes run between BeginPass and EndPass. The
// layer opens one full-window transparent ImGui window there, draws every live UiText,
// UiButton and UiImage of the loaded scenes into it (see SceneInterface), and serves as
// the engine's ImmediateGui so the components' own passes draw into the same window.
// RenderDrawData puts the result on screen after the renderer has drawn the scene.
//
// Mouse and touch fingers (each finger holds its own button) reach the buttons here;
// keys and pads through the run's InterfaceFocus. The CJK glyphs of the loading read-out come from a fallback font
// found at run time; without one they show as boxes and the log says so once.

#include <filesystem>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/film_frames.h"
#include "platform/ui/interface_copy.h"
#include "platform/ui/photo_textures.h"
#include "platform/ui/scene_interface.h"

struct SDL_Window;
union SDL_Event;
struct ImFont;

namespace tr {

class ImGuiLayer final : public ImmediateGuiHost, public ImmediateGui {
 public:
  // Needs the window's current OpenGL 3.3 context. Registers itself on the engine. The
  // courses' films are made of the pictures in `photoFolder` (see PhotoTextures).
  ImGuiLayer(Engine& engine, SDL_Window* window, void* glContext, std::filesystem::path photoFolder);
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;
  ~ImGuiLayer() override;

  // Feeds an event to the interface; true when the interface takes it, so the game
  // must not see it (a pointer on a button, for example).
  bool ProcessEvent(const SDL_Event& event);
  // Draws this frame's interface into the current framebuffer.
  void RenderDrawData();
  // The texts the scenes' interface drew this frame, in window points, once asked for.
  void RecordTexts(bool on) { scene_.RecordTexts(on); }
  const std::vector<DrawnText>& drawnTexts() const { return scene_.drawnTexts(); }
  void SetKeyHints(std::map<std::string, std::string, std::less<>> hints) { scene_.SetKeyHints(std::move(hints)); }

  // ImmediateGuiHost
  void BeginPass() override;
  void EndPass() override;

  // ImmediateGui
  GuiEvent currentEvent() const override { return GuiEvent::Repaint; }
  bool Button(const GuiRect& rect, std::string_view label) override;
  void Label(const GuiRect& rect, std::string_view text) override;
  void StyledLabel(const GuiRect& rect, std::string_view text, const GuiTextStyle& style) override;
  void Box(const GuiRect& rect, Color color, float rounding) override;
  void DrawPicture(const GuiRect& rect, const PictureRef& picture) override;
  Vector2 PictureSize(const PictureRef& picture) const override;
  GuiMatrix matrix() const override { return matrix_; }
  void SetMatrix(const GuiMatrix& m) override { matrix_ = m; }

 private:
  GuiRect ToPoints(const GuiRect& pixels) const;
  // A point of the pass through the drawing matrix, in ImGui's window points.
  Vector2 MapToPoints(Vector2 pixels) const;
  GuiRect Placed(const GuiRect& pixels) const;
  void LoadFont();

  Engine& engine_;
  GuiMatrix matrix_;
  SceneInterface scene_;
  InterfaceCopy copy_;  // the picture of scene_'s still layer
  FilmFrames films_;    // and of its films
  PhotoTextures photos_;  // what the courses' films are made of
  InterfaceFonts fonts_;
  float fontPixels_ = 28.0f;       // the size the regular font atlas is built at
  float largeFontPixels_ = 80.0f;  // and the large one
  bool inPass_ = false;
  bool pointerOverItem_ = false;  // last frame: the pointer was on an interface element
  bool rendered_ = false;
};

}  // namespace tr
