/*
 * Keeps the interface's unchanging elements as a texture and lays that texture over the scene as a
 * set of rectangles, so the elements need not be drawn anew each frame. After Prepare, a frame
 * runs in a fixed order: Lay sizes the texture, works out which squares matter and queues a
 * callback; Refresh redraws and reads back the texture if the layer's hash moved, then has Plan
 * fill the vertex buffer; the callback finally runs Draw. The flag planned_ ties them together:
 * whatever makes the rectangles stale clears it, Plan sets it, and Draw does nothing without it.
 */
#include "platform/ui/interface_copy.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/ui/offscreen_draw.h"

namespace tr {

namespace {

// Corners in window pixels from the top left; a fill's colour rides on every corner but
// counts once (flat), which the software renderer draws cheaper than a shaded one.
constexpr const char* kVertexShader = R"(#version 330 core
uniform vec2 Size;
layout(location = 0) in vec2 Position;
layout(location = 1) in vec4 Color;
out vec2 Frag_UV;
flat out vec4 Frag_Color;
void main() {
  // The picture's rows run from the bottom, as the window's do.
  Frag_UV = vec2(Position.x / Size.x, 1.0 - Position.y / Size.y);
  Frag_Color = Color;
  gl_Position = vec4(Position.x / Size.x * 2.0 - 1.0, 1.0 - Position.y / Size.y * 2.0, 0.0, 1.0);
}
)";
constexpr const char* kFillShader = R"(#version 330 core
flat in vec4 Frag_Color;
out vec4 Out_Color;
void main() { Out_Color = Frag_Color; }
)";
constexpr const char* kCopyShader = R"(#version 330 core
uniform sampler2D Picture;
in vec2 Frag_UV;
out vec4 Out_Color;
void main() { Out_Color = texture(Picture, Frag_UV); }
)";

// The vertex as it lies in the buffer. Prepare describes this layout to the shaders through
// offsetof, so a change of field types here needs the matching attribute call changed too.
struct Corner {
  float x, y;
  unsigned char rgba[4];
};

// `pixel` as the picture is read back: red, green, blue and alpha bytes.
void AddRect(std::vector<Corner>& to, const PixelRect& r, std::uint32_t pixel) {
  // The lowest byte is red and the highest alpha: 0x80402010 gives red 0x10, green 0x20, blue 0x40
  // and alpha 0x80.
  const Corner c{0, 0,
                 {static_cast<unsigned char>(pixel), static_cast<unsigned char>(pixel >> 8),
                  static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 24)}};
  const auto at = [&](int x, int y) {
    Corner k = c;
    k.x = static_cast<float>(x);
    k.y = static_cast<float>(y);
    return k;
  };
  // Two triangles that share the diagonal from (x0, y0) to (x1, y1), so a rectangle adds six
  // corners. The run lengths kept by Plan count these corners, not rectangles.
  for (const Corner& k : {at(r.x0, r.y0), at(r.x1, r.y0), at(r.x1, r.y1), at(r.x0, r.y0), at(r.x1, r.y1), at(r.x0, r.y1)})
    to.push_back(k);
}

}  // namespace

std::optional<std::string> InterfaceCopy::Prepare() {
  fillProgram_.emplace(kVertexShader, kFillShader);
  copyProgram_.emplace(kVertexShader, kCopyShader);
  // Both programs stand or fall together, which lets Lay and Refresh test fillProgram_ alone. The
  // message goes into a local string first, because p points at nothing once the programs are
  // reset.
  for (const GlProgram* p : {&*fillProgram_, &*copyProgram_}) {
    if (p->ok()) continue;
    std::string error = p->error();
    fillProgram_.reset();
    copyProgram_.reset();
    return error;
  }
  fillSize_ = fillProgram_->Uniform("Size");
  copySize_ = copyProgram_->Uniform("Size");
  copyPicture_ = copyProgram_->Uniform("Picture");
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  // The caller's bindings are noted here and put back below, so preparing leaves the context's
  // vertex array and buffer as they were.
  GLint boundArray = 0, boundBuffer = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &boundArray);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &boundBuffer);
  glBindVertexArray(vertexArray_);
  // The buffer must be bound before the attribute pointers are set, since each pointer records the
  // buffer bound at that moment. Draw can then bind the vertex array alone, and Plan can refill
  // the same buffer without describing it again.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Corner), reinterpret_cast<const void*>(offsetof(Corner, x)));
  glEnableVertexAttribArray(1);
  // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Corner), reinterpret_cast<const void*>(offsetof(Corner, rgba)));
  glBindVertexArray(static_cast<GLuint>(boundArray));
  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(boundBuffer));
  return std::nullopt;
}

// Names that are 0 are skipped and every name is zeroed afterwards, so a second call, such as the
// destructor's after an explicit release, deletes nothing twice. The zeroed size makes the next
// Lay with a usable window build a new picture.
void InterfaceCopy::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  fillProgram_.reset();
  copyProgram_.reset();
  framebuffer_ = texture_ = vertexBuffer_ = vertexArray_ = 0;
  width_ = height_ = 0;
  drawn_ = planned_ = false;
  opaqueFills_ = opaqueCopies_ = copies_ = clearFills_ = 0;
}

// A picture of a new size holds nothing of the layer yet. Clearing drawn_ forces Refresh to draw
// it even when the layer's hash is the same as before.
void InterfaceCopy::Make(int width, int height) {
  MakePictureTarget(texture_, framebuffer_, width, height);
  width_ = width;
  height_ = height;
  drawn_ = planned_ = false;
}

void InterfaceCopy::Lay(InterfaceLayers& layers, ImDrawList& background) {
  // With nothing still to show, no callback is queued, and the frame pays nothing for the copy.
  if (layers.stillEmpty() || !fillProgram_) return;
  const ImGuiIO& io = ImGui::GetIO();
  const float sx = io.DisplayFramebufferScale.x > 0 ? io.DisplayFramebufferScale.x : 1.0f;
  const float sy = io.DisplayFramebufferScale.y > 0 ? io.DisplayFramebufferScale.y : 1.0f;
  // DisplaySize is in ImGui's units and the picture in framebuffer pixels: 1280 units at a scale
  // of 1.5 make 1920 pixels. A window with no area leaves here, before a picture of zero size
  // could be asked for.
  const int width = static_cast<int>(std::lround(io.DisplaySize.x * sx));
  const int height = static_cast<int>(std::lround(io.DisplaySize.y * sy));
  if (width <= 0 || height <= 0) return;
  if (width != width_ || height != height_) Make(width, height);
  const float w = io.DisplaySize.x, h = io.DisplaySize.y;
  const std::uint64_t squares = layers.squaresHash();
  // The squares are worked out again only when they could differ. A new picture size is covered as
  // well, because Make has just cleared planned_.
  if (!planned_ || squares != laidSquares_ || w != laidSize_.x || h != laidSize_.y) {
    laidSquares_ = squares;
    laidSize_ = ImVec2(w, h);
    // TilesFor has to come before tilesAcross, as it is what sets the width of the grid. It also
    // keeps that width at 1 or more, so the division below is defined.
    squares_ = layers.TilesFor(w, h);
    across_ = layers.tilesAcross();
    const int down = static_cast<int>(squares_.size()) / across_;
    const float tile = InterfaceLayers::kTile;
    // One more edge than there are squares. Neighbours share a rounded edge, so they neither
    // overlap nor leave a gap: tiles of 10 units at a scale of 1.25 would have edges at 0, 13, 25
    // and 38.
    columnEdges_.resize(static_cast<std::size_t>(across_) + 1);
    rowEdges_.resize(static_cast<std::size_t>(down) + 1);
    for (int x = 0; x <= across_; ++x)
      columnEdges_[static_cast<std::size_t>(x)] = static_cast<int>(std::lround(static_cast<float>(x) * tile * sx));
    for (int y = 0; y <= down; ++y)
      rowEdges_[static_cast<std::size_t>(y)] = static_cast<int>(std::lround(static_cast<float>(y) * tile * sy));
    planned_ = false;
  }
  // The callback runs later, when ImGui's lists are rendered, so it sees the plan Refresh makes in
  // between. The list holds a bare pointer to this object, which must stay alive and in place
  // until then.
  background.AddCallback([](const ImDrawList*, const ImDrawCmd* cmd) { static_cast<const InterfaceCopy*>(cmd->UserCallbackData)->Draw(); },
                         this);
  // Draw changes the program, viewport, scissor and blending. This request makes the renderer set
  // its own state again before the commands that follow.
  background.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

void InterfaceCopy::Refresh(const InterfaceLayers& layers, const ImDrawData& frame) {
  if (layers.stillEmpty() || !texture_ || !fillProgram_) return;
  // A change in the squares alone does not come in here: the picture and its pixels still hold,
  // and only the plan below is made again.
  if (!drawn_ || drawnHash_ != layers.stillHash()) {
    DrawIntoFramebuffer(const_cast<ImDrawList&>(layers.still()), framebuffer_, frame.DisplayPos, frame.DisplaySize,
                        frame.FramebufferScale);
    drawn_ = true;
    drawnHash_ = layers.stillHash();
    // What it shows decides how it is put on screen.
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    GLint boundFramebuffer = 0, packAlignment = 4;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &boundFramebuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // Rows of four-byte pixels need no padding at this alignment, so the read fills pixels_
    // exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // In the order a software renderer reads quickest (measured).
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(boundFramebuffer));
    planned_ = false;
  }
  if (!planned_) Plan();
}

// Turns the planned rectangles into four runs of corners, one behind the other in a single buffer.
// Draw steps through the runs in the same order, so the order here and there must change together.
void InterfaceCopy::Plan() {
  const CopySquares plan = PlanCopySquares(pixels_, width_, height_, squares_, across_, columnEdges_, rowEdges_);
  // In the order they are drawn: what needs nothing of the scene, then what is blended.
  std::vector<Corner> corners;
  for (const CopySquares::Fill& f : plan.fills)
    if (f.pixel >> 24 == 0xff) AddRect(corners, f.rect, f.pixel);
  // Each count is what the list has grown by since the run before. Three opaque fills give 18; two
  // opaque copies then bring the list to 30, and their own count is 30 - 18 = 12.
  opaqueFills_ = static_cast<int>(corners.size());
  // The colour is 0 because the copy shader takes its colour from the picture and ignores this
  // one.
  for (const PixelRect& r : plan.opaqueCopies) AddRect(corners, r, 0);
  opaqueCopies_ = static_cast<int>(corners.size()) - opaqueFills_;
  for (const PixelRect& r : plan.copies) AddRect(corners, r, 0);
  copies_ = static_cast<int>(corners.size()) - opaqueFills_ - opaqueCopies_;
  for (const CopySquares::Fill& f : plan.fills)
    if (f.pixel >> 24 != 0xff) AddRect(corners, f.rect, f.pixel);
  clearFills_ = static_cast<int>(corners.size()) - opaqueFills_ - opaqueCopies_ - copies_;
  GLint boundBuffer = 0;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &boundBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(Corner)), corners.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(boundBuffer));
  planned_ = true;
}

void InterfaceCopy::Draw() const {
  // The callback may be queued without a plan, when Refresh was not called or left early; then
  // nothing is drawn.
  if (!planned_ || opaqueFills_ + opaqueCopies_ + copies_ + clearFills_ == 0) return;
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  // Each rectangle lies where the plan put it; ImGui's clip of the last command does not apply.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width_, height_);
  glBindVertexArray(vertexArray_);
  // Opaque pixels replace the scene: nothing of it need be read.
  glDisable(GL_BLEND);
  int first = 0;
  if (opaqueFills_) {
    glUseProgram(fillProgram_->id());
    glUniform2f(fillSize_, w, h);
    glDrawArrays(GL_TRIANGLES, first, opaqueFills_);
  }
  // The offset moves on whether or not the run was drawn, since an empty run adds 0.
  first += opaqueFills_;
  // Uniforms go to the program in use, so it is selected before they are set. It stays selected
  // for both runs of copies.
  glUseProgram(copyProgram_->id());
  glUniform2f(copySize_, w, h);
  glUniform1i(copyPicture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  if (opaqueCopies_) glDrawArrays(GL_TRIANGLES, first, opaqueCopies_);
  first += opaqueCopies_;
  // The picture holds colours already weighed by their cover, as blending with the
  // interface's own rule leaves them: put over the scene they count once.
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (copies_) glDrawArrays(GL_TRIANGLES, first, copies_);
  first += copies_;
  // Partly clear fills use the blending set above. A stored pixel of 128 in all four channels adds
  // about half of white and keeps about half of the scene.
  if (clearFills_) {
    glUseProgram(fillProgram_->id());
    glUniform2f(fillSize_, w, h);
    glDrawArrays(GL_TRIANGLES, first, clearFills_);
  }
}

}  // namespace tr
