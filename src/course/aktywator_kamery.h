#pragma once
// A trigger volume that travels with another object at a fixed world offset and switches
// `aktywator` off when any body enters it.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace tr {

class AktywatorKamery : public ComponentOf<AktywatorKamery> {
 public:
  static constexpr std::string_view kTypeName = "AktywatorKamery";

  Ref<SceneObject> aktywator;   // switched off on entry
  Ref<SceneObject> najazdowki;  // the object this volume travels with
  Vector3 offsetnajazdu;        // world offset from that object, metres

  void Describe(FieldBinder& b) override;
  void OnPhysicsStep() override;
  void OnTriggerEnter(Component& other) override;
};

}  // namespace tr
