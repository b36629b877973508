/*
 * Repeats a timed sequence that switches on two films. `aktywa` is the latch: OnFrame sets it to 2
 * once filmikator is started, and filmikator drops it to 0 after its last wait, so the next frame
 * starts another.
 */
#include "menus/filmydoujemnego.h"

namespace tr {

void filmydoujemnego::OnCreate() {
  aktywa = 0;
  film1->SetActive(false);
  film2->SetActive(false);
}

void filmydoujemnego::OnFrame() {
  if (aktywa < 1) StartSequence("filmikator", filmikator());
  aktywa = 2;
}

TimedSequence filmydoujemnego::filmikator() {
  co_await WaitSeconds(5);
  film1->SetActive(true);
  co_await WaitSeconds(25);
  film2->SetActive(true);
  co_await WaitSeconds(60);
  aktywa = 0;
}

void filmydoujemnego::Describe(FieldBinder& b) {
  b.Field("wlaczone", wlaczone);
  b.Field("film1", film1);
  b.Field("film2", film2);
  b.Field("filmydoujemneg", filmydoujemneg);
  b.Field("aktywa", aktywa);
  b.Operation("filmikator", [this] { StartSequence("filmikator", filmikator()); });
}

}  // namespace tr
