#pragma once
// The still layer of the interface (see InterfaceLayers) drawn once into a picture of the
// window's size, and put over the scene each frame where its elements lie: one colour
// filled where the picture shows one colour throughout a square, the picture copied
// elsewhere (see CopySquares). It is drawn again, and read back to plan that, only when
// the layer changes or the window's size does.

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/gl_program.h"
#include "platform/ui/copy_squares.h"
#include "platform/ui/interface_layers.h"

namespace tr {

class InterfaceCopy {
 public:
  InterfaceCopy() = default;
  InterfaceCopy(const InterfaceCopy&) = delete;
  InterfaceCopy& operator=(const InterfaceCopy&) = delete;
  ~InterfaceCopy() { Release(); }
  // Builds its drawing programs; needs the window's drawing context. Until it has, and if
  // it could not, the copy lays nothing: the message says why.
  std::optional<std::string> Prepare();
  // Gives the picture and the drawing programs back, while the window's drawing context is
  // still there; the copy lays nothing after it until prepared again.
  void Release();

  // After the interface is laid out: puts the copy first in `background` (drawn before the
  // changing elements). Needs the window's drawing context.
  void Lay(InterfaceLayers& layers, ImDrawList& background);
  // Before the frame's interface is drawn: draws the still layer into the picture if it
  // changed, and plans the copy again if the picture or its squares did. `frame` is the
  // frame's own draw data, for its size and scale.
  void Refresh(const InterfaceLayers& layers, const ImDrawData& frame);

 private:
  void Make(int width, int height);
  void Plan();
  // Called back while ImGui draws the background list.
  void Draw() const;

  unsigned texture_ = 0, framebuffer_ = 0;
  int width_ = 0, height_ = 0;
  bool drawn_ = false;
  std::uint64_t drawnHash_ = 0;
  std::vector<std::uint32_t> pixels_;  // the picture as last drawn, rows from the bottom

  // The squares last laid, what they were laid for, and their pixel edges.
  std::vector<bool> squares_;
  int across_ = 0;
  std::vector<int> columnEdges_, rowEdges_;
  std::uint64_t laidSquares_ = 0;
  ImVec2 laidSize_{};
  bool planned_ = false;

  // The plan as corners for the drawing context, and how many of each kind.
  std::optional<GlProgram> fillProgram_, copyProgram_;
  unsigned vertexArray_ = 0, vertexBuffer_ = 0;
  int fillSize_ = -1, copySize_ = -1, copyPicture_ = -1;  // uniform places
  int opaqueFills_ = 0, opaqueCopies_ = 0, copies_ = 0, clearFills_ = 0;
};

}  // namespace tr
