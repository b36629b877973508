#include "platform/physics/terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/scene_object.h"

namespace tr {

namespace {

// Smooth value noise on an integer lattice: cheap, seeded and the same on every machine.
float Lattice(int x, int z, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

float SmoothNoise(float x, float z, int seed) {
  const float fx = std::floor(x), fz = std::floor(z);
  const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
  auto fade = [](float t) { return t * t * (3.0f - 2.0f * t); };
  const float tx = fade(x - fx), tz = fade(z - fz);
  const float a = mathf::Lerp(Lattice(ix, iz, seed), Lattice(ix + 1, iz, seed), tx);
  const float b = mathf::Lerp(Lattice(ix, iz + 1, seed), Lattice(ix + 1, iz + 1, seed), tx);
  return mathf::Lerp(a, b, tz);
}

float Hills(float x, float z, int seed, float scale) {
  float sum = 0.0f, amplitude = 1.0f, total = 0.0f;
  for (int octave = 0; octave < 3; ++octave) {
    sum += SmoothNoise(x / scale, z / scale, seed + octave * 31) * amplitude;
    total += amplitude;
    scale *= 0.5f;
    amplitude *= 0.45f;
  }
  return sum / total;  // 0..1
}

// Distance in the ground plane from p to segment ab, and the height of the nearest point.
void NearestOnSegment(Vector3 p, Vector3 a, Vector3 b, float& distance, float& height) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float lengthSq = dx * dx + dz * dz;
  float t = lengthSq > 1e-8f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / lengthSq : 0.0f;
  t = mathf::Clamp01(t);
  const float nx = a.x + dx * t - p.x, nz = a.z + dz * t - p.z;
  distance = std::sqrt(nx * nx + nz * nz);
  height = mathf::Lerp(a.y, b.y, t);
}

}  // namespace

float Terrain::height(int column, int row) const {
  column = std::clamp(column, 0, columns_);
  row = std::clamp(row, 0, rows_);
  return heights_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_ + 1) +
                  static_cast<std::size_t>(column)];
}

float Terrain::HeightAt(float x, float z) const {
  if (heights_.empty() || !(cellSize > 0.0f)) return baseHeight;
  const float gx = (x - origin_.x) / cellSize, gz = (z - origin_.z) / cellSize;
  if (gx < 0.0f || gz < 0.0f || gx > static_cast<float>(columns_) || gz > static_cast<float>(rows_)) return baseHeight;
  const int c = std::min(static_cast<int>(gx), columns_ - 1), r = std::min(static_cast<int>(gz), rows_ - 1);
  const float tx = gx - static_cast<float>(c), tz = gz - static_cast<float>(r);
  // The same split of each cell into two triangles as the collider's.
  const float h00 = height(c, r), h10 = height(c + 1, r), h01 = height(c, r + 1), h11 = height(c + 1, r + 1);
  if (tx + tz <= 1.0f) return h00 + (h10 - h00) * tx + (h01 - h00) * tz;
  return h11 + (h01 - h11) * (1.0f - tx) + (h10 - h11) * (1.0f - tz);
}

void Terrain::BuildGrid() {
  const float cell = cellSize > 0.1f ? cellSize : 0.1f;
  columns_ = std::max(1, static_cast<int>(std::ceil(size.x / cell)));
  rows_ = std::max(1, static_cast<int>(std::ceil(size.y / cell)));
  const Vector3 centre = object().position();
  origin_ = {centre.x - static_cast<float>(columns_) * cell * 0.5f, centre.y,
             centre.z - static_cast<float>(rows_) * cell * 0.5f};
  heights_.assign(static_cast<std::size_t>(columns_ + 1) * static_cast<std::size_t>(rows_ + 1), 0.0f);
  const std::size_t n = roadPoints.size();
  const std::size_t segments = n < 2 ? 0 : (closedRoad ? n : n - 1);
  for (int r = 0; r <= rows_; ++r)
    for (int c = 0; c <= columns_; ++c) {
      const Vector3 p{origin_.x + static_cast<float>(c) * cell, 0.0f, origin_.z + static_cast<float>(r) * cell};
      float h = centre.y + baseHeight + Hills(p.x, p.z, seed, std::max(hillScale, 1.0f)) * hillHeight;
      float nearest = std::numeric_limits<float>::max(), roadHeight = 0.0f;
      for (std::size_t i = 0; i < segments; ++i) {
        float d = 0.0f, y = 0.0f;
        NearestOnSegment(p, roadPoints[i], roadPoints[(i + 1) % n], d, y);
        if (d < nearest) {
          nearest = d;
          roadHeight = y;
        }
      }
      if (segments > 0) {
        // Just under the road surface on it, rising into the hills beyond the shoulder.
        const float t = mathf::Clamp01((nearest - roadHalfWidth) / std::max(shoulder, 0.01f));
        const float blend = t * t * (3.0f - 2.0f * t);
        h = mathf::Lerp(roadHeight + baseHeight, std::max(h, roadHeight + baseHeight), blend);
      }
      heights_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_ + 1) + static_cast<std::size_t>(c)] = h;
    }
  cellSize = cell;
}

void Terrain::OnCreate() {
  BuildGrid();
  PhysicsScene& scene = PhysicsScene::Of(*this);
  tag_ = scene.Register(*this);
  TriangleMeshSettings mesh;
  mesh.friction = friction;
  mesh.userTag = tag_;
  mesh.vertices.reserve(heights_.size());
  for (int r = 0; r <= rows_; ++r)
    for (int c = 0; c <= columns_; ++c)
      mesh.vertices.push_back({origin_.x + static_cast<float>(c) * cellSize, height(c, r),
                               origin_.z + static_cast<float>(r) * cellSize});
  const auto index = [this](int c, int r) { return static_cast<std::uint32_t>(r * (columns_ + 1) + c); };
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c) {
      const std::uint32_t a = index(c, r), b = index(c + 1, r), d = index(c, r + 1), e = index(c + 1, r + 1);
      mesh.indices.insert(mesh.indices.end(), {a, d, b, b, d, e});
    }
  collider_ = scene.world().AddTriangleMesh(mesh);
}

void Terrain::OnDestroy() {
  if (PhysicsScene* scene = engine().FindService<PhysicsScene>(); scene && tag_) scene->Unregister(tag_);
  collider_.reset();
}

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
}

}  // namespace tr
