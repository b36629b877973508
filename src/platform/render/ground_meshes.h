#pragma once
// The meshes of the ground, built once per terrain and once per route: the terrain's
// height grid with smooth normals, coloured by slope, height and nearness to the road;
// and the road ribbon along a route with its ruts, edge lines and verges, lying on the
// route's heights just above the ground.

#include <cstdint>
#include <vector>

#include "platform/render/mesh_vertex.h"
#include "platform/render/scene_look.h"
#include "platform/route/waypoint_circuit.h"

namespace tr {

class Terrain;

// Indices may be empty (plain triangles); the chunks cover every element in order.
struct IndexedMesh {
  MeshVertices vertices;
  std::vector<std::uint32_t> indices;
  std::vector<MeshChunk> chunks;
};

inline constexpr int kTerrainTileCells = 16;  // grid points per tile side, at every step
inline constexpr int kRoadChunkSamples = 24;
inline constexpr float kSkirtMargin = 0.3f;  // metres a skirt reaches below the lowest point it hides

// `step` takes every step-th grid point (1 for the full grid, 2 for a coarser one). A
// `skirt` above 0 hangs a strip under each tile's edges, so a coarse tile next to finer
// ones shows no slits where their edges part: as deep as the grid points along the edge
// lie below it, and a little more, but never deeper than `skirt`.
IndexedMesh BuildTerrainMesh(const Terrain& terrain, int step, float skirt = 0.0f, const SceneLookValues& look = {});

// For each tile of a coarser mesh of the same terrain, the tiles of the finer one that
// lie within it.
std::vector<std::vector<std::uint32_t>> NestTiles(const std::vector<MeshChunk>& coarse,
                                                  const std::vector<MeshChunk>& fine);

inline constexpr float kRoadHalfWidth = kDefaultRibbonWidth / 2;  // the course road, to the outside of its edge lines
inline constexpr float kRoadVerge = 1.2f;                          // beyond them; a narrower ribbon's are narrower
inline constexpr float kRibbonMinWidth = 1.0f, kRibbonMaxWidth = 40.0f;
inline constexpr float kRoadLift = 0.06f;      // above the route and the ground
inline constexpr float kRoadSampleStep = 2.0f;

// Half the surface's width that a circuit's ribbon is drawn with: its own width within
// the limits, the course road's when that is not a number.
float RibbonHalfWidth(const WaypointCircuit& circuit);

// Empty without a route. The terrains lift the ribbon where the ground is higher than
// the route. The circuit says how wide and how plain its ribbon is.
IndexedMesh BuildRoadRibbon(WaypointCircuit& circuit, const std::vector<const Terrain*>& terrains,
                            const SceneLookValues& look = {});

}  // namespace tr
