#include "course/przejechanadrogacheck.h"

#include <string>

#include "course/waypoint_progress_tracker.h"
#include "platform/core/engine.h"

namespace tr {

void Przejechanadrogacheck::OnCreate() { player = Ref<SceneObject>(engine().FindWithTag("Player")); }

void Przejechanadrogacheck::OnFrame() {
  auto* tracker = player->GetComponent<WaypointProgressTracker>();
  if (!tracker) throw MissingReference("the player has no WaypointProgressTracker");
  const float postep = tracker->postep;

  if (postep > warunek1) checkpoint1->SetActive(false);
  if (postep > warunek2) checkpoint2->SetActive(false);
  if (postep > warunek3) checkpoint3->SetActive(false);

  // A notice starts until one of its kind has finished, but only while none of its kind
  // is waiting: with game time frozen (paused, won) the wait never ends, and a new one
  // every frame would pile up without limit and show nothing more.
  if (!checkpoint1->activeSelf() && rutyna < 1) StartNotice("waitsec1", &Przejechanadrogacheck::waitsec1);
  if (!checkpoint2->activeSelf() && rutyna1 < 1) StartNotice("waitsec2", &Przejechanadrogacheck::waitsec2);
  if (!checkpoint3->activeSelf() && rutyna2 < 1) StartNotice("waitsec3", &Przejechanadrogacheck::waitsec3);
}

void Przejechanadrogacheck::StartNotice(std::string_view name, TimedSequence (Przejechanadrogacheck::*notice)()) {
  if (engine().sequences().runningCount(*this, name) > 0) return;
  StartSequence(std::string(name), (this->*notice)());
}

TimedSequence Przejechanadrogacheck::waitsec1() {
  check1->SetActive(true);
  co_await WaitSeconds(1);
  check1->SetActive(false);
  rutyna = 1;
}

TimedSequence Przejechanadrogacheck::waitsec2() {
  check1->SetActive(true);
  co_await WaitSeconds(1);
  check1->SetActive(false);
  rutyna1 = 1;
}

// The last checkpoint ends the course, so it shows no notice; it only clears one left up.
TimedSequence Przejechanadrogacheck::waitsec3() {
  co_await WaitSeconds(1);
  check1->SetActive(false);
  rutyna2 = 1;
}

void Przejechanadrogacheck::Describe(FieldBinder& b) {
  b.Field("checkpoint1", checkpoint1);
  b.Field("checkpoint2", checkpoint2);
  b.Field("checkpoint3", checkpoint3);
  b.Field("warunek1", warunek1);
  b.Field("warunek2", warunek2);
  b.Field("warunek3", warunek3);
  b.Field("check1", check1);
  b.Field("player", player);
  b.Field("rutyna", rutyna);
  b.Field("rutyna1", rutyna1);
  b.Field("rutyna2", rutyna2);
}

}  // namespace tr
