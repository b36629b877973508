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

// How much the renderer draws: Low keeps weak integrated GPUs at a playable frame rate.
enum class GraphicsPreset { Low, High };

struct RenderSettings {
  GraphicsPreset preset = GraphicsPreset::High;
  float renderScale = 1.0f;  // the scene is drawn at this share of the window's pixels (0.25..1)
};

// What the last frame cost: handy for benchmarks and for spotting regressions.
struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
};

class GlRenderer {
 public:
  // Shader problems are reported once on `log`; the renderer then clears to the sky colour.
  explicit GlRenderer(Log& log, RenderSettings settings = {});
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  bool ok() const { return ok_; }
  void SetSettings(const RenderSettings& settings) { settings_ = settings; }
  const RenderSettings& settings() const { return settings_; }
  const FrameStats& lastFrameStats() const { return stats_; }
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
  RenderSettings settings_;
  FrameStats stats_;
  GLuint emptyVao_ = 0;  // the sky's full-screen triangle comes from gl_VertexID
  bool ok_ = false;
};

}  // namespace tr
