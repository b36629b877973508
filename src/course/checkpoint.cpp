/*
 * Hides the notice at creation; each trigger entry then starts a timed sequence that switches the
 * checkpoint off after its wait.
 */
#include "course/checkpoint.h"

namespace tr {

void Checkpoint::OnCreate() { check->SetActive(false); }

void Checkpoint::OnTriggerEnter(Component& /*other*/) { StartSequence(waitsec()); }

TimedSequence Checkpoint::waitsec() {
  co_await WaitSeconds(1);
  checkpoint->SetActive(false);
}

void Checkpoint::Describe(FieldBinder& b) {
  b.Field("checkpoint", checkpoint);
  b.Field("check", check);
}

}  // namespace tr
