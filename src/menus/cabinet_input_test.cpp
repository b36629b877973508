/*
 * Polls the cabinet's buttons and stick each frame and shows what it finds. Held tells whether a
 * row is down, OnFrame remembers in `heldSince_` when that began, and the age of the hold picks
 * idle, held or stuck for the row's lamp and text. `lamps` and `states` are indexed by position in
 * `kButtons`, so both need an entry for each row, in that order.
 */
#include "menus/cabinet_input_test.h"

#include <cstdio>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/input_state.h"
#include "platform/input/sdl_input.h"

namespace tr {
namespace {

constexpr Color kIdle{0.22f, 0.25f, 0.32f, 1.0f};
constexpr Color kLit{0.3f, 0.95f, 0.4f, 1.0f};
constexpr Color kStuck{1.0f, 0.35f, 0.3f, 1.0f};

}  // namespace

// The pedals hold the course's on-screen throttle rather than a game key: in a window
// the input layer says whether they are down.
bool CabinetInputTest::Held(std::size_t row) const {
  if (InputOf(engine()).GetKey(kButtons[row].gameKey)) return true;
  if (kButtons[row].label != "PEDALS") return false;
  const SdlInput* sdl = engine().FindService<SdlInput>();
  return sdl && sdl->Held(InputAction::Throttle);
}

void CabinetInputTest::OnFrame() {
  const double now = engine().time().unscaledTimeAsDouble();
  std::string stuck;
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const bool held = Held(i);
    // The start time is set on the first held frame and kept until release: down at 3.0 s, the row
    // turns stuck at 8.0 s.
    if (!held) heldSince_[i].reset();
    if (held && !heldSince_[i]) heldSince_[i] = now;
    const bool isStuck = held && now - *heldSince_[i] >= kStuckSeconds;
    if (isStuck) stuck += (stuck.empty() ? "" : ", ") + std::string(kButtons[i].label);
    lamps[i]->SetTint(isStuck ? kStuck : held ? kLit : kIdle);
    states[i]->Set(isStuck ? "STUCK" : held ? "HELD" : "-");
  }
  stuckText->Set(stuck.empty() ? "NO BUTTON STUCK" : "STUCK: " + stuck);

  const double axis = InputOf(engine()).GetAxisRaw("Horizontal");
  // With the default half width of 300, an axis of -0.5 puts the marker at -150.
  axisMarker->offset.x = static_cast<float>(axis) * axisHalfWidth;
  char value[16];
  std::snprintf(value, sizeof value, "%+.2f", axis);
  const char* meaning = axis < -kDeadZone ? "LEFT: EASY" : axis > kDeadZone ? "RIGHT: NORMAL" : "DEAD ZONE";
  axisText->Set(std::string("STICK ") + value + "  " + meaning);
}

void CabinetInputTest::Describe(FieldBinder& b) {
  b.Field("lamps", lamps);
  b.Field("states", states);
  b.Field("axisMarker", axisMarker);
  b.Field("axisText", axisText);
  b.Field("stuckText", stuckText);
  b.Field("axisHalfWidth", axisHalfWidth);
}

}  // namespace tr
