#pragma once
// The sky as a dome of coloured vertices around the camera, and the sun as a soft disc
// in it. Built once: the sun does not move. Drawn on the far plane after the scene, so
// it only fills what the scene leaves, and only above the horizon, so the ground below
// costs it nothing.

#include "platform/core/math.h"
#include "platform/render/mesh_vertex.h"

namespace tr {

struct SkyColors {
  Vector3 sunDirection;  // towards the sun, unit length
  Vector3 horizon;
  Vector3 zenith;
};

// Directions times a small radius, from a little under the horizon to the zenith.
MeshVertices SkyDomeVertices(const SkyColors& colors);
// The sun's disc and halo, with alpha falling to 0 at the rim.
MeshVertices SunVertices(const SkyColors& colors);

}  // namespace tr
