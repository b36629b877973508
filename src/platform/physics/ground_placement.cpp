/*
 * Finds the height of the ground by asking the live terrains one by one, and uses it once, at
 * creation, to set an object's height.
 */
#include "platform/physics/ground_placement.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/terrain.h"

namespace tr {

namespace {

// The edges count as covered on all four sides, so a point on the seam of two terrains finds both.
bool Covers(const Terrain& t, float x, float z) {
  const Vector3 o = t.origin();
  const float w = static_cast<float>(t.columns()) * t.cellSize, d = static_cast<float>(t.rows()) * t.cellSize;
  return x >= o.x && z >= o.z && x <= o.x + w && z <= o.z + d;
}

}  // namespace

std::optional<float> GroundHeightAt(const Engine& engine, float x, float z) {
  std::optional<float> best;
  for (const SceneObject* o : engine.AllObjects()) {
    if (o->destroyed() || !o->IsLive()) continue;
    const Terrain* t = o->GetComponent<Terrain>();
    if (!t || !t->created() || t->destroyed() || t->columns() <= 0 || !Covers(*t, x, z)) continue;
    const float y = t->HeightAt(x, z);
    // The first height is taken as it is, so ground below zero is not beaten by a starting value
    // of 0.
    best = best ? std::max(*best, y) : y;
  }
  return best;
}

void GroundPlacement::OnCreate() {
  SceneObject& o = object();
  Vector3 p = o.position();
  if (const std::optional<float> ground = GroundHeightAt(engine(), p.x, p.z)) {
    p.y = *ground + lift;
    o.SetPosition(p);
  }
}

void GroundPlacement::Describe(FieldBinder& b) { b.Field("lift", lift); }

}  // namespace tr
