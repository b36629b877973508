#pragma once
// The shapes that never move, cut by where they stand into square cells of ground, so a
// frame draws only the cells in view and the far ones with fewer sides. Plain data: the
// renderer uploads the vertices once and draws the runs a view picks.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/render/gl_math.h"
#include "platform/render/mesh_vertex.h"
#include "platform/render/shape_geometry.h"

namespace tr {

struct SceneryView {
  Vector3 eye;
  float coarseBeyond = 80.0f;     // cells further than this are drawn in coarse detail
  float drawDistance = 1000.0f;   // and further than this not at all
};

class StaticScenery {
 public:
  static constexpr float kCellSize = 32.0f;
  // Shapes this long on any side keep cells of their own: their fog is worked out per
  // pixel, as across such faces it is not a straight blend of their corners.
  static constexpr float kWideShape = 30.0f;

  struct Cell {
    Vector3 low, high;
    MeshChunk fine, coarse;  // runs of indices, bounds as the cell's
    bool wide = false;
  };

  void Build(const std::vector<DrawShape>& shapes, const ShapeGeometry& geometry);
  const MeshVertices& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<Cell>& cells() const { return cells_; }
  // The runs the view needs, nearest first so hidden pixels are refused early; those of
  // wide shapes apart.
  void Select(const Frustum& frustum, const SceneryView& view, std::vector<MeshChunk>& runs,
              std::vector<MeshChunk>& wideRuns) const;

 private:
  MeshVertices vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Cell> cells_;
  mutable std::vector<std::pair<float, const Cell*>> picked_;
};

// The distance from a point to a box, 0 inside it.
float DistanceToBox(Vector3 p, Vector3 low, Vector3 high);

}  // namespace tr
