/*
 * Generates a grid of ground heights from noise hills, a road, a valley, a rim and a river, and
 * hands it to physics as a heightfield. OnCreate builds the grid first, since the collider and
 * HeightAt both work from the stored heights, origin and cell size. Before each world step the
 * collider is switched to match the object's liveness, and OnDestroy gives back the registration
 * and the collider. Damaged field values are replaced by usable ones while the grid is built.
 */
#include "platform/physics/terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/scene_object.h"
#include "platform/physics/terrain_river.h"

namespace tr {

namespace {

// Smooth value noise on an integer lattice: cheap, seeded and the same on every machine.
float Lattice(int x, int z, int seed) {
  // Unsigned arithmetic wraps in a defined way, so negative lattice coordinates hash the same
  // everywhere.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Keeps the low 16 bits, so the result runs from 0 to 1 with both ends included.
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

float SmoothNoise(float x, float z, int seed) {
  // Floor, not truncation, keeps cells even across zero: -0.25 lies in cell -1 at fraction 0.75.
  const float fx = std::floor(x), fz = std::floor(z);
  const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
  // The curve is flat at 0 and 1, which hides creases where cells meet; 0.25 becomes about 0.156.
  auto fade = [](float t) { return t * t * (3.0f - 2.0f * t); };
  const float tx = fade(x - fx), tz = fade(z - fz);
  const float a = mathf::Lerp(Lattice(ix, iz, seed), Lattice(ix + 1, iz, seed), tx);
  const float b = mathf::Lerp(Lattice(ix, iz + 1, seed), Lattice(ix + 1, iz + 1, seed), tx);
  return mathf::Lerp(a, b, tz);
}

float Hills(float x, float z, int seed, float scale) {
  float sum = 0.0f, amplitude = 1.0f, total = 0.0f;
  for (int octave = 0; octave < 3; ++octave) {
    // Each octave shifts the seed so that its lattice differs from the others. Amplitudes are 1,
    // 0.45 and 0.2025, and dividing by their sum, 1.6525, keeps the result within 0..1.
    sum += SmoothNoise(x / scale, z / scale, seed + octave * 31) * amplitude;
    total += amplitude;
    scale *= 0.5f;
    amplitude *= 0.45f;
  }
  return sum / total;  // 0..1
}

// One straight leg of the road, in the ground plane, with its end heights.
struct RoadLeg {
  Vector3 a, b;
  float length = 0.0f;
};

// Distance in the ground plane from p to a leg, and the road height at the nearest point.
void NearestOnLeg(float px, float pz, const RoadLeg& leg, float& distance, float& height) {
  const float dx = leg.b.x - leg.a.x, dz = leg.b.z - leg.a.z;
  const float lengthSq = dx * dx + dz * dz;
  // A leg with no length in the plane gives t = 0, its start point. For a leg from (0, 0) to (10,
  // 0) with heights 2 and 4, the point (5, 3) gets t = 0.5, distance 3 and height 3.
  float t = lengthSq > 1e-8f ? ((px - leg.a.x) * dx + (pz - leg.a.z) * dz) / lengthSq : 0.0f;
  t = mathf::Clamp01(t);
  const float nx = leg.a.x + dx * t - px, nz = leg.a.z + dz * t - pz;
  distance = std::sqrt(nx * nx + nz * nz);
  height = mathf::Lerp(leg.a.y, leg.b.y, t);
}

// +1 when p lies on the right of the leg for a rider going from a to b, -1 on its left.
int SideOfLeg(float px, float pz, const RoadLeg& leg) {
  const float dx = leg.b.x - leg.a.x, dz = leg.b.z - leg.a.z;
  // For a leg along +Z, a point at greater X gives a positive value and counts as right. A point
  // exactly on the line also counts as right.
  return dz * (px - leg.a.x) - dx * (pz - leg.a.z) >= 0.0f ? 1 : -1;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float SmoothStep01(float t) {
  // The clamp lets callers pass raw distance ratios: negative ones give 0, and those above 1 give
  // 1.
  t = mathf::Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

// A grid side never gets more cells than this, whatever the fields say: a damaged cell
// size must not ask for millions of triangles.
constexpr int kMaxCellsPerSide = 512;
constexpr float kDefaultCell = 4.0f;

// The sign is dropped, so -200 means 200; zero or a non-finite value becomes one default cell.
float UsableExtent(float v) { return std::isfinite(v) && std::fabs(v) > 0.0f ? std::fabs(v) : kDefaultCell; }

}  // namespace

float Terrain::height(int column, int row) const {
  if (heights_.empty()) return baseHeight;
  // Clamping repeats the border heights outside the grid. There is one more height than cells in
  // each direction, so with 3 columns, row 2 and column 1 sit at index 2 * 4 + 1 = 9.
  column = std::clamp(column, 0, columns_);
  row = std::clamp(row, 0, rows_);
  return heights_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_ + 1) +
                  static_cast<std::size_t>(column)];
}

float Terrain::DistanceToRoad(float x, float z) const {
  const std::size_t n = roadPoints.size();
  // A closed road has one more leg, from the last point back to the first, which the modulo below
  // picks up.
  const std::size_t legs = n < 2 ? 0 : (closedRoad ? n : n - 1);
  if (legs == 0) return std::numeric_limits<float>::max();
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < legs; ++i) {
    const Vector3 a = roadPoints[i], b = roadPoints[(i + 1) % n];
    const float dx = b.x - a.x, dz = b.z - a.z, len = dx * dx + dz * dz;
    const float s = len > 1e-8f ? std::clamp(((x - a.x) * dx + (z - a.z) * dz) / len, 0.0f, 1.0f) : 0.0f;
    const float ex = a.x + dx * s - x, ez = a.z + dz * s - z;
    // Squared distances are enough for comparing, so a single square root at the end will do.
    best = std::min(best, ex * ex + ez * ez);
  }
  return std::sqrt(best);
}

float Terrain::HeightAt(float x, float z) const {
  if (heights_.empty() || !(cellSize > 0.0f)) return baseHeight;
  const float gx = (x - origin_.x) / cellSize, gz = (z - origin_.z) / cellSize;
  // Written as a negated test so that NaN coordinates also fall back to baseHeight.
  if (!(gx >= 0.0f && gz >= 0.0f && gx <= static_cast<float>(columns_) && gz <= static_cast<float>(rows_)))
    return baseHeight;
  // A point exactly on the far edge belongs to the last cell with fraction 1, not to a cell beyond
  // the grid.
  const int c = std::min(static_cast<int>(gx), columns_ - 1), r = std::min(static_cast<int>(gz), rows_ - 1);
  const float tx = gx - static_cast<float>(c), tz = gz - static_cast<float>(r);
  // The same split of each cell into two triangles as the collider's.
  const float h00 = height(c, r), h10 = height(c + 1, r), h01 = height(c, r + 1), h11 = height(c + 1, r + 1);
  // The diagonal is where tx + tz = 1, and each side is a plane through its three corners. With
  // h00 = 0, h10 = 1, h01 = 2 and h11 = 4, the point (0.25, 0.25) gives 0.75 and (0.75, 0.75)
  // gives 2.75.
  if (tx + tz <= 1.0f) return h00 + (h10 - h00) * tx + (h01 - h00) * tz;
  return h11 + (h01 - h11) * (1.0f - tx) + (h10 - h11) * (1.0f - tz);
}

void Terrain::BuildGrid() {
  const float width = UsableExtent(size.x), depth = UsableExtent(size.y);
  float cell = std::isfinite(cellSize) && cellSize > 0.0f ? cellSize : kDefaultCell;
  // Coarsens the cell when a side would need too many: a width of 4096 with cell 4 gets cell 8 and
  // 512 columns.
  cell = std::max(cell, std::max(width, depth) / static_cast<float>(kMaxCellsPerSide));
  // Rounding up can make the grid larger than asked: width 10 with cell 4 gives 3 columns, 12
  // wide. The origin below is taken from this final width to keep the grid centred.
  columns_ = std::max(1, static_cast<int>(std::ceil(width / cell)));
  rows_ = std::max(1, static_cast<int>(std::ceil(depth / cell)));
  const Vector3 centre = object().position();
  origin_ = {centre.x - static_cast<float>(columns_) * cell * 0.5f, centre.y,
             centre.z - static_cast<float>(rows_) * cell * 0.5f};
  heights_.assign(static_cast<std::size_t>(columns_ + 1) * static_cast<std::size_t>(rows_ + 1), 0.0f);

  std::vector<Vector3> points;
  // Dropping non-finite points before the legs are made joins their neighbours directly and keeps
  // NaN out of the height sums.
  for (const Vector3& p : roadPoints)
    if (Finite(p)) points.push_back(p);
  std::vector<RoadLeg> legs;
  const std::size_t n = points.size();
  const std::size_t legCount = n < 2 ? 0 : (closedRoad ? n : n - 1);
  for (std::size_t i = 0; i < legCount; ++i) {
    RoadLeg leg{points[i], points[(i + 1) % n]};
    leg.length = std::hypot(leg.b.x - leg.a.x, leg.b.z - leg.a.z);
    legs.push_back(leg);
  }

  // The lower limits matter because shoulder, hill scale, rim width and valley width are all
  // divisors below.
  const float halfWidth = std::isfinite(roadHalfWidth) ? std::max(roadHalfWidth, 0.0f) : 6.0f;
  const float blendWidth = std::isfinite(shoulder) ? std::max(shoulder, 0.01f) : 14.0f;
  const float hills = std::isfinite(hillHeight) ? hillHeight : 0.0f;
  const float scale = std::isfinite(hillScale) ? std::max(hillScale, 1.0f) : 120.0f;
  const float base = std::isfinite(baseHeight) ? baseHeight : 0.0f;
  const float rim = std::isfinite(rimHeight) ? rimHeight : 0.0f;
  const float rimSpan = std::isfinite(rimWidth) ? std::max(rimWidth, cell) : 30.0f;
  const int valley = valleySide > 0 ? 1 : (valleySide < 0 ? -1 : 0);
  const float drop = valley != 0 && std::isfinite(valleyDepth) ? std::max(valleyDepth, 0.0f) : 0.0f;
  const float dropSpan = std::isfinite(valleyWidth) ? std::max(valleyWidth, cell) : 60.0f;
  // How far the road's height reaches into the land: the width of the weighting.
  const float reachSq = (blendWidth + halfWidth) * (blendWidth + halfWidth) * 4.0f;
  RiverShape river{{}, riverHalfWidth, riverBanks, riverBed};
  for (const Vector3& p : riverPoints)
    if (Finite(p)) river.points.push_back(p);

  for (int r = 0; r <= rows_; ++r)
    for (int c = 0; c <= columns_; ++c) {
      const float px = origin_.x + static_cast<float>(c) * cell, pz = origin_.z + static_cast<float>(r) * cell;
      const float hill = Hills(px, pz, seed, scale) * hills;
      // This stands only when there is no road; with legs it is replaced, and heights then come
      // from the road points instead of centre.y.
      float h = centre.y + base + hill;
      float offRoad = 1.0f;  // 0 on the road, rising to 1 beyond its shoulder
      if (!legs.empty()) {
        float nearest = std::numeric_limits<float>::max(), nearestHeight = 0.0f;
        const RoadLeg* nearestLeg = nullptr;
        double weighted = 0.0, weights = 0.0;
        for (const RoadLeg& leg : legs) {
          float d = 0.0f, y = 0.0f;
          NearestOnLeg(px, pz, leg, d, y);
          if (d < nearest) {
            nearest = d;
            nearestHeight = y;
            nearestLeg = &leg;
          }
          // Near and long legs weigh more, and reachSq keeps the divisor above zero on the road
          // itself. With half width 6 and shoulder 14 it is 1600, so a leg 40 away weighs half as
          // much as the same leg at distance 0.
          const double w = (static_cast<double>(leg.length) + 1.0) / (static_cast<double>(d) * d + reachSq);
          weighted += w * y;
          weights += w;
        }
        // The land: the road's general height here with the hills on top, so the road
        // runs along the valley floor. On the road: exactly the road's own height.
        float land = static_cast<float>(weighted / weights) + base + hill;
        // On the valley's side: low hills, falling away from the road's edge.
        if (drop > 0.0f && SideOfLeg(px, pz, *nearestLeg) == valley)
          land -= hill * 0.7f + drop * SmoothStep01((nearest - halfWidth) / dropSpan);
        // With half width 6 and shoulder 14, a point 13 from the centre line gets 0.5, midway
        // between road height and land.
        offRoad = SmoothStep01((nearest - halfWidth) / blendWidth);
        h = mathf::LerpUnclamped(nearestHeight, land, offRoad);
      }
      if (rim > 0.0f) {  // never under the road itself
        const float edge = std::min({px - origin_.x, pz - origin_.z, origin_.x + static_cast<float>(columns_) * cell - px,
                                     origin_.z + static_cast<float>(rows_) * cell - pz});
        // The rim is full at the border and gone rimSpan inland; height 20 over span 30 adds 10 at
        // 15 from the edge, scaled by offRoad.
        h += rim * SmoothStep01(1.0f - edge / rimSpan) * offRoad;
      }
      // Comes last so that the river works on a height that already includes road, valley and rim.
      h = PressRiver(river, px, pz, h, offRoad);
      heights_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_ + 1) + static_cast<std::size_t>(c)] = h;
    }
  // Stores the cell actually used, because HeightAt and the collider must share the spacing the
  // heights were sampled at.
  cellSize = cell;
}

void Terrain::OnCreate() {
  BuildGrid();
  PhysicsScene& scene = PhysicsScene::Of(*this);
  // The tag is needed before the collider is made, since it goes into its settings.
  tag_ = scene.Register(*this);
  HeightfieldSettings grid;
  grid.heights = heights_;
  grid.columns = columns_;
  grid.rows = rows_;
  grid.cellSize = cellSize;
  grid.corner = origin_;
  grid.friction = friction;
  grid.userTag = tag_;
  collider_ = scene.world().AddHeightfield(grid);
  scene.AddParticipant(*this, PhysicsScene::Follows::LivenessOnly);
}

void Terrain::BeforeWorldStep() {
  const bool live = object().IsLive();
  // Runs before the step, so a change of liveness already counts in that step's collisions.
  if (collider_ && collider_->Enabled() != live) collider_->SetEnabled(live);
}

void Terrain::OnDestroy() {
  // The scene service may already be gone, and a zero tag means there is no registration to undo;
  // the collider is released either way.
  if (PhysicsScene* scene = engine().FindService<PhysicsScene>(); scene && tag_) {
    scene->Unregister(tag_);
    scene->RemoveParticipant(*this);
  }
  collider_.reset();
}

// Binds the inputs alone; heights, origin and cell counts are derived again by BuildGrid.
void Terrain::Describe(FieldBinder& b) {
  b.Field("size", size);
  b.Field("cellSize", cellSize);
  b.Field("seed", seed);
  b.Field("hillHeight", hillHeight);
  b.Field("hillScale", hillScale);
  b.Field("roadPoints", roadPoints);
  b.Field("closedRoad", closedRoad);
  b.Field("roadHalfWidth", roadHalfWidth);
  b.Field("shoulder", shoulder);
  b.Field("baseHeight", baseHeight);
  b.Field("friction", friction);
  b.Field("rimHeight", rimHeight);
  b.Field("rimWidth", rimWidth);
  b.Field("valleySide", valleySide);
  b.Field("valleyDepth", valleyDepth);
  b.Field("valleyWidth", valleyWidth);
  b.Field("riverPoints", riverPoints);
  b.Field("riverHalfWidth", riverHalfWidth);
  b.Field("riverBanks", riverBanks);
  b.Field("riverBed", riverBed);
}

}  // namespace tr
