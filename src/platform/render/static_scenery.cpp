/*
 * Files shapes into ground cells in Build, then picks cells for a view in Select. The cells share
 * one vertex list and one index list; each holds just its fine and coarse index runs and one box
 * around both. Select measures and culls by that box and copies out the chosen runs, which fit
 * only the lists of the same Build.
 */
#include "platform/render/static_scenery.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace tr {

float DistanceToBox(Vector3 p, Vector3 low, Vector3 high) {
  // At most one of the two differences is positive: for a box from 0 to 32, x = 40 gives 8 and x =
  // 10 gives 0.
  const float dx = std::max({low.x - p.x, 0.0f, p.x - high.x});
  const float dy = std::max({low.y - p.y, 0.0f, p.y - high.y});
  const float dz = std::max({low.z - p.z, 0.0f, p.z - high.z});
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void StaticScenery::Build(const std::vector<DrawShape>& shapes, const ShapeGeometry& geometry) {
  vertices_.clear();
  indices_.clear();
  cells_.clear();
  // Shapes by the cell their centre stands in; the map keeps the cells in a fixed order.
  std::map<std::tuple<bool, int, int>, std::vector<const DrawShape*>> byCell;
  for (const DrawShape& s : shapes) {
    // Floor, not a plain cast: x = -5 belongs in cell -1, while a cast would put it in 0 together
    // with x = 5.
    const int cx = static_cast<int>(std::floor(s.place.position.x / kCellSize));
    const int cz = static_cast<int>(std::floor(s.place.position.z / kCellSize));
    const Vector3 size = s.place.scale;
    const bool wide = std::max({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}) >= kWideShape;
    byCell[{wide, cx, cz}].push_back(&s);
  }
  for (const auto& [key, members] : byCell) {
    Cell cell;
    cell.wide = std::get<0>(key);
    const auto firstVertex = vertices_.size();
    for (ShapeDetail detail : {ShapeDetail::Fine, ShapeDetail::Coarse}) {
      MeshChunk& run = detail == ShapeDetail::Fine ? cell.fine : cell.coarse;
      run.first = static_cast<std::uint32_t>(indices_.size());
      for (const DrawShape* s : members) geometry.AppendIndexed(*s, detail, vertices_, indices_);
      run.count = static_cast<std::uint32_t>(indices_.size()) - run.first;
    }
    // Shapes of zero size append nothing, and a cell of only those has no first vertex to start
    // its box from.
    if (vertices_.size() == firstVertex) continue;
    // Shapes are filed by their centre and may reach over the cell's edge, so the box comes from
    // the vertices.
    cell.low = cell.high = vertices_[firstVertex].position;
    for (auto i = firstVertex; i < vertices_.size(); ++i) {
      const Vector3 p = vertices_[i].position;
      cell.low = {std::min(cell.low.x, p.x), std::min(cell.low.y, p.y), std::min(cell.low.z, p.z)};
      cell.high = {std::max(cell.high.x, p.x), std::max(cell.high.y, p.y), std::max(cell.high.z, p.z)};
    }
    for (MeshChunk* run : {&cell.fine, &cell.coarse}) {
      run->low = cell.low;
      run->high = cell.high;
    }
    cells_.push_back(cell);
  }
}

void StaticScenery::Select(const Frustum& frustum, const SceneryView& view, std::vector<MeshChunk>& runs,
                           std::vector<MeshChunk>& wideRuns) const {
  // Empties what the last call left, as a Build since then may have freed the cells it points to.
  picked_.clear();
  for (const Cell& c : cells_) {
    const float d = DistanceToBox(view.eye, c.low, c.high);
    if (d <= view.drawDistance && frustum.Touches(c.low, c.high)) picked_.push_back({d, &c});
  }
  std::sort(picked_.begin(), picked_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  runs.clear();
  wideRuns.clear();
  for (const auto& [d, c] : picked_) (c->wide ? wideRuns : runs).push_back(d > view.coarseBeyond ? c->coarse : c->fine);
}

}  // namespace tr
