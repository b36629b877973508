#pragma once
// A camera switch: a trigger volume that switches `trigerKamery2` off when any body
// enters it. The intro rig (Najazdowka) watches that object.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace tr {

class TrigerKamery2 : public ComponentOf<TrigerKamery2> {
 public:
  static constexpr std::string_view kTypeName = "TrigerKamery2";

  Ref<SceneObject> trigerKamery2;  // switched off on entry

  void Describe(FieldBinder& b) override;
  void OnTriggerEnter(Component& other) override;
};

}  // namespace tr
