#pragma once
// The face of a turned box that looks most downwards: the clearance tests of the height
// grid and of the triangle meshes hold the ground against it.

#include <LinearMath/btMatrix3x3.h>

#include <cmath>

namespace tr::detail {

struct DownwardFace {
  btVector3 outward;  // the face's unit normal, pointing away from the box
  int axis;           // the box's own axis the face is across
};

inline DownwardFace MostDownwardFace(const btMatrix3x3& basis) {
  int axis = 0;
  for (int k = 1; k < 3; ++k)
    if (std::fabs(basis[1][k]) > std::fabs(basis[1][axis])) axis = k;
  const btVector3 column = basis.getColumn(axis);
  return {column.y() > 0 ? -column : column, axis};
}

}  // namespace tr::detail
