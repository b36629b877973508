#pragma once
// A checkpoint passed by riding through it: any body entering this object's trigger
// volume switches the checkpoint object off 1 s later (in game time).

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace tr {

class Checkpoint : public ComponentOf<Checkpoint> {
 public:
  static constexpr std::string_view kTypeName = "Checkpoint";

  Ref<SceneObject> checkpoint;  // switched off once passed
  Ref<SceneObject> check;       // notice, hidden at creation

  TimedSequence waitsec();

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  // Every entry starts its own delay; once the object is off, later ones change nothing.
  void OnTriggerEnter(Component& other) override;
};

}  // namespace tr
