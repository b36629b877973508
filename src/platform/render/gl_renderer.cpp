#include "platform/render/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/physics/terrain.h"
#include "platform/render/ground_meshes.h"
#include "platform/render/sky_dome.h"
#include "platform/render/gl_math.h"
#include "platform/route/waypoint_circuit.h"

namespace tr {

namespace {

// The sun, the sky and the ground's colours come from the scene's look (SceneLook).
constexpr float kFogDensityHigh = 1.0f / 380.0f;
constexpr float kFogDensityLow = 1.0f / 170.0f;
constexpr float kFarPlaneLow = 300.0f;  // the fog has swallowed nearly everything by then
constexpr float kFarPlaneHigh = 900.0f;
// Shapes further than this are lost in the fog; the nearer ones keep all their sides.
// Low also ends its scenery where the fog hides nine tenths of it (about 200 m on the
// hazier courses): what comes into sight there is a faint shape in the haze.
constexpr float kSceneryDistanceHigh = 800.0f, kSceneryDistanceLow = 280.0f;
constexpr float kNineTenthsFogged = 1.5174f;  // sqrt(ln 10): fog = 1 - exp(-(density * distance)^2)
constexpr float kFineSceneryHigh = 90.0f, kFineSceneryLow = 40.0f;
// Terrain tiles further than this take every other grid point.
constexpr float kFineTerrainHigh = 110.0f, kFineTerrainLow = 50.0f;
constexpr float kNoiseTerrain = 0.4f;
constexpr float kNoiseRoad = 0.3f;
constexpr float kGlowPulse = 0.18f;

constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;  // around the camera
layout(location = 2) in vec3 aColor;
layout(location = 3) in vec2 aAlphaGlow;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
out vec4 vColor;
void main() {
  vColor = vec4(aColor, aAlphaGlow.x);
  vec4 p = uViewProjection * vec4(uCamera + aPosition, 1.0);
  gl_Position = p.xyww;  // on the far plane: only where nothing else was drawn
}
)";

constexpr const char* kSkyFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Light is worked out per vertex (the meshes are fine enough and the faces flat where
// they should be). The variants differ in what is left to the pixels, which is what a
// software rasteriser pays for: GRAIN adds the ground's grain, PIXEL_FOG the fog for
// large faces; without both the pixel only copies its colour. Only BLENDED layers
// carry the vertices' alpha: an opaque pixel has one value fewer to interpolate.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in vec2 aAlphaGlow;
uniform mat4 uViewProjection;
uniform vec3 uSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform float uPulse;   // how much glowing surfaces flicker
uniform float uTime;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform float uFogScale;  // squared density over ln 2, for exp2
#if PIXEL_FOG
out vec3 vWorld;
out float vFogShare;  // glowing surfaces shine through the haze
out vec3 vLit;
#elif GRAIN
out vec2 vGround;
out float vFog;
out vec3 vLit;
#else
out vec3 vFinal;
#endif
#if BLENDED
out float vAlpha;
#endif
void main() {
  vec3 n = normalize(aNormal);
  float lambert = max(dot(n, uSun), 0.0);
  float skyLight = 0.5 + 0.5 * n.y;  // a little more ambient from above than from below
  vec3 light = uAmbient * (0.55 + 0.45 * skyLight) + uSunColor * 0.85 * lambert;
  float glow = aAlphaGlow.y;
  float flicker = 1.0 + uPulse * glow *
                  (0.6 * sin(uTime * 23.0 + aPosition.x * 3.1) + 0.4 * sin(uTime * 61.0 + aPosition.z * 5.3));
  vec3 lit = aColor * mix(light, vec3(flicker), glow);
  vec3 toEye = aPosition - uCamera;
  float fog = (1.0 - exp2(-dot(toEye, toEye) * uFogScale)) * (1.0 - 0.6 * glow);
#if PIXEL_FOG
  vWorld = aPosition;
  vFogShare = 1.0 - 0.6 * glow;
  vLit = lit;
#elif GRAIN
  vGround = aPosition.xz;
  vFog = fog;
  vLit = lit;
#else
  vFinal = mix(lit, uFogColor, fog);
#endif
#if BLENDED
  vAlpha = aAlphaGlow.x;
#endif
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kLitFragment = R"(
uniform vec3 uFogColor;
uniform vec3 uCamera;
uniform float uFogScale;
uniform float uNoise;     // strength of the ground's grain
#if PIXEL_FOG
in vec3 vWorld;
in float vFogShare;
in vec3 vLit;
#elif GRAIN
in vec2 vGround;
in float vFog;
in vec3 vLit;
#else
in vec3 vFinal;
#endif
#if BLENDED
in float vAlpha;
#else
const float vAlpha = 1.0;
#endif
out vec4 fragColor;
#if GRAIN
// Arithmetic hash: no sine, which is dear on a software rasteriser.
float hash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}
float valueNoise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0)), f.x), f.y);
}
#endif
void main() {
#if PIXEL_FOG
  // Per pixel: a ground box may be one triangle from the wheels to the horizon.
  vec3 toEye = vWorld - uCamera;
  float fog = (1.0 - exp2(-dot(toEye, toEye) * uFogScale)) * vFogShare;
  fragColor = vec4(mix(vLit, uFogColor, fog), vAlpha);
#elif GRAIN == 2
  // Low: one hash a pixel instead of the smooth grain's four and their blend: a fine
  // speckle over the ground's own patches.
  vec3 base = vLit * (1.0 + 0.7 * uNoise * (hash(floor(vGround * 6.0)) - 0.5));
  fragColor = vec4(mix(base, uFogColor, vFog), vAlpha);
#elif GRAIN
  vec3 base = vLit * (1.0 + uNoise * (valueNoise(vGround * 0.8) - 0.5));
  fragColor = vec4(mix(base, uFogColor, vFog), vAlpha);
#else
  fragColor = vec4(vFinal, vAlpha);
#endif
}
)";

// `grain`: 0 none, 1 smooth grain, 2 the cheaper speckle.
std::string Variant(const char* source, bool pixelFog, int grain, bool blended) {
  return std::string("#version 330 core\n#define PIXEL_FOG ") + (pixelFog ? "1" : "0") + "\n#define GRAIN " +
         std::to_string(grain) + "\n#define BLENDED " + (blended ? "1" : "0") + "\n" + source;
}

constexpr const char* kUpscaleVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUpscaleFragment = R"(#version 330 core
uniform sampler2D uImage;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uImage, vUv).rgb, 1.0); }
)";

void SetVector(GLint location, Vector3 v) { glUniform3f(location, v.x, v.y, v.z); }

}  // namespace

GlRenderer::GlRenderer(Log& log, RenderSettings settings) {
  sky_ = std::make_unique<GlProgram>(kSkyVertex, kSkyFragment);
  auto lit = [](bool pixelFog, int grain, bool blended = false) {
    return std::make_unique<GlProgram>(Variant(kLitVertex, pixelFog, grain, blended).c_str(),
                                       Variant(kLitFragment, pixelFog, grain, blended).c_str());
  };
  lit_ = lit(true, 0);
  vertexFog_ = lit(false, 0);
  grain_ = lit(false, 1);
  speckle_ = lit(false, 2);
  blended_ = lit(false, 0, true);
  upscale_ = std::make_unique<GlProgram>(kUpscaleVertex, kUpscaleFragment);
  ok_ = sky_->ok() && lit_->ok() && vertexFog_->ok() && grain_->ok() && speckle_->ok() && blended_->ok() &&
        upscale_->ok();
  if (!upscale_->ok()) log.Line("renderer: upscale " + upscale_->error());
  if (!sky_->ok()) log.Line("renderer: sky " + sky_->error());
  for (const auto* p : {&lit_, &vertexFog_, &grain_, &speckle_, &blended_})
    if (!(*p)->ok()) log.Line("renderer: scene " + (*p)->error());
  SetSettings(settings);
  if (!ok_) return;
  staticBatch_ = std::make_unique<GlMesh>();
  moving_ = std::make_unique<GlMesh>(MeshVertices{}, true);
  translucent_ = std::make_unique<GlMesh>(MeshVertices{}, true);
  skidMarks_ = std::make_unique<GlMesh>(MeshVertices{}, true);
  shadows_ = std::make_unique<GlMesh>(MeshVertices{}, true);
  smoke_ = std::make_unique<GlMesh>(MeshVertices{}, true);
  glGenVertexArrays(1, &emptyVao_);
  UseLook(look_);
}

GlRenderer::~GlRenderer() {
  ReleaseTarget();
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

void GlRenderer::SetSettings(const RenderSettings& settings) {
  settings_ = settings;
  settings_.renderScale = std::clamp(std::isfinite(settings.renderScale) ? settings.renderScale : 1.0f, 0.25f, 1.0f);
  builder_.SetSmokeCapacity(settings_.preset == GraphicsPreset::High ? DrawListBuilder::kSmokeHigh
                                                                     : DrawListBuilder::kSmokeLow);
}

void GlRenderer::ReleaseTarget() {
  if (target_.framebuffer) glDeleteFramebuffers(1, &target_.framebuffer);
  if (target_.color) glDeleteTextures(1, &target_.color);
  if (target_.depth) glDeleteRenderbuffers(1, &target_.depth);
  target_ = {};
}

void GlRenderer::BindTarget(int width, int height) {
  if (target_.framebuffer && target_.width == width && target_.height == height) {
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    return;
  }
  ReleaseTarget();
  target_.width = width;
  target_.height = height;
  glGenFramebuffers(1, &target_.framebuffer);
  glGenTextures(1, &target_.color);
  glBindTexture(GL_TEXTURE_2D, target_.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &target_.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, target_.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depth);
}

const GlRenderer::TerrainMesh& GlRenderer::TerrainFor(const Terrain& terrain, int step) {
  for (const TerrainMesh& t : terrains_)
    if (t.raw == &terrain && t.terrain.get() == &terrain && t.step == step) return t;
  TerrainMesh t{Ref<Terrain>(const_cast<Terrain*>(&terrain)), &terrain, step, {}, {}, {}, {}, {}};
  IndexedMesh fine = BuildTerrainMesh(terrain, step, 0.0f, look_);
  IndexedMesh coarse = BuildTerrainMesh(terrain, step * 2, terrain.cellSize * static_cast<float>(step) * 2.0f, look_);
  t.mesh = std::make_unique<GlMesh>();
  t.mesh->Upload(fine.vertices, fine.indices);
  t.coarseMesh = std::make_unique<GlMesh>();
  t.coarseMesh->Upload(coarse.vertices, coarse.indices);
  t.nest = NestTiles(coarse.chunks, fine.chunks);
  t.chunks = std::move(fine.chunks);
  t.coarseChunks = std::move(coarse.chunks);
  terrains_.push_back(std::move(t));
  return terrains_.back();
}

void GlRenderer::DrawTerrain(const TerrainMesh& t, const Frustum& frustum, Vector3 eye, float drawDistance,
                             float fineWithin) {
  visible_.clear();
  visibleCoarse_.clear();
  for (std::size_t i = 0; i < t.coarseChunks.size(); ++i) {
    const MeshChunk& c = t.coarseChunks[i];
    const float d = DistanceToBox(eye, c.low, c.high);
    if (d > drawDistance || !frustum.Touches(c.low, c.high)) continue;
    if (d > fineWithin) {
      visibleCoarse_.push_back(c);
      continue;
    }
    for (std::uint32_t f : t.nest[i])
      if (frustum.Touches(t.chunks[f].low, t.chunks[f].high)) visible_.push_back(t.chunks[f]);
  }
  NearestFirst(visible_, eye);
  NearestFirst(visibleCoarse_, eye);
  DrawRuns(*t.mesh, visible_);
  DrawRuns(*t.coarseMesh, visibleCoarse_);
}

void GlRenderer::NearestFirst(std::vector<MeshChunk>& runs, Vector3 eye) {
  byDistance_.clear();
  for (const MeshChunk& c : runs) byDistance_.push_back({DistanceToBox(eye, c.low, c.high), c});
  std::sort(byDistance_.begin(), byDistance_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  runs.clear();
  for (const auto& entry : byDistance_) runs.push_back(entry.second);
}

GlRenderer::GroundPieces GlRenderer::RoadFor(WaypointCircuit& circuit, const std::vector<const Terrain*>& terrains) {
  for (const RoadMesh& r : roads_)
    if (r.raw == &circuit && r.circuit.get() == &circuit && r.terrains == terrains) return {r.mesh.get(), &r.chunks};
  std::erase_if(roads_, [&circuit](const RoadMesh& r) { return r.raw == &circuit; });
  IndexedMesh built = BuildRoadRibbon(circuit, terrains, look_);
  auto mesh = std::make_unique<GlMesh>(built.vertices);
  roads_.push_back({Ref<WaypointCircuit>(&circuit), &circuit, terrains, std::move(mesh), std::move(built.chunks)});
  return {roads_.back().mesh.get(), &roads_.back().chunks};
}

void GlRenderer::DrawVisible(const GroundPieces& pieces, const Frustum& frustum, Vector3 eye, float drawDistance) {
  byDistance_.clear();
  for (const MeshChunk& c : *pieces.chunks) {
    const float d = DistanceToBox(eye, c.low, c.high);
    if (d <= drawDistance && frustum.Touches(c.low, c.high)) byDistance_.push_back({d, c});
  }
  // Near to far, so the depth test refuses what hills and bends hide before it is shaded.
  std::sort(byDistance_.begin(), byDistance_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  visible_.clear();
  for (const auto& entry : byDistance_) visible_.push_back(entry.second);
  DrawRuns(*pieces.mesh, visible_);
}

void GlRenderer::DrawRuns(const GlMesh& mesh, const std::vector<MeshChunk>& runs) {
  const int triangles = mesh.DrawRuns(runs);
  if (triangles == 0) return;
  ++stats_.drawCalls;
  stats_.triangles += triangles;
}

void GlRenderer::DrawMesh(const GlMesh& mesh) {
  if (mesh.elementCount() == 0) return;
  mesh.Draw();
  ++stats_.drawCalls;
  stats_.triangles += mesh.triangles();
}

void GlRenderer::Draw(Engine& engine, int width, int height) {
  stats_ = {};
  const bool scaled = settings_.renderScale < 0.999f;
  const int w = scaled ? std::max(1, static_cast<int>(std::lround(width * settings_.renderScale))) : width;
  const int h = scaled ? std::max(1, static_cast<int>(std::lround(height * settings_.renderScale))) : height;
  if (ok_ && scaled && width > 0 && height > 0)
    BindTarget(w, h);
  else
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, std::max(w, 0), std::max(h, 0));
  glDepthMask(GL_TRUE);
  glClearColor(look_.horizon.x, look_.horizon.y, look_.horizon.z, 1.0f);
  if (!ok_ || width <= 0 || height <= 0) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const bool high = settings_.preset == GraphicsPreset::High;
  // Dead terrains and routes give their meshes back.
  std::erase_if(terrains_, [](const TerrainMesh& t) { return t.terrain.get() != t.raw; });
  std::erase_if(roads_, [](const RoadMesh& r) { return r.circuit.get() != r.raw; });

  const DrawList list = builder_.Gather(engine, GatherOptions{high});
  if (!(list.look == look_)) UseLook(list.look);
  const Vector3 sun = sunDirection_;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);

  const DrawView& v = list.view;
  const float farPlane = std::min(v.farPlane, high ? kFarPlaneHigh : kFarPlaneLow);
  const Mat4 viewProjection = PerspectiveMatrix(v.fieldOfView, aspect, v.nearPlane, std::max(farPlane, v.nearPlane + 1.0f)) *
                              ViewMatrix(v.position, v.rotation);
  const Frustum frustum(viewProjection);
  const float density = (high ? kFogDensityHigh : kFogDensityLow) * std::max(look_.haze, 0.0f);
  for (const GlProgram* p : {lit_.get(), vertexFog_.get(), grain_.get(), speckle_.get(), blended_.get()}) {
    glUseProgram(p->id());
    glUniformMatrix4fv(p->Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.data());
    SetVector(p->Uniform("uSun"), sun);
    SetVector(p->Uniform("uSunColor"), look_.sunColor);
    SetVector(p->Uniform("uAmbient"), look_.ambient);
    SetVector(p->Uniform("uCamera"), v.position);
    SetVector(p->Uniform("uFogColor"), look_.horizon);
    glUniform1f(p->Uniform("uFogScale"), density * density / std::log(2.0f));
    glUniform1f(p->Uniform("uTime"), std::fmod(list.time, 1000.0f));
    glUniform1f(p->Uniform("uPulse"), 0.0f);
  }
  // Only the ground's grain on High and the fog across wide faces are left to the
  // pixels; everything else is worked out at the corners and copied.
  // Low: the road keeps the colours of its ruts and lines, and only the terrain pays for
  // a speckle, the cheapest detail a pixel can have.
  const GlProgram& road = high ? *grain_ : *vertexFog_;
  const GlProgram& ground = high ? *grain_ : *speckle_;
  auto use = [](const GlProgram& p, float pulse) {
    glUseProgram(p.id());
    glUniform1f(p.Uniform("uPulse"), pulse);
  };
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The shapes are closed and wound one way (ShapeGeometry), so the faces turned away are
  // skipped before a software rasteriser sets them up. The view mirrors Z, which turns
  // the outward winding clockwise on screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  // Shapes: the ones that never move in one buffer, the moving ones streamed.
  use(*vertexFog_, kGlowPulse);
  const StaticBatch& batch = builder_.staticBatch();
  if (batch.version() != staticVersion_) {
    scenery_.Build(batch.shapes(), geometry_);
    staticBatch_->Upload(scenery_.vertices(), scenery_.indices());
    staticVersion_ = batch.version();
  }
  const float sceneryDistance =
      std::min(farPlane, high ? kSceneryDistanceHigh
                              : std::min(kSceneryDistanceLow, kNineTenthsFogged / std::max(density, 1e-6f)));
  scenery_.Select(frustum, {v.position, high ? kFineSceneryHigh : kFineSceneryLow, sceneryDistance}, visible_,
                  visibleWide_);
  DrawRuns(*staticBatch_, visible_);
  scratch_.clear();
  scratchIndices_.clear();
  for (DrawShape s : list.moving) {
    if (s.glow) {
      // Flames and lamps on the move waver in size as well as brightness.
      const float phase = s.place.position.x * 7.3f + s.place.position.z * 3.1f;
      const float k = 1.0f + 0.07f * std::sin(list.time * 31.0f + phase) + 0.04f * std::sin(list.time * 73.0f + phase);
      s.place.scale = s.place.scale * k;
    }
    // Shared corners: a tyre is transformed once per corner instead of six times. Low
    // draws the vehicles' round parts with fewer sides: seen from the chase camera they
    // look the same, and their corners are a twentieth of a software-drawn frame.
    geometry_.AppendIndexed(s, high ? ShapeDetail::Fine : ShapeDetail::Coarse, scratch_, scratchIndices_);
  }
  moving_->Upload(scratch_, scratchIndices_);
  DrawMesh(*moving_);
  if (!visibleWide_.empty()) {
    use(high ? *lit_ : *vertexFog_, kGlowPulse);
    DrawRuns(*staticBatch_, visibleWide_);
  }

  // Glass and smoke are seen from both sides, and the road is laid either way.
  glDisable(GL_CULL_FACE);
  // The ground after the shapes and the road before the terrain, so hidden pixels are
  // refused by the depth test before they are shaded.
  use(road, 0.0f);
  glUniform1f(road.Uniform("uNoise"), kNoiseRoad * look_.grain / kNoiseTerrain);
  // Pulled towards the camera so the ribbon never fights the ground it lies on.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  for (WaypointCircuit* c : list.circuits) DrawVisible(RoadFor(*c, list.terrains), frustum, v.position, farPlane);
  glDisable(GL_POLYGON_OFFSET_FILL);
  use(ground, 0.0f);
  glUniform1f(ground.Uniform("uNoise"), look_.grain);
  // The terrain faces up and its skirts out (BuildTerrainMesh): a slope turned away from
  // the camera lies behind the ground in front of it, and skipping it is a tenth of a
  // software-drawn frame.
  glEnable(GL_CULL_FACE);
  for (const Terrain* t : list.terrains)
    DrawTerrain(TerrainFor(*t, high ? 1 : 2), frustum, v.position, farPlane, high ? kFineTerrainHigh : kFineTerrainLow);
  glDisable(GL_CULL_FACE);

  // The sky last among the opaque layers: it only fills what is left.
  DrawSky(viewProjection, v.position);
  use(*blended_, 0.0f);

  // Blended layers: marks and shadows on the ground, glass, then smoke.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2.0f, -4.0f);
  const SkidMarkRing& skids = builder_.skidMarks();
  if (skids.version() != skidVersion_) {
    scratch_.clear();
    skids.AppendStrips(scratch_);
    skidMarks_->Upload(scratch_);
    skidVersion_ = skids.version();
  }
  DrawMesh(*skidMarks_);
  if (high && !list.shadows.empty()) {
    scratch_.clear();
    constexpr int kSides = 14;
    for (const BlobShadow& b : list.shadows) {
      // Over the road ribbon too, and pushed away from the sun a little.
      const Vector3 c = b.centre + b.normal * 0.16f + Vector3{-sun.x, 0, -sun.z} * (0.6f / std::max(sun.y, 0.3f));
      // Full strength out to the inner ring, then a soft edge.
      auto ring = [&](int k, float scale) {
        const float a = 2.0f * kPi * static_cast<float>(k) / kSides;
        return c + (b.halfForward * std::cos(a) + b.halfSide * std::sin(a)) * scale;
      };
      for (int k = 0; k < kSides; ++k) {
        const Vector3 i0 = ring(k, 0.7f), i1 = ring(k + 1, 0.7f), o0 = ring(k, 1.0f), o1 = ring(k + 1, 1.0f);
        for (auto [p, a] : {std::pair{c, 1.0f}, {i0, 1.0f}, {i1, 1.0f}, {i0, 1.0f}, {o0, 0.0f}, {o1, 0.0f},
                            {i0, 1.0f}, {o1, 0.0f}, {i1, 1.0f}})
          scratch_.push_back({p, b.normal, Vector3{}, a * b.strength, 1.0f});
      }
    }
    shadows_->Upload(scratch_);
    DrawMesh(*shadows_);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  if (!list.translucent.empty()) {
    use(*blended_, kGlowPulse);
    scratch_.clear();
    for (const DrawShape& s : list.translucent) geometry_.Append(s, scratch_);
    translucent_->Upload(scratch_);
    DrawMesh(*translucent_);
    use(*blended_, 0.0f);
  }
  if (!builder_.smoke().particles().empty()) {
    const Quaternion r = v.rotation.normalized();
    scratch_.clear();
    builder_.smoke().AppendPuffs(list.time, r * Vector3::right(), r * Vector3::up(), scratch_);
    smoke_->Upload(scratch_);
    DrawMesh(*smoke_);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);

  if (scaled) {
    // Scaled up into the window; the interface is drawn over it at full size afterwards.
    // A textured triangle over the window: the generic framebuffer blit is several
    // times slower on a software rasteriser.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(upscale_->id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target_.color);
    glUniform1i(upscale_->Uniform("uImage"), 0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    ++stats_.drawCalls;
    ++stats_.triangles;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
  }
}

void GlRenderer::UseLook(const SceneLookValues& look) {
  look_ = look;
  const Vector3 sun = look.sunDirection.sqrMagnitude() > 1e-8f ? look.sunDirection : Vector3{-0.4f, 0.7f, -0.6f};
  sunDirection_ = sun.normalized();
  const SkyColors sky{sunDirection_, look.horizon, look.zenith};
  skyDome_ = std::make_unique<GlMesh>(SkyDomeVertices(sky));
  sun_ = std::make_unique<GlMesh>(SunVertices(sky));
  // The ground's colours are in its meshes: build them again.
  terrains_.clear();
  roads_.clear();
}

void GlRenderer::DrawSky(const Mat4& viewProjection, Vector3 camera) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glUseProgram(sky_->id());
  glUniformMatrix4fv(sky_->Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.data());
  SetVector(sky_->Uniform("uCamera"), camera);
  DrawMesh(*skyDome_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  DrawMesh(*sun_);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

RgbImage GlRenderer::ReadFrame(int width, int height) const {
  RgbImage image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  image.pixels.resize(bottomUp.size());
  for (int y = 0; y < height; ++y)
    std::memcpy(image.pixels.data() + row * static_cast<std::size_t>(y),
                bottomUp.data() + row * static_cast<std::size_t>(height - 1 - y), row);
  return image;
}

}  // namespace tr
