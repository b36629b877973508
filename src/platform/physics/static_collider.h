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
