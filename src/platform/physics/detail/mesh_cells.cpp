#include "platform/physics/detail/mesh_cells.h"

#include "platform/physics/detail/box_face.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace tr::detail {

namespace {

constexpr int kMostCells = 16;  // a ray's plan over more cells than this is left to Bullet
// Budgets against meshes that would need far more cells or entries than triangles: the cells
// grow until they fit, and a mesh that never fits gets none.
constexpr double kCellsPerTriangle = 4.0, kEntriesPerTriangle = 8.0;
constexpr int kAttempts = 8;
// Bullet takes a point as inside a triangle while no barycentric coordinate is below -1e-4,
// so its triangles reach past their bounds by 3e-4 of their size; with rounding on top, a
// ray's plan is widened by a little more than that.
constexpr float kEdgeReach = 1e-3f;
constexpr float kRounding = 8.0f * FLT_EPSILON;

// Keeps the nearest triangle Bullet's own test finds, as Bullet's ray against a mesh does.
struct Nearest final : btTriangleRaycastCallback {
  Nearest(const btVector3& from, const btVector3& to, unsigned flags, btScalar closest)
      : btTriangleRaycastCallback(from, to, flags) {
    m_hitFraction = closest;
  }
  btScalar reportHit(const btVector3& hitNormal, btScalar hitFraction, int, int) override {
    normal = hitNormal;
    hit = true;
    return hitFraction;
  }
  btVector3 normal{0, 0, 0};
  bool hit = false;
};

float Largest(float a, float b, float c, float d) { return std::max(std::max(a, b), std::max(c, d)); }

// The least of (p - point) . outward over the part of the triangle t whose plan lies within
// x0..x1, z0..z1 (infinite when no part does): the triangle is cut to the rectangle side by
// side, and a linear measure is least at a corner of what is left.
btScalar LeastUnder(const btVector3 (&t)[3], float x0, float x1, float z0, float z1, const btVector3& point,
                    const btVector3& outward) {
  constexpr int kRoom = 16;  // a triangle cut by four sides has at most seven corners
  btVector3 in[kRoom] = {t[0], t[1], t[2]}, out[kRoom];
  int n = 3;
  const struct Side {
    int axis;
    float bound;
    float sign;  // +1 keeps what lies above the bound, -1 what lies below it
  } sides[4] = {{0, x0, 1}, {0, x1, -1}, {2, z0, 1}, {2, z1, -1}};
  for (const Side& side : sides) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
      if (m + 2 > kRoom) return -std::numeric_limits<btScalar>::infinity();  // rounding gone wild: not past
      const btVector3& p = in[i];
      const btVector3& q = in[(i + 1) % n];
      const btScalar dp = side.sign * (p[side.axis] - side.bound), dq = side.sign * (q[side.axis] - side.bound);
      if (dp >= 0) out[m++] = p;
      if ((dp >= 0) != (dq >= 0)) out[m++] = p + (q - p) * (dp / (dp - dq));
    }
    if (m == 0) return std::numeric_limits<btScalar>::infinity();
    std::copy(out, out + m, in);
    n = m;
  }
  btScalar least = std::numeric_limits<btScalar>::infinity();
  for (int i = 0; i < n; ++i) least = std::min(least, (in[i] - point).dot(outward));
  return least;
}

}  // namespace

MeshCells::Plan MeshCells::PlanOf(std::size_t triangle) const {
  Plan p{std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
         std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  for (int k = 0; k < 3; ++k) {
    const float* v = Corner(triangle, k);
    p.x0 = std::min(p.x0, v[0]);
    p.x1 = std::max(p.x1, v[0]);
    p.z0 = std::min(p.z0, v[2]);
    p.z1 = std::max(p.z1, v[2]);
  }
  return p;
}

MeshCells::MeshCells(const std::vector<float>& vertices, const std::vector<int>& indices)
    : vertices_(vertices.data()), indices_(indices.data()), triangleCount_(indices.size() / 3) {
  if (triangleCount_ == 0 || triangleCount_ >= std::numeric_limits<std::uint32_t>::max()) return;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  cornerX_ = cornerZ_ = kInf;
  highX_ = highZ_ = -kInf;
  float biggest = 0, farthest = 0;
  std::vector<float> sizes(triangleCount_);
  for (std::size_t t = 0; t < triangleCount_; ++t) {
    const auto [x0, x1, z0, z1] = PlanOf(t);
    for (int k = 0; k < 3; ++k) {
      const float* v = Corner(t, k);
      farthest = std::max(farthest, Largest(std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2]), 0.0f));
    }
    cornerX_ = std::min(cornerX_, x0);
    highX_ = std::max(highX_, x1);
    cornerZ_ = std::min(cornerZ_, z0);
    highZ_ = std::max(highZ_, z1);
    sizes[t] = std::max(x1 - x0, z1 - z0);
    biggest = std::max(biggest, sizes[t]);
  }
  pad_ = kEdgeReach * biggest + kRounding * farthest;

  // A cell about the size of a typical triangle: most triangles then sit in one to four
  // cells, and a short ray meets few triangles. Never so small that the cells outnumber
  // a thousand across the mesh.
  auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
  std::nth_element(sizes.begin(), middle, sizes.end());
  float cell = std::max(*middle, 1e-3f * std::max(highX_ - cornerX_, highZ_ - cornerZ_));
  if (!(cell > 0)) cell = 1;  // no extent in plan at all: one cell
  for (int attempt = 0; attempt < kAttempts; ++attempt, cell *= 2)
    if (Sort(cell)) return;
  start_.clear();
  triangles_.clear();
  heights_.clear();
  columns_ = rows_ = 0;
}

// The cells a triangle's bounds low..high cover along one axis: a bound exactly on a cell's
// side counts for the cell above it only, so a mesh laid out on the cells' lines puts each
// triangle in one cell. (A ray looks one cell further down when on a side; see Cast.)
void MeshCells::Span(float low, float high, float corner, int count, int& first, int& last) const {
  const float q0 = std::floor((low - corner) / cell_);
  const float q1 = std::max(q0, std::ceil((high - corner) / cell_) - 1);
  first = static_cast<int>(std::clamp(q0, 0.0f, static_cast<float>(count - 1)));
  last = static_cast<int>(std::clamp(q1, 0.0f, static_cast<float>(count - 1)));
}

// From one cell below a lower end on a cell's side (where a triangle reaching up to that side
// was not put) to the cell of the upper end. The same as ceil(q0) - 1 and floor(q1) cut to the
// cells, without the calls: both are taken only where the bounds meet the mesh's.
void MeshCells::Reach(float low, float high, float corner, int count, int& first, int& last) const {
  const float q0 = (low - corner) / cell_, q1 = (high - corner) / cell_;
  const float most = static_cast<float>(count);
  first = 0;
  if (q0 > 0) {
    const float q = std::min(q0, most);
    first = static_cast<int>(q);
    if (static_cast<float>(first) == q) --first;
  }
  last = q1 > 0 ? std::min(static_cast<int>(std::min(q1, most)), count - 1) : 0;
}

bool MeshCells::Sort(float cell) {
  const double t = static_cast<double>(triangleCount_);
  const float across = std::ceil((highX_ - cornerX_) / cell), along = std::ceil((highZ_ - cornerZ_) / cell);
  if (!(static_cast<double>(std::max(across, 1.0f)) * std::max(along, 1.0f) <= kCellsPerTriangle * t + 64))
    return false;
  cell_ = cell;
  columns_ = std::max(1, static_cast<int>(across));
  rows_ = std::max(1, static_cast<int>(along));
  const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);

  const auto eachCell = [&](std::size_t tri, auto&& visit) {
    const auto [x0, x1, z0, z1] = PlanOf(tri);
    int c0, c1, r0, r1;
    Span(x0, x1, cornerX_, columns_, c0, c1);
    Span(z0, z1, cornerZ_, rows_, r0, r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) visit(static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + c);
  };

  start_.assign(cells + 1, 0);
  double entries = 0;
  for (std::size_t tri = 0; tri < triangleCount_; ++tri) {
    eachCell(tri, [&](std::size_t at) {
      ++start_[at + 1];
      ++entries;
    });
    if (entries > kEntriesPerTriangle * t + 64) return false;
  }
  for (std::size_t i = 0; i < cells; ++i) start_[i + 1] += start_[i];
  triangles_.assign(start_.back(), 0);
  std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
  for (std::size_t tri = 0; tri < triangleCount_; ++tri)
    eachCell(tri, [&](std::size_t at) { triangles_[next[at]++] = static_cast<std::uint32_t>(tri); });
  heights_.assign(2 * cells, 0.0f);
  for (std::size_t at = 0; at < cells; ++at) {
    float low = FLT_MAX, high = -FLT_MAX;
    for (std::uint32_t k = start_[at]; k < start_[at + 1]; ++k)
      for (int j = 0; j < 3; ++j) {
        const float y = vertices_[3 * static_cast<std::size_t>(indices_[3 * static_cast<std::size_t>(triangles_[k]) + j]) + 1];
        low = std::min(low, y);
        high = std::max(high, y);
      }
    heights_[2 * at] = low;
    heights_[2 * at + 1] = high;
  }
  return true;
}

std::size_t MeshCells::Bytes() const {
  return sizeof(*this) + (start_.capacity() + triangles_.capacity()) * sizeof(std::uint32_t) +
         heights_.capacity() * sizeof(float);
}

MeshRayOutcome MeshCells::Cast(const btVector3& from, const btVector3& to, unsigned flags, btScalar closest,
                               btScalar& fraction, btVector3& normal) const {
  if (Empty()) return MeshRayOutcome::TooLong;
  const float reach = pad_ + kRounding * std::max(Largest(std::fabs(from.x()), std::fabs(from.y()),
                                                          std::fabs(from.z()), 0.0f),
                                                  Largest(std::fabs(to.x()), std::fabs(to.y()), std::fabs(to.z()), 0.0f));
  const float x0 = std::min(from.x(), to.x()) - reach, x1 = std::max(from.x(), to.x()) + reach;
  const float z0 = std::min(from.z(), to.z()) - reach, z1 = std::max(from.z(), to.z()) + reach;
  if (!(x1 >= cornerX_ && x0 <= highX_ && z1 >= cornerZ_ && z0 <= highZ_))
    return MeshRayOutcome::Miss;  // beside the mesh (or not finite)

  int c0, c1, r0, r1;
  Reach(x0, x1, cornerX_, columns_, c0, c1);
  Reach(z0, z1, cornerZ_, rows_, r0, r1);
  if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMostCells) return MeshRayOutcome::TooLong;

  Nearest nearest(from, to, flags, closest);
  btVector3 corners[3];
  for (int r = r0; r <= r1; ++r) {
    const std::size_t row = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_);
    for (std::uint32_t k = start_[row + c0], end = start_[row + c1 + 1]; k < end; ++k) {
      const std::uint32_t tri = triangles_[k];
      for (int j = 0; j < 3; ++j) {
        const float* v = Corner(tri, j);
        corners[j].setValue(v[0], v[1], v[2]);
      }
      nearest.processTriangle(corners, 0, static_cast<int>(tri));
    }
  }
  if (!nearest.hit) return MeshRayOutcome::Miss;
  fraction = nearest.m_hitFraction;
  normal = nearest.normal;
  return MeshRayOutcome::Hit;
}

bool MeshCells::AllBeyond(const btVector3& low, const btVector3& high, btScalar room, const btVector3& point,
                          const btVector3& outward, btScalar distance) const {
  constexpr int kMostBoxCells = 64;
  if (Empty()) return false;
  const float x0 = low.x() - room, x1 = high.x() + room, z0 = low.z() - room, z1 = high.z() + room;
  if (!(x0 <= x1 && z0 <= z1)) return false;  // not finite
  if (x1 < cornerX_ || x0 > highX_ || z1 < cornerZ_ || z0 > highZ_) return true;
  int c0, c1, r0, r1;
  Reach(x0, x1, cornerX_, columns_, c0, c1);
  Reach(z0, z1, cornerZ_, rows_, r0, r1);
  if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMostBoxCells) return false;
  // A cell whose triangles' heights over the part of it under the box (a little widened) lie
  // past the plane needs no look at its triangles: the parts of them that matter lie under
  // the box, over this cell or over others looked at here.
  const auto past = [&](float lowX, float highX, float lowZ, float highZ, float lowY, float highY) {
    const float nearest = ((outward.x() > 0 ? std::max(lowX, x0) : std::min(highX, x1)) - point.x()) * outward.x() +
                          ((outward.y() > 0 ? lowY : highY) - point.y()) * outward.y() +
                          ((outward.z() > 0 ? std::max(lowZ, z0) : std::min(highZ, z1)) - point.z()) * outward.z();
    return nearest > distance;
  };
  for (int r = r0; r <= r1; ++r) {
    const std::size_t row = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_);
    const float lowZ = cornerZ_ + static_cast<float>(r) * cell_ - pad_, highZ = lowZ + cell_ + 2 * pad_;
    for (int c = c0; c <= c1; ++c) {
      const std::size_t at = row + static_cast<std::size_t>(c);
      const float lowX = cornerX_ + static_cast<float>(c) * cell_ - pad_, highX = lowX + cell_ + 2 * pad_;
      if (start_[at] == start_[at + 1] || past(lowX, highX, lowZ, highZ, heights_[2 * at], heights_[2 * at + 1]))
        continue;
      for (std::uint32_t k = start_[at]; k < start_[at + 1]; ++k) {
        const int* corner = indices_ + 3 * static_cast<std::size_t>(triangles_[k]);
        btVector3 t[3];
        bool whole = true;
        for (int j = 0; j < 3; ++j) {
          const float* v = vertices_ + 3 * static_cast<std::size_t>(corner[j]);
          t[j].setValue(v[0], v[1], v[2]);
          whole = whole && (t[j] - point).dot(outward) > distance;
        }
        // Not all of it past the plane: only its part under the box counts.
        if (!whole && !(LeastUnder(t, x0, x1, z0, z1, point, outward) > distance)) return false;
      }
    }
  }
  return true;
}

bool BoxClearOfMesh(const MeshCells& cells, const btTransform& pose, const btVector3& half, const btVector3& low,
                    const btVector3& high, btScalar clearance) {
  const DownwardFace face = MostDownwardFace(pose.getBasis());
  return cells.AllBeyond(low, high, clearance, pose.getOrigin(), face.outward, half[face.axis] + clearance);
}

}  // namespace tr::detail
