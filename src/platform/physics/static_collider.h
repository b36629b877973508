#pragma once
// A fixed collider (terrain, road, wall). Created by PhysicsWorld::AddTriangleMesh / AddBox.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/physics_types.h"

namespace tr {

namespace detail {
struct StaticState;
}

struct TriangleMeshSettings {
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
  Vector3 position;
  Quaternion rotation;
  float friction = 0.8f;
  float restitution = 0.0f;
  ColliderTag userTag = 0;
};

// A regular grid of heights: (columns + 1) x (rows + 1) values, row-major from the
// corner at `corner` (the lowest X and Z), rows along +Z. Each cell is split into two
// triangles along the diagonal from its (+X, -Z) corner to its (-X, +Z) corner.
struct HeightfieldSettings {
  std::vector<float> heights;  // world heights
  int columns = 0;
  int rows = 0;
  float cellSize = 1.0f;
  Vector3 corner;  // world X and Z of the first height; Y unused
  float friction = 0.8f;
  float restitution = 0.0f;
  ColliderTag userTag = 0;
};

struct StaticBoxSettings {
  Vector3 centre;
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};
  Quaternion rotation;
  float friction = 0.8f;
  float restitution = 0.0f;
  ColliderTag userTag = 0;
};

class StaticCollider {
 public:
  explicit StaticCollider(std::unique_ptr<detail::StaticState> state);
  ~StaticCollider();
  StaticCollider(const StaticCollider&) = delete;
  StaticCollider& operator=(const StaticCollider&) = delete;

  void SetEnabled(bool enabled);
  bool Enabled() const;
  ColliderTag UserTag() const;
  void SetUserTag(ColliderTag tag);
  std::size_t TriangleCount() const;

 private:
  std::unique_ptr<detail::StaticState> state_;
};

}  // namespace tr
