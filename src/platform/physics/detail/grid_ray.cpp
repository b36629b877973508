#include "platform/physics/detail/grid_ray.h"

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

bool GridBeyondPlane(const HeightGrid& g, const btVector3& low, const btVector3& high, const btVector3& point,
                     const btVector3& outward, btScalar distance) {
  constexpr float kRoom = 0.1f;  // m around the box: a little more than Bullet looks at
  constexpr int kMostHeights = 256;
  const float x0 = std::floor((low.x() - kRoom - g.cornerX) / g.cell);
  const float x1 = std::ceil((high.x() + kRoom - g.cornerX) / g.cell);
  const float z0 = std::floor((low.z() - kRoom - g.cornerZ) / g.cell);
  const float z1 = std::ceil((high.z() + kRoom - g.cornerZ) / g.cell);
  if (!(x0 <= x1 && z0 <= z1)) return false;  // not finite
  if (x1 < 0.0f || z1 < 0.0f || x0 > static_cast<float>(g.columns) || z0 > static_cast<float>(g.rows)) return true;
  const int c0 = std::max(0, static_cast<int>(x0)), c1 = std::min(g.columns, static_cast<int>(x1));
  const int r0 = std::max(0, static_cast<int>(z0)), r1 = std::min(g.rows, static_cast<int>(z1));
  if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMostHeights) return false;
  for (int r = r0; r <= r1; ++r) {
    const float z = g.cornerZ + static_cast<float>(r) * g.cell - point.z();
    for (int c = c0; c <= c1; ++c) {
      const btVector3 v(g.cornerX + static_cast<float>(c) * g.cell - point.x(), g.Height(c, r) - point.y(), z);
      if (!(v.dot(outward) > distance)) return false;
    }
  }
  return true;
}

bool BoxClearOfGrid(const HeightGrid& grid, const btTransform& pose, const btVector3& half, const btVector3& low,
                    const btVector3& high, btScalar clearance) {
  if (GridBeyondPlane(grid, low, high, low, btVector3(0, -1, 0), clearance)) return true;
  const btMatrix3x3& basis = pose.getBasis();
  int axis = 0;
  for (int k = 1; k < 3; ++k)
    if (std::fabs(basis[1][k]) > std::fabs(basis[1][axis])) axis = k;
  const btVector3 column = basis.getColumn(axis);
  const btVector3 outward = column.y() > 0 ? -column : column;
  return GridBeyondPlane(grid, low, high, pose.getOrigin(), outward, half[axis] + clearance);
}

}  // namespace tr::detail
