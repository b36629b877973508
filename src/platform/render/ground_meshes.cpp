#include "platform/render/ground_meshes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/missing_reference.h"
#include "platform/physics/terrain.h"
#include "platform/route/waypoint_circuit.h"

namespace tr {

namespace {

Vector3 Mix(Vector3 a, Vector3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Cheap seeded lattice noise, so patches of darker grass do not repeat.
float Hash(int x, int z) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}
float Patches(float x, float z, float scale) {
  const float gx = x / scale, gz = z / scale;
  const float fx = std::floor(gx), fz = std::floor(gz);
  const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
  const float tx = Smooth(0, 1, gx - fx), tz = Smooth(0, 1, gz - fz);
  const float a = Hash(ix, iz) + (Hash(ix + 1, iz) - Hash(ix, iz)) * tx;
  const float b = Hash(ix, iz + 1) + (Hash(ix + 1, iz + 1) - Hash(ix, iz + 1)) * tx;
  return a + (b - a) * tz;
}

// The ground's colour at a grid point: grass in patches, drier on the heights, rock on
// the steep slopes, fields in a patchwork away from the road, dots of flowers or stones,
// and worn earth along the road.
Vector3 GroundColor(const SceneLookValues& look, Vector3 p, float slope, float rise, float road, float roadHalfWidth) {
  Vector3 color = Mix(look.grassDark, look.grassLight, 0.35f + 0.65f * Patches(p.x, p.z, 23.0f));
  color = Mix(color, look.grassDry, Smooth(0.55f, 1.0f, rise) * 0.6f);
  color = Mix(color, look.grassDark, Smooth(0.3f, 0.0f, rise) * 0.35f);
  if (look.fieldSize > 1.0f && road > roadHalfWidth + 14.0f) {
    // Fields: long strips in blocks, each block one crop, with furrows along the strips.
    const float size = look.fieldSize;
    const int fx = static_cast<int>(std::floor(p.x / size)), fz = static_cast<int>(std::floor(p.z / (size * 0.6f)));
    const float kind = Hash(fx * 7 + 3, fz * 13 + 1);
    const Vector3 crops[] = {look.field, look.grassLight * 1.1f, look.dirt * 0.85f, Mix(look.field, look.grassLight, 0.5f)};
    Vector3 crop = crops[std::min(3, static_cast<int>(kind * 4.0f))];
    const bool furrow = (static_cast<int>(std::floor(p.x / 2.0f)) & 1) == 0;
    crop = crop * (furrow ? 0.9f : 1.04f);
    const float edge = std::min({std::fmod(std::fabs(p.x), size), size - std::fmod(std::fabs(p.x), size)});
    color = Mix(color, crop, Smooth(14.0f, 24.0f, road - roadHalfWidth) * Smooth(0.0f, 3.0f, edge));
  }
  if (look.speckles > 0.0f && Hash(static_cast<int>(std::floor(p.x * 0.5f)) + 911, static_cast<int>(std::floor(p.z * 0.5f))) < look.speckles)
    color = Mix(color, look.speckle, 0.8f);
  color = Mix(color, look.rock, Smooth(look.rockSlope, look.rockSlope + 0.12f, slope + 0.06f * Patches(p.x, p.z, 7.0f)));
  color = Mix(color, look.dirt, Smooth(roadHalfWidth + 1.5f, roadHalfWidth - 2.0f, road) * 0.85f);
  return color;
}

}  // namespace

IndexedMesh BuildTerrainMesh(const Terrain& terrain, int step, float skirt, const SceneLookValues& look) {
  IndexedMesh mesh;
  step = std::max(1, step);
  const int columns = terrain.columns(), rows = terrain.rows();
  if (columns <= 0 || rows <= 0) return mesh;
  const float cell = terrain.cellSize;
  const Vector3 origin = terrain.origin();
  // Grid points taken, always including the last row and column.
  std::vector<int> cs, rs;
  for (int c = 0; c < columns; c += step) cs.push_back(c);
  cs.push_back(columns);
  for (int r = 0; r < rows; r += step) rs.push_back(r);
  rs.push_back(rows);
  float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= columns; ++c) {
      low = std::min(low, terrain.height(c, r));
      high = std::max(high, terrain.height(c, r));
    }
  const float span = std::max(high - low, 0.5f);
  const bool road = terrain.roadPoints.size() >= 2;
  mesh.vertices.reserve(cs.size() * rs.size());
  for (int r : rs)
    for (int c : cs) {
      const float h = terrain.height(c, r);
      const Vector3 p{origin.x + static_cast<float>(c) * cell, h, origin.z + static_cast<float>(r) * cell};
      // Smooth normals from the neighbours' heights (the grid clamps at its edges).
      const float dx = (terrain.height(c + 1, r) - terrain.height(c - 1, r)) / (2.0f * cell);
      const float dz = (terrain.height(c, r + 1) - terrain.height(c, r - 1)) / (2.0f * cell);
      const Vector3 n = Vector3{-dx, 1.0f, -dz}.normalized();
      const float slope = 1.0f - n.y;
      const float rise = (h - low) / span;
      const float d = road ? terrain.DistanceToRoad(p.x, p.z) : std::numeric_limits<float>::max();
      const Vector3 color = GroundColor(look, p, slope, rise, d, terrain.roadHalfWidth);
      mesh.vertices.push_back({p, n, color, 1.0f, 0.0f});
    }
  const auto w = static_cast<std::uint32_t>(cs.size());
  const auto h = static_cast<std::uint32_t>(rs.size());
  const auto tile = static_cast<std::uint32_t>(kTerrainTileCells);
  // Tile by tile, so each tile's triangles are one run of indices with its own bounds.
  for (std::uint32_t r0 = 0; r0 + 1 < h; r0 += tile)
    for (std::uint32_t c0 = 0; c0 + 1 < w; c0 += tile) {
      MeshChunk chunk;
      chunk.first = static_cast<std::uint32_t>(mesh.indices.size());
      chunk.low = chunk.high = mesh.vertices[r0 * w + c0].position;
      for (std::uint32_t r = r0; r < std::min(r0 + tile, h - 1); ++r)
        for (std::uint32_t c = c0; c < std::min(c0 + tile, w - 1); ++c) {
          const std::uint32_t a = r * w + c, b = a + 1, d = a + w, e = d + 1;
          // The collider's split of each cell, so the picture and the ground agree.
          mesh.indices.insert(mesh.indices.end(), {a, d, b, b, d, e});
          for (std::uint32_t k : {a, b, d, e}) {
            const Vector3 p = mesh.vertices[k].position;
            chunk.low = {std::min(chunk.low.x, p.x), std::min(chunk.low.y, p.y), std::min(chunk.low.z, p.z)};
            chunk.high = {std::max(chunk.high.x, p.x), std::max(chunk.high.y, p.y), std::max(chunk.high.z, p.z)};
          }
        }
      if (skirt > 0.0f) {
        // Round the tile's rim, each edge joined to a copy of itself hung below.
        const std::uint32_t r1 = std::min(r0 + tile, h - 1), c1 = std::min(c0 + tile, w - 1);
        std::vector<std::uint32_t> rim;
        for (std::uint32_t c = c0; c < c1; ++c) rim.push_back(r0 * w + c);
        for (std::uint32_t r = r0; r < r1; ++r) rim.push_back(r * w + c1);
        for (std::uint32_t c = c1; c > c0; --c) rim.push_back(r1 * w + c);
        for (std::uint32_t r = r1; r > r0; --r) rim.push_back(r * w + c0);
        rim.push_back(rim.front());
        // Only as deep as a crack can be: a finer tile beside this one runs through grid
        // points between its rim's corners, so the skirt need only reach below the lowest
        // of them. Deeper, it is a wall the rasteriser tests for nothing.
        float gap = 0.0f;
        for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
          const std::uint32_t a = rim[i], b = rim[i + 1];
          const int ca = cs[a % w], ra = rs[a / w], cb = cs[b % w], rb = rs[b / w];
          const int span = std::max(std::abs(cb - ca), std::abs(rb - ra));
          const float ha = mesh.vertices[a].position.y, hb = mesh.vertices[b].position.y;
          for (int k = 1; k < span; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(span);
            const int c = ca + (cb - ca) * k / span, r = ra + (rb - ra) * k / span;
            gap = std::max(gap, std::fabs(ha + (hb - ha) * t - terrain.height(c, r)));
          }
        }
        const float depth = std::min(skirt, gap + kSkirtMargin);
        const auto hung = static_cast<std::uint32_t>(mesh.vertices.size());
        for (std::uint32_t k : rim) {
          MeshVertex v = mesh.vertices[k];
          v.position.y -= depth;
          mesh.vertices.push_back(v);
        }
        // Wound to face out of the tile, like the ground faces up: the renderer skips the
        // faces turned away, and a skirt is seen from outside, through a crack.
        for (std::uint32_t i = 0; i + 1 < rim.size(); ++i) {
          const std::uint32_t a = rim[i], b = rim[i + 1], d = hung + i, e = hung + i + 1;
          mesh.indices.insert(mesh.indices.end(), {a, b, d, b, e, d});
        }
        chunk.low.y -= depth;
      }
      chunk.count = static_cast<std::uint32_t>(mesh.indices.size()) - chunk.first;
      mesh.chunks.push_back(chunk);
    }
  return mesh;
}

std::vector<std::vector<std::uint32_t>> NestTiles(const std::vector<MeshChunk>& coarse,
                                                  const std::vector<MeshChunk>& fine) {
  std::vector<std::vector<std::uint32_t>> nest(coarse.size());
  for (std::uint32_t f = 0; f < fine.size(); ++f) {
    const float x = 0.5f * (fine[f].low.x + fine[f].high.x), z = 0.5f * (fine[f].low.z + fine[f].high.z);
    for (std::size_t c = 0; c < coarse.size(); ++c)
      if (x >= coarse[c].low.x && x <= coarse[c].high.x && z >= coarse[c].low.z && z <= coarse[c].high.z) {
        nest[c].push_back(f);
        break;
      }
  }
  return nest;
}

float RibbonHalfWidth(const WaypointCircuit& circuit) {
  const float width = circuit.ribbonWidth;
  return std::isfinite(width) ? 0.5f * std::clamp(width, kRibbonMinWidth, kRibbonMaxWidth) : kRoadHalfWidth;
}

IndexedMesh BuildRoadRibbon(WaypointCircuit& circuit, const std::vector<const Terrain*>& terrains,
                            const SceneLookValues& look) {
  IndexedMesh mesh;
  if (!look.roadRibbon) return mesh;
  MeshVertices& out = mesh.vertices;
  struct Band {
    float from, to;
    Vector3 color;
  };
  // Across the ribbon, left to right: verge, surface with two ruts, verge; the course
  // road has white edge lines inside its verges. Ruts and verges keep the road's
  // proportions on a narrower ribbon.
  const float w = RibbonHalfWidth(circuit), line = 0.18f;
  const float verge = std::min(kRoadVerge, 0.4f * w);
  const float rutIn = w * (0.85f / kRoadHalfWidth), rutOut = w * (1.35f / kRoadHalfWidth);
  std::vector<Band> bands;
  if (circuit.ribbonPlain) {
    const Vector3 rut = Mix(look.track, look.rut, 0.5f);  // an old track's ruts are faint
    bands = {{-w - verge, -w, look.verge}, {-w, -rutOut, look.track}, {-rutOut, -rutIn, rut},
             {-rutIn, rutIn, look.track},  {rutIn, rutOut, rut},      {rutOut, w, look.track},
             {w, w + verge, look.verge}};
  } else {
    bands = {{-w - verge, -w, look.verge}, {-w, -w + line, look.line},  {-w + line, -rutOut, look.track},
             {-rutOut, -rutIn, look.rut},  {-rutIn, rutIn, look.track}, {rutIn, rutOut, look.rut},
             {rutOut, w - line, look.track}, {w - line, w, look.line},  {w, w + verge, look.verge}};
  }
  try {
    if (!circuit.route().hasRoute()) return mesh;
    const float length = circuit.length();
    if (!(length > 0.0f)) return mesh;
    const int samples = std::max(2, static_cast<int>(std::ceil(length / kRoadSampleStep)));
    auto ground = [&](float x, float z, float y) {
      for (const Terrain* t : terrains) y = std::max(y, t->HeightAt(x, z));
      return y;
    };
    Vector3 side{1, 0, 0};
    std::vector<Vector3> previous, current;
    for (int i = 0; i <= samples; ++i) {
      const RoutePoint p = circuit.GetRoutePoint(length * static_cast<float>(i) / static_cast<float>(samples));
      const Vector3 flat{p.direction.x, 0, p.direction.z};
      if (flat.sqrMagnitude() > 1e-8f) side = Vector3{flat.z, 0, -flat.x}.normalized();  // right of the route
      current.clear();
      for (const Band& b : bands)
        for (float offset : {b.from, b.to}) {
          Vector3 q = p.position + side * offset;
          q.y = ground(q.x, q.z, p.position.y) + (std::fabs(offset) > w ? kRoadLift * 0.5f : kRoadLift);
          current.push_back(q);
        }
      if (i > 0) {
        for (std::size_t k = 0; k < bands.size(); ++k) {
          const Vector3 a = previous[2 * k], b = previous[2 * k + 1], c = current[2 * k + 1], d = current[2 * k];
          for (Vector3 v : {a, b, c, a, c, d}) out.push_back({v, Vector3::up(), bands[k].color, 1.0f, 0.0f});
        }
      }
      std::swap(previous, current);
    }
  } catch (const MissingReference&) {
    out.clear();  // a circuit whose waypoints are gone has no road to show
  }
  // Runs of a few dozen metres of road, each with its bounds.
  const std::size_t perChunk = static_cast<std::size_t>(kRoadChunkSamples) * bands.size() * 6;
  for (std::size_t first = 0; first < out.size(); first += perChunk) {
    MeshChunk chunk{static_cast<std::uint32_t>(first),
                    static_cast<std::uint32_t>(std::min(perChunk, out.size() - first)), out[first].position,
                    out[first].position};
    for (std::size_t i = first; i < first + chunk.count; ++i) {
      const Vector3 p = out[i].position;
      chunk.low = {std::min(chunk.low.x, p.x), std::min(chunk.low.y, p.y), std::min(chunk.low.z, p.z)};
      chunk.high = {std::max(chunk.high.x, p.x), std::max(chunk.high.y, p.y), std::max(chunk.high.z, p.z)};
    }
    mesh.chunks.push_back(chunk);
  }
  return mesh;
}

}  // namespace tr
