#pragma once
// A camera switch: a trigger volume that switches `trigerKamery` off when any body
// enters it. The intro rig (Najazdowka) watches that object.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace tr {

class TrigerKamery : public ComponentOf<TrigerKamery> {
 public:
  static constexpr std::string_view kTypeName = "TrigerKamery";

  Ref<SceneObject> trigerKamery;  // switched off on entry

  void Describe(FieldBinder& b) override;
  void OnTriggerEnter(Component& other) override;
};

}  // namespace tr
