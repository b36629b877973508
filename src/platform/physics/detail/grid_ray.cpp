#include "platform/physics/detail/grid_ray.h"

#include "platform/physics/detail/box_face.h"

#include <algorithm>
#include <cmath>

namespace tr::detail {

namespace {

constexpr int kMostCells = 16;
// Points this close to a triangle's edge (in cells) count as on it, so that a ray down a
// shared edge meets one of the two triangles.
constexpr float kEdge = 1e-5f;

struct Segment {
  btVector3 a, b;  // relative to the cell's first corner, at its first height's level 0
};

// One triangle given by a point on it and its upward normal; `inside` tests the crossing's
// place within the cell in cell units.
template <class Inside>
void Cross(const Segment& s, const btVector3& point, const btVector3& up, float cell, Inside inside, btScalar& best,
           btVector3& normal, bool& hit) {
  const btScalar da = up.dot(s.a - point);
  const btScalar db = up.dot(s.b - point);
  if (da * db >= 0) return;  // both ends on one side (or one end on the plane)
  const btScalar t = da / (da - db);
  if (!(t < best)) return;
  const btScalar u = (s.a.x() + (s.b.x() - s.a.x()) * t) / cell;
  const btScalar w = (s.a.z() + (s.b.z() - s.a.z()) * t) / cell;
  if (!inside(u, w)) return;
  best = t;
  normal = (da > 0 ? up : -up).normalized();
  hit = true;
}

}  // namespace

GridRayOutcome CastGridRay(const HeightGrid& g, const btVector3& from, const btVector3& to, btScalar closest,
                           btScalar& fraction, btVector3& normal) {
  const float gx0 = (from.x() - g.cornerX) / g.cell, gx1 = (to.x() - g.cornerX) / g.cell;
  const float gz0 = (from.z() - g.cornerZ) / g.cell, gz1 = (to.z() - g.cornerZ) / g.cell;
  const float lowX = std::min(gx0, gx1) - kEdge, highX = std::max(gx0, gx1) + kEdge;
  const float lowZ = std::min(gz0, gz1) - kEdge, highZ = std::max(gz0, gz1) + kEdge;
  if (!(highX >= 0.0f && highZ >= 0.0f && lowX <= static_cast<float>(g.columns) &&
        lowZ <= static_cast<float>(g.rows)))
    return GridRayOutcome::Miss;  // off the grid (or not finite)
  const int c0 = std::max(0, static_cast<int>(std::floor(lowX)));
  const int c1 = std::min(g.columns - 1, static_cast<int>(std::floor(highX)));
  const int r0 = std::max(0, static_cast<int>(std::floor(lowZ)));
  const int r1 = std::min(g.rows - 1, static_cast<int>(std::floor(highZ)));
  if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMostCells) return GridRayOutcome::TooLong;

  const float cell = g.cell;
  btScalar best = closest;
  bool hit = false;
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      const btVector3 corner(g.cornerX + static_cast<float>(c) * cell, 0, g.cornerZ + static_cast<float>(r) * cell);
      const Segment s{from - corner, to - corner};
      const float h00 = g.Height(c, r), h10 = g.Height(c + 1, r);
      const float h01 = g.Height(c, r + 1), h11 = g.Height(c + 1, r + 1);
      // The cell is split along the diagonal from (c + 1, r) to (c, r + 1).
      Cross(s, btVector3(0, h00, 0), btVector3(-(h10 - h00) * cell, cell * cell, -(h01 - h00) * cell), cell,
            [](btScalar u, btScalar w) { return u >= -kEdge && w >= -kEdge && u + w <= 1 + kEdge; }, best, normal,
            hit);
      Cross(s, btVector3(cell, h11, cell), btVector3((h01 - h11) * cell, cell * cell, (h10 - h11) * cell), cell,
            [](btScalar u, btScalar w) { return u <= 1 + kEdge && w <= 1 + kEdge && u + w >= 1 - kEdge; }, best,
            normal, hit);
    }
  }
  if (!hit) return GridRayOutcome::Miss;
  fraction = best;
  return GridRayOutcome::Hit;
}

namespace {

// The grid's surface at grid coordinates (gx, gz) within the grid, split as its triangles are.
float SurfaceAt(const HeightGrid& g, float gx, float gz) {
  const int c = std::clamp(static_cast<int>(gx), 0, g.columns - 1), r = std::clamp(static_cast<int>(gz), 0, g.rows - 1);
  const float tx = gx - static_cast<float>(c), tz = gz - static_cast<float>(r);
  const float h00 = g.Height(c, r), h10 = g.Height(c + 1, r), h01 = g.Height(c, r + 1), h11 = g.Height(c + 1, r + 1);
  if (tx + tz <= 1.0f) return h00 + (h10 - h00) * tx + (h01 - h00) * tz;
  return h11 + (h01 - h11) * (1.0f - tx) + (h10 - h11) * (1.0f - tz);
}

}  // namespace

bool GridBeyondPlane(const HeightGrid& g, const btVector3& low, const btVector3& high, const btVector3& point,
                     const btVector3& outward, btScalar distance, bool exact) {
  constexpr float kRoom = 0.1f;  // m around the box: a little more than Bullet looks at
  constexpr int kMostPoints = 256;
  // The box's bounds seen from above, in grid units and cut to the grid.
  float x0 = (low.x() - kRoom - g.cornerX) / g.cell, x1 = (high.x() + kRoom - g.cornerX) / g.cell;
  float z0 = (low.z() - kRoom - g.cornerZ) / g.cell, z1 = (high.z() + kRoom - g.cornerZ) / g.cell;
  if (!(x0 <= x1 && z0 <= z1)) return false;  // not finite
  const float columns = static_cast<float>(g.columns), rows = static_cast<float>(g.rows);
  if (x1 < 0.0f || z1 < 0.0f || x0 > columns || z0 > rows) return true;
  x0 = std::max(x0, 0.0f);
  z0 = std::max(z0, 0.0f);
  x1 = std::min(x1, columns);
  z1 = std::min(z1, rows);
  if ((x1 - x0 + 2.0f) * (z1 - z0 + 2.0f) > static_cast<float>(kMostPoints)) return false;

  // First every corner of the cells the rectangle touches: the surface over it lies between
  // them, so they are enough when all are far enough past the plane.
  const auto cornerBeyond = [&](int c, int r) {
    const btVector3 v(g.cornerX + static_cast<float>(c) * g.cell - point.x(), g.Height(c, r) - point.y(),
                      g.cornerZ + static_cast<float>(r) * g.cell - point.z());
    return v.dot(outward) > distance;
  };
  bool all = true;
  const int c0 = static_cast<int>(std::floor(x0)), c1 = static_cast<int>(std::ceil(x1));
  const int r0 = static_cast<int>(std::floor(z0)), r1 = static_cast<int>(std::ceil(z1));
  for (int r = r0; r <= r1 && all; ++r)
    for (int c = c0; c <= c1 && all; ++c) all = cornerBeyond(c, r);
  if (all || !exact) return all;

  // Over the rectangle the surface is flat between grid lines and diagonals, so its lowest
  // distance from the plane is at a grid point inside, a corner, or where an edge crosses a
  // grid line or a diagonal.
  const auto beyond = [&](float gx, float gz) {
    const btVector3 v(g.cornerX + gx * g.cell - point.x(), SurfaceAt(g, gx, gz) - point.y(),
                      g.cornerZ + gz * g.cell - point.z());
    return v.dot(outward) > distance;
  };
  for (float gz = std::ceil(z0); gz <= z1; gz += 1.0f)
    for (float gx = std::ceil(x0); gx <= x1; gx += 1.0f)
      if (!beyond(gx, gz)) return false;
  for (const float gz : {z0, z1}) {
    if (!beyond(x0, gz) || !beyond(x1, gz)) return false;
    const float tz = gz - std::min(std::floor(gz), rows - 1.0f);
    for (float gx = std::ceil(x0); gx <= x1; gx += 1.0f)
      if (!beyond(gx, gz)) return false;
    for (float gx = std::floor(x0) + 1.0f - tz; gx <= x1; gx += 1.0f)
      if (gx >= x0 && !beyond(gx, gz)) return false;
  }
  for (const float gx : {x0, x1}) {
    const float tx = gx - std::min(std::floor(gx), columns - 1.0f);
    for (float gz = std::ceil(z0); gz <= z1; gz += 1.0f)
      if (!beyond(gx, gz)) return false;
    for (float gz = std::floor(z0) + 1.0f - tx; gz <= z1; gz += 1.0f)
      if (gz >= z0 && !beyond(gx, gz)) return false;
  }
  return true;
}

bool BoxClearOfGrid(const HeightGrid& grid, const btTransform& pose, const btVector3& half, const btVector3& low,
                    const btVector3& high, btScalar clearance) {
  if (GridBeyondPlane(grid, low, high, low, btVector3(0, -1, 0), clearance, false)) return true;
  const DownwardFace face = MostDownwardFace(pose.getBasis());
  return GridBeyondPlane(grid, low, high, pose.getOrigin(), face.outward, half[face.axis] + clearance, true);
}

}  // namespace tr::detail
