#pragma once
// Scenery that says it stands on the ground: when it is created, the object is moved up
// or down onto the highest terrain under it (plus `lift`), so a content tool never has
// to know how the land is shaped. Created after the terrains and before the colliders,
// so a house's walls collide where they are drawn. Outside every terrain the object
// keeps its height.

#include <optional>

#include "platform/core/component.h"

namespace tr {

class Engine;

class GroundPlacement : public ComponentOf<GroundPlacement> {
 public:
  static constexpr std::string_view kTypeName = "GroundPlacement";

  float lift = 0.0f;  // metres above the ground the object's origin sits; 0 for most scenery

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  int creationOrder() const override { return -93; }  // after Terrain (-95), before BoxCollider (-90)
};

// The highest built terrain surface under (x, z) among the engine's live terrains, or
// nothing when none covers that point.
std::optional<float> GroundHeightAt(const Engine& engine, float x, float z);

}  // namespace tr
