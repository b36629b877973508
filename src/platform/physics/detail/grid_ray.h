#pragma once
// A short ray against a height grid, cell by cell: the same triangles as the grid's Bullet
// shape, without its general walk. The wheels' rays are a wheel's travel long, so they
// cross one or a few cells.

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace tr::detail {

struct HeightGrid {
  const float* heights = nullptr;  // (columns + 1) x (rows + 1), a row along X at a time
  int columns = 0;
  int rows = 0;
  float cell = 1.0f;
  float cornerX = 0.0f;  // world X and Z of the first height
  float cornerZ = 0.0f;

  float Height(int c, int r) const { return heights[r * (columns + 1) + c]; }
};

enum class GridRayOutcome { Miss, Hit, TooLong };

// Looks for the first crossing of the segment from..to closer than `closest` (a fraction of
// the segment). On a hit `fraction` and `normal` (unit, facing the segment's start) are set.
// A segment over more than a few cells is left to the caller (TooLong).
GridRayOutcome CastGridRay(const HeightGrid& grid, const btVector3& from, const btVector3& to, btScalar closest,
                           btScalar& fraction, btVector3& normal);

// True when every point of the grid under the box low..high (in X and Z) lies past the plane
// through `point` with the unit normal `outward`, by more than `distance`; so nothing on the
// plane's other side can touch the grid there. Not `exact`, only the corners of the cells
// under the box are looked at (quicker, and false more often). False also when the box
// covers too many heights to look at them all.
bool GridBeyondPlane(const HeightGrid& grid, const btVector3& low, const btVector3& high, const btVector3& point,
                     const btVector3& outward, btScalar distance, bool exact);

// True when the box of half extents `half` at `pose` (whose bounds are low..high) cannot
// touch the grid: every grid point under its bounds lies below them, or past the box face
// that looks most downwards, by more than `clearance`.
bool BoxClearOfGrid(const HeightGrid& grid, const btTransform& pose, const btVector3& half, const btVector3& low,
                    const btVector3& high, btScalar clearance);

}  // namespace tr::detail
