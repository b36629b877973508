#include "platform/ui/interface_copy.h"

#include <epoxy/gl.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/ui/offscreen_draw.h"

namespace tr {

namespace {

// The picture holds colours already weighed by their cover, as blending with the
// interface's own rule leaves them: copied over the scene they count once.
void BlendWeighed(const ImDrawList*, const ImDrawCmd*) {
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

void InterfaceCopy::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  framebuffer_ = texture_ = 0;
  width_ = height_ = 0;
  drawn_ = false;
}

void InterfaceCopy::Make(int width, int height) {
  MakePictureTarget(texture_, framebuffer_, width, height);
  width_ = width;
  height_ = height;
  drawn_ = false;
}

void InterfaceCopy::Lay(InterfaceLayers& layers, ImDrawList& background) {
  if (layers.stillEmpty()) return;
  const ImGuiIO& io = ImGui::GetIO();
  const float sx = io.DisplayFramebufferScale.x > 0 ? io.DisplayFramebufferScale.x : 1.0f;
  const float sy = io.DisplayFramebufferScale.y > 0 ? io.DisplayFramebufferScale.y : 1.0f;
  const int width = static_cast<int>(std::lround(io.DisplaySize.x * sx));
  const int height = static_cast<int>(std::lround(io.DisplaySize.y * sy));
  if (width <= 0 || height <= 0) return;
  if (width != width_ || height != height_) Make(width, height);
  const float w = io.DisplaySize.x, h = io.DisplaySize.y;
  const std::uint64_t squares = layers.squaresHash();
  if (quads_.empty() || squares != laidSquares_ || w != laidSize_.x || h != laidSize_.y) {
    quads_.clear();
    laidSquares_ = squares;
    laidSize_ = ImVec2(w, h);
    const std::vector<bool>& tiles = layers.TilesFor(w, h);
    const int across = layers.tilesAcross();
    const float tile = InterfaceLayers::kTile;
    // Squares side by side in a row go as one quad, and a run of rows with the same spans
    // as one: a few quads instead of one per square.
    const int down = static_cast<int>(tiles.size()) / across;
    const auto at = [&](int x, int y) { return tiles[static_cast<std::size_t>(y * across + x)]; };
    const auto sameRow = [&](int a, int b) {
      for (int x = 0; x < across; ++x)
        if (at(x, a) != at(x, b)) return false;
      return true;
    };
    for (int row = 0; row < down;) {
      int rows = row + 1;
      while (rows < down && sameRow(row, rows)) ++rows;
      for (int x = 0; x < across;) {
        if (!at(x, row)) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < across && at(x, row)) ++x;
        quads_.push_back({ImVec2(static_cast<float>(start) * tile, static_cast<float>(row) * tile),
                          ImVec2(std::min(static_cast<float>(x) * tile, w), std::min(static_cast<float>(rows) * tile, h))});
      }
      row = rows;
    }
  }
  const ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture_));
  background.AddCallback(BlendWeighed, nullptr);
  // The picture's rows run from the bottom, as the window's do.
  for (const Quad& q : quads_)
    background.AddImage(id, q.min, q.max, ImVec2(q.min.x / w, 1.0f - q.min.y / h), ImVec2(q.max.x / w, 1.0f - q.max.y / h));
  background.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

void InterfaceCopy::Refresh(const InterfaceLayers& layers, const ImDrawData& frame) {
  if (layers.stillEmpty() || !texture_) return;
  if (drawn_ && drawnHash_ == layers.stillHash()) return;
  DrawIntoFramebuffer(const_cast<ImDrawList&>(layers.still()), framebuffer_, frame.DisplayPos, frame.DisplaySize,
                      frame.FramebufferScale);
  drawn_ = true;
  drawnHash_ = layers.stillHash();
}

}  // namespace tr
