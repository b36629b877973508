#pragma once
// Draws one ImGui draw list into a picture of our own (the still layer, a film's frame):
// cleared to nothing first, and the window's framebuffer, viewport, clear colour and
// scissor left as they were. Needs the window's drawing context.

#include <imgui.h>

namespace tr {

// `displayPos` and `displaySize` are in interface points; `scale` turns them into pixels.
void DrawIntoFramebuffer(ImDrawList& list, unsigned framebuffer, ImVec2 displayPos, ImVec2 displaySize, ImVec2 scale);

}  // namespace tr
