#pragma once
// The still layer of the interface (see InterfaceLayers) drawn once into a picture of the
// window's size, and copied over the scene each frame where its elements lie, in a few
// rectangles. It is drawn again only when the layer changes or the window's size does.

#include <imgui.h>

#include <cstdint>
#include <vector>

#include "platform/ui/interface_layers.h"

namespace tr {

class InterfaceCopy {
 public:
  InterfaceCopy() = default;
  InterfaceCopy(const InterfaceCopy&) = delete;
  InterfaceCopy& operator=(const InterfaceCopy&) = delete;
  ~InterfaceCopy() { Release(); }
  // Gives the picture back; while the window's drawing context is still there.
  void Release();

  // After the interface is laid out: puts the copy's squares first in `background`
  // (drawn before the changing elements). Needs the window's drawing context.
  void Lay(InterfaceLayers& layers, ImDrawList& background);
  // Before the frame's interface is drawn: draws the still layer into the picture if it
  // changed. `frame` is the frame's own draw data, for its size and scale.
  void Refresh(const InterfaceLayers& layers, const ImDrawData& frame);

 private:
  void Make(int width, int height);

  unsigned texture_ = 0, framebuffer_ = 0;
  int width_ = 0, height_ = 0;
  bool drawn_ = false;
  std::uint64_t drawnHash_ = 0;
  // The quads of the squares last laid (corners in window points), and what they were
  // laid for: the squares change far less often than every frame.
  struct Quad {
    ImVec2 min, max;
  };
  std::vector<Quad> quads_;
  std::uint64_t laidSquares_ = 0;
  ImVec2 laidSize_{};
};

}  // namespace tr
