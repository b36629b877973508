#pragma once
// Triangle meshes on the GPU: position, normal, colour and glow per vertex, drawn as
// plain or indexed triangles. Unit shapes are made once; batches, terrain and road are
// uploaded when what they show changes, particles and skid marks when they move.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/render/mesh_vertex.h"

namespace tr {

class GlMesh {
 public:
  // Attribute 0 is the position, 1 the normal, 2 the colour, 3 alpha and glow.
  explicit GlMesh(const std::vector<MeshVertex>& vertices = {}, bool streamed = false);
  ~GlMesh();
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  // Replaces the vertices; with indices the mesh is drawn indexed.
  void Upload(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices = {});
  void Draw() const;
  // Draws the given runs of elements in one call; returns the triangles drawn.
  int DrawRuns(const std::vector<MeshChunk>& runs) const;
  // Vertices drawn (indices when indexed), a multiple of three.
  GLsizei elementCount() const { return indexed_ ? indexCount_ : count_; }
  int triangles() const { return static_cast<int>(elementCount() / 3); }

 private:
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLuint ibo_ = 0;
  GLsizei count_ = 0;
  GLsizei indexCount_ = 0;
  mutable std::vector<GLint> firsts_;
  mutable std::vector<GLsizei> counts_;
  mutable std::vector<const void*> offsets_;
  bool indexed_ = false;
  bool streamed_ = false;
};

}  // namespace tr
