// The ground's meshes as plain data: the terrain grid with its pieces and colours, at
// full and coarse steps, and the road ribbon lying on its route above the ground, as
// wide and as plain as its circuit asks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/physics/terrain.h"
#include "platform/render/ground_meshes.h"
#include "platform/route/waypoint_circuit.h"

namespace tr {
namespace {

class GroundMeshesTest : public ::testing::Test {
 protected:
  Terrain& MakeTerrain() {
    SceneObject& o = engine.CreateObject("land");
    Terrain& t = o.AddComponent<Terrain>();
    t.size = {120, 80};
    t.cellSize = 4;
    t.hillHeight = 20;
    t.hillScale = 30;
    t.roadPoints = {{-40, 0, 0}, {40, 0, 0}};
    t.closedRoad = false;
    t.BuildGrid();
    return t;
  }
  Engine engine;
};

TEST_F(GroundMeshesTest, CoarseTilesWithSkirtsHoldEachFineTileOnceAndHangBelowTheGround) {
  const Terrain& t = MakeTerrain();
  const IndexedMesh fine = BuildTerrainMesh(t, 1);
  const IndexedMesh plain = BuildTerrainMesh(t, 2);
  const IndexedMesh skirted = BuildTerrainMesh(t, 2, 8.0f);
  ASSERT_EQ(skirted.chunks.size(), plain.chunks.size());
  EXPECT_GT(skirted.indices.size(), plain.indices.size());
  // Never deeper than asked, and always below the ground along the tile's edge: a finer
  // tile beside it runs through the grid points there, so no slit can open past the skirt.
  for (std::size_t i = 0; i < plain.chunks.size(); ++i) {
    EXPECT_LT(skirted.chunks[i].low.y, plain.chunks[i].low.y);
    EXPECT_GE(skirted.chunks[i].low.y, plain.chunks[i].low.y - 8.0f - 1e-3f);
  }
  int skirts = 0;
  for (std::size_t i = 0; i + 2 < skirted.indices.size(); i += 3) {
    const Vector3 a = skirted.vertices[skirted.indices[i]].position;
    const Vector3 b = skirted.vertices[skirted.indices[i + 1]].position;
    const Vector3 d = skirted.vertices[skirted.indices[i + 2]].position;
    if (!(d.x == a.x && d.z == a.z && d.y < a.y)) continue;  // not a skirt's (top, top, below the first) triangle
    ++skirts;
    const float depth = a.y - d.y;
    EXPECT_LE(depth, 8.0f + 1e-3f);
    for (int k = 0; k <= 16; ++k) {
      const float u = static_cast<float>(k) / 16.0f;
      const Vector3 q = a + (b - a) * u;
      EXPECT_LT(q.y - depth, t.HeightAt(q.x, q.z)) << "skirt triangle " << i / 3 << " at " << u;
    }
  }
  EXPECT_GT(skirts, 0);
  std::vector<int> seen(fine.chunks.size(), 0);
  for (const auto& inside : NestTiles(skirted.chunks, fine.chunks))
    for (std::uint32_t f : inside) ++seen[f];
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
}

// The renderer skips faces turned away from the camera, so the ground must face up and
// the skirts out of their tiles, or a crack between tiles shows the sky.
TEST_F(GroundMeshesTest, GroundFacesUpAndSkirtsFaceOutOfTheirTiles) {
  const Terrain& t = MakeTerrain();
  const IndexedMesh skirted = BuildTerrainMesh(t, 2, 8.0f);
  int up = 0, out = 0;
  for (const MeshChunk& c : skirted.chunks) {
    const Vector3 middle = (c.low + c.high) * 0.5f;
    for (std::uint32_t i = c.first; i < c.first + c.count; i += 3) {
      const Vector3 a = skirted.vertices[skirted.indices[i]].position;
      const Vector3 b = skirted.vertices[skirted.indices[i + 1]].position;
      const Vector3 d = skirted.vertices[skirted.indices[i + 2]].position;
      const Vector3 n = Vector3::Cross(b - a, d - a);
      if (std::abs(n.y) > 0.5f * n.magnitude()) {
        EXPECT_GT(n.y, 0.0f) << "ground triangle " << i / 3 << " faces down";
        ++up;
      } else {
        const Vector3 centre = (a + b + d) * (1.0f / 3.0f);
        EXPECT_GT(n.x * (centre.x - middle.x) + n.z * (centre.z - middle.z), 0.0f) << "skirt " << i / 3 << " faces in";
        ++out;
      }
    }
  }
  EXPECT_GT(up, 0);
  EXPECT_GT(out, 0);
}

TEST_F(GroundMeshesTest, TerrainMeshCoversTheGridInPiecesAndIsCoarserAtStepTwo) {
  const Terrain& t = MakeTerrain();
  const IndexedMesh full = BuildTerrainMesh(t, 1);
  ASSERT_EQ(full.vertices.size(), static_cast<std::size_t>((t.columns() + 1) * (t.rows() + 1)));
  EXPECT_EQ(full.indices.size(), static_cast<std::size_t>(t.columns() * t.rows() * 6));
  // The pieces run back to back over every index, and each holds its own triangles.
  std::uint32_t next = 0;
  for (const MeshChunk& c : full.chunks) {
    EXPECT_EQ(c.first, next);
    next += c.count;
    for (std::uint32_t i = c.first; i < c.first + c.count; ++i) {
      const Vector3 p = full.vertices[full.indices[i]].position;
      EXPECT_TRUE(p.x >= c.low.x && p.y >= c.low.y && p.z >= c.low.z && p.x <= c.high.x && p.y <= c.high.y &&
                  p.z <= c.high.z);
    }
  }
  EXPECT_EQ(next, full.indices.size());
  for (const MeshVertex& v : full.vertices) {
    EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f);
    EXPECT_GT(v.normal.y, 0.0f);
    EXPECT_FLOAT_EQ(v.position.y, t.HeightAt(v.position.x, v.position.z));
  }
  const IndexedMesh coarse = BuildTerrainMesh(t, 2);
  EXPECT_LT(coarse.indices.size() * 3, full.indices.size());
  EXPECT_GT(coarse.indices.size() * 5, full.indices.size());
}

TEST_F(GroundMeshesTest, RoadRibbonLiesOnItsRouteJustAboveTheGround) {
  const Terrain& t = MakeTerrain();
  SceneObject& route = engine.CreateObject("route");
  WaypointCircuit& circuit = route.AddComponent<WaypointCircuit>();
  for (float x : {-40.0f, 40.0f}) {
    SceneObject& w = engine.CreateObject("w");
    w.SetParent(&route);
    w.SetPosition({x, 0, 0});
  }
  const IndexedMesh road = BuildRoadRibbon(circuit, {&t});
  ASSERT_FALSE(road.vertices.empty());
  EXPECT_EQ(road.vertices.size() % 3, 0u);
  std::uint32_t covered = 0;
  for (const MeshChunk& c : road.chunks) covered += c.count;
  EXPECT_EQ(covered, road.vertices.size());
  for (const MeshVertex& v : road.vertices) {
    EXPECT_LE(std::abs(v.position.z), kRoadHalfWidth + kRoadVerge + 1e-3f);  // across the route, not beyond
    const float ground = std::max(0.0f, t.HeightAt(v.position.x, v.position.z));
    EXPECT_GT(v.position.y, ground);
    EXPECT_LT(v.position.y, ground + 0.2f);
  }
}

// A circuit states its ribbon's width and whether it is a plain path; a width that is no
// number draws the course road, and one out of reason is held to the limits.
TEST_F(GroundMeshesTest, RibbonTakesItsCircuitsWidthAndPlainLook) {
  const Terrain& t = MakeTerrain();
  SceneLookValues look;
  look.line = {1, 0, 1};  // colours no other band has
  look.rut = {0, 1, 1};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float width;
    bool plain;
    float halfSurface, halfAll;  // to the surface's edge and to the verge's
    bool lines;
  };
  const Case cases[] = {
      {"the course road", kDefaultRibbonWidth, false, 4.0f, 5.2f, true},
      {"an old track", 3.0f, true, 1.5f, 2.1f, false},
      {"a narrow road keeps its lines", 3.0f, false, 1.5f, 2.1f, true},
      {"no number", nan, true, 4.0f, 5.2f, false},
      {"too narrow", 0.1f, true, 0.5f, 0.7f, false},
      {"too wide", 500.0f, false, 20.0f, 21.2f, true},
  };
  std::size_t roadVertices = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& route = engine.CreateObject("route");
    WaypointCircuit& circuit = route.AddComponent<WaypointCircuit>();
    circuit.ribbonWidth = c.width;
    circuit.ribbonPlain = c.plain;
    for (float x : {-40.0f, 40.0f}) {
      SceneObject& w = engine.CreateObject("w");
      w.SetParent(&route);
      w.SetPosition({x, 0, 0});
    }
    const IndexedMesh ribbon = BuildRoadRibbon(circuit, {&t}, look);
    ASSERT_FALSE(ribbon.vertices.empty());
    float across = 0.0f, surface = 0.0f;
    bool lines = false, ruts = false;
    for (const MeshVertex& v : ribbon.vertices) {
      const float z = std::abs(v.position.z);
      across = std::max(across, z);
      if (v.color != look.verge) surface = std::max(surface, z);
      lines = lines || v.color == look.line;
      ruts = ruts || v.color == look.rut;
    }
    EXPECT_NEAR(across, c.halfAll, 1e-3f);
    EXPECT_NEAR(surface, c.halfSurface, 1e-3f);
    EXPECT_EQ(lines, c.lines) << "white edge lines";
    EXPECT_EQ(ruts, !c.plain) << "full-coloured ruts only on a road; a plain track's are faint";
    if (c.width == kDefaultRibbonWidth && !c.plain) roadVertices = ribbon.vertices.size();
    if (c.plain && std::isfinite(c.width)) {
      EXPECT_LT(ribbon.vertices.size(), roadVertices) << "a plain path has fewer bands than the road";
    }
  }
}

}  // namespace
}  // namespace tr
