#pragma once
// The scenes' own interface drawn with Dear ImGui: every live UiText, UiButton and
// UiImage of the loaded scenes, placed by its UiRect or else in automatic columns
// (buttons on the right, texts and bars on the left, in scene order). Needs a current
// ImGui frame and no window system, so tests drive it with a bare ImGui context.

#include <string_view>

#include <imgui.h>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/ui/immediate_gui.h"

namespace tr {

// Opens the full-window, see-through ImGui window everything is drawn into; close it
// with ImGui::End().
void BeginInterfaceWindow();

// Draws the scenes' elements into the current window. A button is pressed when the
// pointer goes down on it and released when it comes up (hold buttons: throttle, brake).
void DrawSceneInterface(Engine& engine, ImFont* font);

ImU32 ToColor(float r, float g, float b, float a);
inline ImVec2 ToIm(Vector2 v) { return {v.x, v.y}; }
// A text centred (or left-aligned) in a box, clipped to it, with a dark shadow so it
// reads over any scene.
void CenteredText(ImDrawList& list, ImFont* font, float size, const GuiRect& r, std::string_view text, bool alignLeft);

}  // namespace tr
