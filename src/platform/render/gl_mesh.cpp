/*
 * Keeps triangles in GPU buffers and draws them whole or in runs. The constructor records the
 * vertex layout once, Upload refills the buffers, and the last upload decides whether drawing uses
 * indices. Construction, destruction and every upload or draw need the GL context to be current.
 */
#include "platform/render/gl_mesh.h"

#include <cstddef>

namespace tr {

namespace {

// The attribute captures the buffer bound to GL_ARRAY_BUFFER at this moment, so the vertex buffer
// must be bound first.
void Attribute(GLuint index, GLint size, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offset));
}

}  // namespace

GlMesh::GlMesh(const std::vector<MeshVertex>& vertices, bool streamed) : streamed_(streamed) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  Attribute(0, 3, offsetof(MeshVertex, position));
  Attribute(1, 3, offsetof(MeshVertex, normal));
  Attribute(2, 3, offsetof(MeshVertex, color));
  // Reads two floats from alpha onwards, so glow must directly follow alpha in MeshVertex.
  Attribute(3, 2, offsetof(MeshVertex, alpha));  // alpha and glow
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);  // recorded in the vertex array
  glBindVertexArray(0);
  Upload(vertices);
}

GlMesh::~GlMesh() {
  glDeleteBuffers(1, &ibo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void GlMesh::Upload(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices) {
  const GLenum usage = streamed_ ? GL_STREAM_DRAW : GL_STATIC_DRAW;
  // The index buffer binding belongs to the vertex array, so this must be bound before the index
  // upload below.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.empty() ? nullptr : vertices.data(), usage);
  count_ = static_cast<GLsizei>(vertices.size());
  indexed_ = !indices.empty();
  indexCount_ = static_cast<GLsizei>(indices.size());
  if (indexed_)
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), usage);
  glBindVertexArray(0);
}

void GlMesh::Draw() const {
  if (elementCount() == 0) return;
  glBindVertexArray(vao_);
  if (indexed_)
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
  else
    glDrawArrays(GL_TRIANGLES, 0, count_);
}

// Runs {0, 300}, {300, 60} and {600, 30} become two draws, 0 to 359 and 600 to 629, and the result
// is 130 triangles.
int GlMesh::DrawRuns(const std::vector<MeshChunk>& runs) const {
  // These scratch lists are members that keep their capacity between calls, so two calls on one
  // mesh must not overlap.
  firsts_.clear();
  counts_.clear();
  offsets_.clear();
  int triangles = 0;
  for (const MeshChunk& r : runs) {
    if (r.count == 0) continue;
    // Neighbouring runs go as one.
    if (!counts_.empty() && static_cast<std::uint32_t>(firsts_.back() + counts_.back()) == r.first) {
      counts_.back() += static_cast<GLsizei>(r.count);
    } else {
      firsts_.push_back(static_cast<GLint>(r.first));
      counts_.push_back(static_cast<GLsizei>(r.count));
    }
    triangles += static_cast<int>(r.count / 3);
  }
  if (counts_.empty()) return 0;
  glBindVertexArray(vao_);
  if (indexed_) {
    // Offsets are in bytes: a run starting at index 600 begins at byte 2400.
    for (GLint f : firsts_)
      offsets_.push_back(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(f) * sizeof(std::uint32_t)));
    glMultiDrawElements(GL_TRIANGLES, counts_.data(), GL_UNSIGNED_INT, offsets_.data(),
                        static_cast<GLsizei>(counts_.size()));
  } else {
    glMultiDrawArrays(GL_TRIANGLES, firsts_.data(), counts_.data(), static_cast<GLsizei>(counts_.size()));
  }
  return triangles;
}

}  // namespace tr
