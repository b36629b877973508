#pragma once
// What the engine needs of the controls: to hear when a frame is over, so that "went down
// this frame" lasts one frame. The input layer's state is one; the engine holds it through
// this and knows nothing else of it.

namespace tr {

class FrameInput {
 public:
  virtual ~FrameInput() = default;
  virtual void EndFrame() = 0;
};

}  // namespace tr
