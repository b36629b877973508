#pragma once
// The windowed game's OpenGL 3.3 core renderer: a sky with a sun, the terrains and the
// roads along the routes, every object's shapes lit by the sun and faded into distance
// fog, the vehicle's tyres, checkpoint gates as glass, blob shadows, skid marks and tyre
// smoke. Shapes that never move share one vertex buffer; those that move are gathered
// into one streamed buffer each frame. Needs a current GL context for its whole life.

#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/missing_reference.h"
#include "platform/render/gl_draw_list.h"
#include "platform/render/gl_math.h"
#include "platform/render/gl_mesh.h"
#include "platform/render/gl_program.h"
#include "platform/render/png_writer.h"
#include "platform/render/shape_geometry.h"
#include "platform/render/static_scenery.h"

namespace tr {

class Engine;
class Terrain;
class WaypointCircuit;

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
  void SetSettings(const RenderSettings& settings);
  const RenderSettings& settings() const { return settings_; }
  const FrameStats& lastFrameStats() const { return stats_; }
  // Draws the loaded scenes into the default framebuffer of that size (through a smaller
  // offscreen one when the render scale is under 1) and leaves the default one bound.
  void Draw(Engine& engine, int width, int height);
  // The pixels of the framebuffer just drawn, top row first.
  RgbImage ReadFrame(int width, int height) const;

 private:
  // A terrain at two steps: the finer grid near the camera, the coarser (with skirts)
  // beyond, tile for tile.
  struct TerrainMesh {
    Ref<Terrain> terrain;
    const Terrain* raw = nullptr;
    int step = 1;
    std::unique_ptr<GlMesh> mesh, coarseMesh;
    std::vector<MeshChunk> chunks, coarseChunks;
    std::vector<std::vector<std::uint32_t>> nest;  // fine tiles in each coarse one
  };
  struct RoadMesh {
    Ref<WaypointCircuit> circuit;
    const WaypointCircuit* raw = nullptr;
    std::vector<const Terrain*> terrains;
    std::unique_ptr<GlMesh> mesh;
    std::vector<MeshChunk> chunks;
  };
  // A ground mesh and its pieces, drawn where the view can see them.
  struct GroundPieces {
    const GlMesh* mesh;
    const std::vector<MeshChunk>* chunks;
  };
  // An offscreen colour and depth target for render scales under 1.
  struct Target {
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };

  void DrawSky(const Mat4& viewProjection, Vector3 camera);
  // Takes a scene's sky, light and ground colours; the ground meshes are rebuilt.
  void UseLook(const SceneLookValues& look);
  void DrawMesh(const GlMesh& mesh);
  void DrawVisible(const GroundPieces& pieces, const Frustum& frustum, Vector3 eye, float drawDistance);
  void DrawRuns(const GlMesh& mesh, const std::vector<MeshChunk>& runs);
  const TerrainMesh& TerrainFor(const Terrain& terrain, int step);
  void DrawTerrain(const TerrainMesh& t, const Frustum& frustum, Vector3 eye, float drawDistance, float fineWithin);
  void NearestFirst(std::vector<MeshChunk>& runs, Vector3 eye);
  GroundPieces RoadFor(WaypointCircuit& circuit, const std::vector<const Terrain*>& terrains);
  void BindTarget(int width, int height);
  void ReleaseTarget();

  std::unique_ptr<GlProgram> sky_;
  std::unique_ptr<GlProgram> lit_;        // fog worked out per pixel, for large faces
  std::unique_ptr<GlProgram> vertexFog_;  // everything per vertex: the cheapest
  std::unique_ptr<GlProgram> grain_;      // the ground's grain per pixel, fog per vertex
  std::unique_ptr<GlProgram> speckle_;    // Low's ground: a cheaper speckle instead of the grain
  std::unique_ptr<GlProgram> blended_;    // marks, shadows, glass and smoke: the one variant with alpha
  std::unique_ptr<GlProgram> upscale_;
  ShapeGeometry geometry_;
  DrawListBuilder builder_;
  std::unique_ptr<GlMesh> skyDome_;
  std::unique_ptr<GlMesh> sun_;
  std::unique_ptr<GlMesh> staticBatch_;
  StaticScenery scenery_;
  std::uint64_t staticVersion_ = 0;
  std::unique_ptr<GlMesh> moving_;
  std::unique_ptr<GlMesh> translucent_;
  std::unique_ptr<GlMesh> skidMarks_;
  std::uint64_t skidVersion_ = 0;
  std::unique_ptr<GlMesh> shadows_;
  std::unique_ptr<GlMesh> smoke_;
  std::vector<TerrainMesh> terrains_;
  std::vector<RoadMesh> roads_;
  MeshVertices scratch_;
  std::vector<std::uint32_t> scratchIndices_;
  std::vector<MeshChunk> visible_;
  std::vector<MeshChunk> visibleWide_;
  std::vector<MeshChunk> visibleCoarse_;
  std::vector<std::pair<float, MeshChunk>> byDistance_;
  Target target_;
  RenderSettings settings_;
  SceneLookValues look_;
  Vector3 sunDirection_{0, 1, 0};
  FrameStats stats_;
  GLuint emptyVao_ = 0;  // the sky's full-screen triangle comes from gl_VertexID
  bool ok_ = false;
};

}  // namespace tr
