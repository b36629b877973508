#pragma once
// Says why Play does nothing on a locked course: bound to the Play button after the
// menu's own Play, it shows its notice for a few seconds when the course panel on show
// still has its buy button (Play loads nothing then). A second press restarts the wait.

#include "platform/core/component.h"
#include "platform/core/timed_sequence.h"

namespace tr {

class LockedCourseHint : public ComponentOf<LockedCourseHint> {
 public:
  static constexpr std::string_view kTypeName = "LockedCourseHint";

  RefList<SceneObject> panels;      // the course panels that can be locked (course 2 on)
  RefList<SceneObject> buyButtons;  // each panel's buy button, in the same order
  Ref<SceneObject> notice;          // what it shows
  float seconds = 2.5f;             // how long, in game seconds

  void Show();
  void Describe(FieldBinder& b) override;

 private:
  TimedSequence ShowFor();
};

}  // namespace tr
