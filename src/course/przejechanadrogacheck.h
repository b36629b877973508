#pragma once
// Passes the course's three checkpoints by progress: each checkpoint object is switched
// off once the vehicle's progress (`postep`, kilometres) is beyond its threshold, and the
// first two show the checkpoint notice for about a second. At most one notice sequence
// of each kind waits at a time.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace tr {

class Przejechanadrogacheck : public ComponentOf<Przejechanadrogacheck> {
 public:
  static constexpr std::string_view kTypeName = "Przejechanadrogacheck";

  Ref<SceneObject> checkpoint1;
  Ref<SceneObject> checkpoint2;
  Ref<SceneObject> checkpoint3;
  float warunek1 = 0;  // progress thresholds, kilometres, passed when strictly exceeded
  float warunek2 = 0;
  float warunek3 = 0;
  Ref<SceneObject> check1;  // checkpoint notice

  Ref<SceneObject> player;  // the object tagged "Player", found at creation
  float rutyna = 0;         // 1 once a notice sequence of checkpoint 1 has finished
  float rutyna1 = 0;        // ... of checkpoint 2
  float rutyna2 = 0;        // ... of checkpoint 3

  TimedSequence waitsec1();
  TimedSequence waitsec2();
  TimedSequence waitsec3();

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnFrame() override;
  // After the start sequence has switched the chosen vehicle on, so the lookup finds it.
  int creationOrder() const override { return 10; }

 private:
  // Starts the notice sequence under its own name unless one of that name is waiting.
  void StartNotice(std::string_view name, TimedSequence (Przejechanadrogacheck::*notice)());
};

}  // namespace tr
