#pragma once
// The windowed game's OpenGL 3.3 core renderer: a sky gradient with a sun, the fixed
// and moving boxes of the loaded scenes shaded by a directional light and faded into
// distance fog, the vehicle's wheels, checkpoint gates as glass and the road along each
// waypoint circuit. Needs a current GL context for its whole life.

#include <memory>

#include "platform/core/log.h"
#include "platform/render/gl_mesh.h"
#include "platform/render/gl_program.h"
#include "platform/render/png_writer.h"

namespace tr {

class Engine;
struct DrawList;
struct DrawItem;

class GlRenderer {
 public:
  // Shader problems are reported once on `log`; the renderer then clears to the sky colour.
  explicit GlRenderer(Log& log);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  bool ok() const { return ok_; }
  // Draws the loaded scenes into the current framebuffer of that size.
  void Draw(Engine& engine, int width, int height);
  // The pixels of the framebuffer just drawn, top row first.
  RgbImage ReadFrame(int width, int height) const;

 private:
  void DrawSky(const DrawList& list, float aspect);
  void DrawItems(const std::vector<DrawItem>& items, const GlMesh& mesh);

  std::unique_ptr<GlProgram> sky_;
  std::unique_ptr<GlProgram> lit_;
  std::unique_ptr<GlMesh> box_;
  std::unique_ptr<GlMesh> cylinder_;
  std::unique_ptr<GlMesh> road_;
  GLuint emptyVao_ = 0;  // the sky's full-screen triangle comes from gl_VertexID
  bool ok_ = false;
};

}  // namespace tr
