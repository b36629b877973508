#pragma once
// Triangle meshes on the GPU: position and normal per vertex, drawn as plain triangles.
// The unit box and cylinder are made once; the road ribbon is refilled each frame.

#include <epoxy/gl.h>

#include <vector>

#include "platform/core/math.h"

namespace tr {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
};

class GlMesh {
 public:
  // Attribute 0 is the position, 1 the normal.
  explicit GlMesh(const std::vector<MeshVertex>& vertices = {}, bool streamed = false);
  ~GlMesh();
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  // Replaces the vertices (for meshes made as streamed).
  void Upload(const std::vector<MeshVertex>& vertices);
  void Draw() const;
  GLsizei vertexCount() const { return count_; }

 private:
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLsizei count_ = 0;
  bool streamed_ = false;
};

// A cube of edge 1 around the origin.
std::vector<MeshVertex> UnitBoxVertices();
// A cylinder of radius 1 along X from -0.5 to 0.5, with caps.
std::vector<MeshVertex> UnitCylinderVertices(int segments = 20);

}  // namespace tr
