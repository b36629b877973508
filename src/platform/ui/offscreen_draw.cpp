/*
 * Prepares a texture as a drawing target and renders a single ImGui list into such a target. Both
 * functions borrow OpenGL's global state: they read what they are about to change, do their work,
 * and put it back, so they can run in the middle of a frame.
 */
#include "platform/ui/offscreen_draw.h"

#include <epoxy/gl.h>
#include <imgui_impl_opengl3.h>

namespace tr {

void MakePictureTarget(unsigned& texture, unsigned& framebuffer, int width, int height) {
  if (!texture) glGenTextures(1, &texture);
  if (!framebuffer) glGenFramebuffers(1, &framebuffer);
  GLint boundTexture = 0, boundFramebuffer = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &boundFramebuffer);
  glBindTexture(GL_TEXTURE_2D, texture);
  // The null data only reserves storage, so the picture's contents are undefined until something
  // is drawn. Calling again with the same names gives the texture its new size.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  // Copied pixel for pixel: nothing to filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(boundFramebuffer));
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
}

void DrawIntoFramebuffer(ImDrawList& list, unsigned framebuffer, ImVec2 displayPos, ImVec2 displaySize, ImVec2 scale) {
  // The draw data only points at this one-entry array, which lives until the renderer returns.
  ImDrawList* lists = &list;
  ImDrawData data;
  data.Valid = true;
  data.CmdLists = &lists;
  data.CmdListsCount = 1;
  data.TotalVtxCount = list.VtxBuffer.Size;
  data.TotalIdxCount = list.IdxBuffer.Size;
  data.DisplayPos = displayPos;
  data.DisplaySize = displaySize;
  // A display of 800 by 600 points at scale 2 is rendered as 1600 by 1200 pixels.
  data.FramebufferScale = scale;
  GLint boundFramebuffer = 0;
  GLint viewport[4] = {};
  GLfloat clear[4] = {};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &boundFramebuffer);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  // Clearing obeys the scissor, so one left on would keep old pixels outside its box.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(&data);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(boundFramebuffer));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

}  // namespace tr
