#pragma once
// A guidance arrow in the world that faces its target at once, turning about the
// vertical only and staying level.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace tr {

class Strzalka : public ComponentOf<Strzalka> {
 public:
  static constexpr std::string_view kTypeName = "Strzalka";

  Ref<SceneObject> target;  // what the arrow faces

  void Describe(FieldBinder& b) override { b.Field("target", target); }
  void OnFrame() override;
};

}  // namespace tr
