#include "platform/render/gl_renderer.h"

#include <cmath>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/render/gl_draw_list.h"
#include "platform/render/gl_math.h"

namespace tr {

namespace {

// Towards the sun, in the game's world frame: high and behind a rider heading +Z, so
// the faces a chase camera sees are lit.
const Vector3 kSunDirection = Vector3{-0.4f, 0.7f, -0.6f}.normalized();
constexpr Vector3 kHorizon{0.78f, 0.86f, 0.93f};
constexpr Vector3 kZenith{0.30f, 0.52f, 0.85f};
constexpr float kFogDensity = 1.0f / 380.0f;

constexpr const char* kSkyVertex = R"(#version 330 core
uniform vec3 uRight;    // camera right * tan(half horizontal fov)
uniform vec3 uUp;       // camera up * tan(half vertical fov)
uniform vec3 uForward;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vRay = uForward + p.x * uRight + p.y * uUp;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 330 core
uniform vec3 uSun;
uniform vec3 uHorizon;
uniform vec3 uZenith;
in vec3 vRay;
out vec4 fragColor;
void main() {
  vec3 ray = normalize(vRay);
  float h = max(ray.y, 0.0);
  vec3 sky = mix(uHorizon, uZenith, pow(h, 0.6));
  float s = max(dot(ray, uSun), 0.0);
  sky += vec3(1.0, 0.9, 0.7) * (pow(s, 400.0) * 1.5 + pow(s, 12.0) * 0.15);
  fragColor = vec4(min(sky, vec3(1.0)), 1.0);
}
)";

constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat4 uNormal;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(uNormal) * aNormal;
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
uniform vec3 uColor;
uniform float uAlpha;
uniform vec3 uSun;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform float uFogDensity;
in vec3 vWorld;
in vec3 vNormal;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float lambert = max(dot(n, uSun), 0.0);
  float sky = 0.5 + 0.5 * n.y;  // a little more ambient from above than from below
  vec3 lit = uColor * (vec3(0.22, 0.25, 0.30) * (0.6 + 0.4 * sky) + vec3(1.0, 0.95, 0.85) * 0.85 * lambert);
  float d = length(vWorld - uCamera) * uFogDensity;
  float fog = 1.0 - exp(-d * d);
  fragColor = vec4(mix(lit, uFogColor, fog), uAlpha);
}
)";

void SetVector(GLint location, Vector3 v) { glUniform3f(location, v.x, v.y, v.z); }

}  // namespace

GlRenderer::GlRenderer(Log& log, RenderSettings settings) : settings_(settings) {
  sky_ = std::make_unique<GlProgram>(kSkyVertex, kSkyFragment);
  lit_ = std::make_unique<GlProgram>(kLitVertex, kLitFragment);
  ok_ = sky_->ok() && lit_->ok();
  if (!sky_->ok()) log.Line("renderer: sky " + sky_->error());
  if (!lit_->ok()) log.Line("renderer: scene " + lit_->error());
  if (!ok_) return;
  box_ = std::make_unique<GlMesh>(UnitBoxVertices());
  cylinder_ = std::make_unique<GlMesh>(UnitCylinderVertices());
  road_ = std::make_unique<GlMesh>(std::vector<MeshVertex>{}, true);
  glGenVertexArrays(1, &emptyVao_);
}

GlRenderer::~GlRenderer() {
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

void GlRenderer::Draw(Engine& engine, int width, int height) {
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(kHorizon.x, kHorizon.y, kHorizon.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  stats_ = {};
  if (!ok_ || width <= 0 || height <= 0) return;

  const DrawList list = GatherDrawList(engine);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  DrawSky(list, aspect);

  const DrawView& v = list.view;
  const Mat4 viewProjection =
      PerspectiveMatrix(v.fieldOfView, aspect, v.nearPlane, v.farPlane) * ViewMatrix(v.position, v.rotation);
  glUseProgram(lit_->id());
  glUniformMatrix4fv(lit_->Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.data());
  SetVector(lit_->Uniform("uSun"), kSunDirection);
  SetVector(lit_->Uniform("uCamera"), v.position);
  SetVector(lit_->Uniform("uFogColor"), kHorizon);
  glUniform1f(lit_->Uniform("uFogDensity"), kFogDensity);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The view mirrors Z, which flips the winding; closed meshes need no culling anyway.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);

  DrawItems(list.boxes, *box_);
  DrawItems(list.wheels, *cylinder_);

  if (!list.road.empty()) {
    road_->Upload(list.road);
    const Mat4 identity;
    glUniformMatrix4fv(lit_->Uniform("uModel"), 1, GL_FALSE, identity.data());
    glUniformMatrix4fv(lit_->Uniform("uNormal"), 1, GL_FALSE, identity.data());
    glUniform3f(lit_->Uniform("uColor"), 0.62f, 0.54f, 0.40f);
    glUniform1f(lit_->Uniform("uAlpha"), 1.0f);
    // Pulled towards the camera so the ribbon never fights the ground it lies on.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    road_->Draw();
    ++stats_.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  if (!list.glassBoxes.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawItems(list.glassBoxes, *box_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  glUseProgram(0);
}

void GlRenderer::DrawSky(const DrawList& list, float aspect) {
  const DrawView& v = list.view;
  const float tanY = std::tan(v.fieldOfView * kDeg2Rad * 0.5f);
  const Quaternion r = v.rotation.normalized();
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glUseProgram(sky_->id());
  SetVector(sky_->Uniform("uRight"), r * Vector3::right() * (tanY * aspect));
  SetVector(sky_->Uniform("uUp"), r * Vector3::up() * tanY);
  SetVector(sky_->Uniform("uForward"), r * Vector3::forward());
  SetVector(sky_->Uniform("uSun"), kSunDirection);
  SetVector(sky_->Uniform("uHorizon"), kHorizon);
  SetVector(sky_->Uniform("uZenith"), kZenith);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawItems(const std::vector<DrawItem>& items, const GlMesh& mesh) {
  const GLint model = lit_->Uniform("uModel"), normal = lit_->Uniform("uNormal");
  const GLint color = lit_->Uniform("uColor"), alpha = lit_->Uniform("uAlpha");
  for (const DrawItem& item : items) {
    glUniformMatrix4fv(model, 1, GL_FALSE, item.model.data());
    glUniformMatrix4fv(normal, 1, GL_FALSE, item.normal.data());
    SetVector(color, item.color);
    glUniform1f(alpha, item.alpha);
    mesh.Draw();
    ++stats_.drawCalls;
  }
}

RgbImage GlRenderer::ReadFrame(int width, int height) const {
  RgbImage image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  image.pixels.resize(bottomUp.size());
  for (int y = 0; y < height; ++y)
    std::memcpy(image.pixels.data() + row * static_cast<std::size_t>(y),
                bottomUp.data() + row * static_cast<std::size_t>(height - 1 - y), row);
  return image;
}

}  // namespace tr
