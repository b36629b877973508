#include "platform/render/gl_mesh.h"

#include <cmath>
#include <cstddef>

namespace tr {

GlMesh::GlMesh(const std::vector<MeshVertex>& vertices, bool streamed) : streamed_(streamed) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  Upload(vertices);
  glBindVertexArray(0);
}

GlMesh::~GlMesh() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void GlMesh::Upload(const std::vector<MeshVertex>& vertices) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.empty() ? nullptr : vertices.data(), streamed_ ? GL_STREAM_DRAW : GL_STATIC_DRAW);
  count_ = static_cast<GLsizei>(vertices.size());
}

void GlMesh::Draw() const {
  if (count_ == 0) return;
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, count_);
}

std::vector<MeshVertex> UnitBoxVertices() {
  std::vector<MeshVertex> v;
  // Each face: its normal and two in-plane axes; the corners are normal/2 +- axes/2.
  const Vector3 faces[6][3] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const auto& f : faces) {
    const Vector3 n = f[0], a = f[1] * 0.5f, b = f[2] * 0.5f, c = n * 0.5f;
    const Vector3 p00 = c - a - b, p10 = c + a - b, p11 = c + a + b, p01 = c - a + b;
    for (Vector3 p : {p00, p10, p11, p00, p11, p01}) v.push_back({p, n});
  }
  return v;
}

std::vector<MeshVertex> UnitCylinderVertices(int segments) {
  std::vector<MeshVertex> v;
  auto ring = [&](int i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return Vector3{0, std::cos(a), std::sin(a)};
  };
  for (int i = 0; i < segments; ++i) {
    const Vector3 r0 = ring(i), r1 = ring(i + 1);
    const Vector3 left{-0.5f, 0, 0}, right{0.5f, 0, 0};
    // Side, with smooth normals.
    v.push_back({left + r0, r0});
    v.push_back({right + r0, r0});
    v.push_back({right + r1, r1});
    v.push_back({left + r0, r0});
    v.push_back({right + r1, r1});
    v.push_back({left + r1, r1});
    // Caps.
    v.push_back({right, {1, 0, 0}});
    v.push_back({right + r0, {1, 0, 0}});
    v.push_back({right + r1, {1, 0, 0}});
    v.push_back({left, {-1, 0, 0}});
    v.push_back({left + r1, {-1, 0, 0}});
    v.push_back({left + r0, {-1, 0, 0}});
  }
  return v;
}

}  // namespace tr
