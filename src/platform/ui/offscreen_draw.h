#pragma once
// Pictures of our own that the interface draws into (the still layer, a film's frames):
// making one, and drawing one ImGui draw list into it, cleared to nothing first, with the
// window's framebuffer, viewport, clear colour and scissor left as they were. Needs the
// window's drawing context.

#include <imgui.h>

namespace tr {

// Makes `texture` (and `framebuffer`, drawing into it) a `width` by `height` picture in the
// window's byte order, so a copy into the window need not reorder every pixel; either name
// is made first if it is 0. The bound texture and framebuffer are left as they were.
void MakePictureTarget(unsigned& texture, unsigned& framebuffer, int width, int height);

// `displayPos` and `displaySize` are in interface points; `scale` turns them into pixels.
void DrawIntoFramebuffer(ImDrawList& list, unsigned framebuffer, ImVec2 displayPos, ImVec2 displaySize, ImVec2 scale);

}  // namespace tr
