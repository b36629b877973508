/*
 * Scans the panels for one that is active together with the buy button at the same index; the
 * first match starts the timed notice, and no match leaves the notice untouched.
 */
#include "menus/locked_course_hint.h"

#include "platform/core/scene_object.h"

namespace tr {

void LockedCourseHint::Show() {
  for (std::size_t i = 0; i < panels.size(); ++i) {
    if (panels[i]->activeSelf() && buyButtons[i]->activeSelf()) {
      // Stopping the earlier run first keeps its pending hide from cutting the new notice short.
      StopSequences("ShowFor");
      StartSequence("ShowFor", ShowFor());
      return;
    }
  }
}

TimedSequence LockedCourseHint::ShowFor() {
  notice->SetActive(true);
  co_await WaitSeconds(seconds);
  notice->SetActive(false);
}

void LockedCourseHint::Describe(FieldBinder& b) {
  b.Field("panels", panels);
  b.Field("buyButtons", buyButtons);
  b.Field("notice", notice);
  b.Field("seconds", seconds);
  b.Operation("Show", [this] { Show(); });
}

}  // namespace tr
