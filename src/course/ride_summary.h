#pragma once
// The ride's own record for the result panels: how long it lasted, what it earned and
// how many checkpoints it passed, written on both the win and the end-of-time panel;
// and the calories it burned, added once to the lifetime total when the ride ends.
//
// It sits on an object that is live from the start (the panels are created only when
// they first show). The ride lasts while neither panel is up, in game time (a pause does
// not count). It ends in the first frame in which either panel is active, as the
// lifetime distance does; the calories go into the vehicle's own copy of the total too,
// since the vehicle writes that copy back every frame.

#include "platform/core/component.h"
#include "platform/ui/ui_text.h"

namespace tr {

class Timer;
class CarController;

class RideSummary : public ComponentOf<RideSummary> {
 public:
  static constexpr std::string_view kTypeName = "RideSummary";

  Ref<Timer> timer;                 // the course's timer: its checkpoint count
  Ref<SceneObject> youWin;          // the win panel
  Ref<SceneObject> endoftime;       // the end-of-time panel
  RefList<UiText> coinsTexts;       // "COINS EARNED  N", one on each panel
  RefList<UiText> timeTexts;        // "TIME  M:SS"
  RefList<UiText> checkpointTexts;  // "CHECKPOINTS  N/3"

  // Read-outs for scenarios and tests.
  float rideSeconds = 0;    // game seconds ridden so far (frozen at the end)
  float effortSeconds = 0;  // effort summed over them (RideEffort)
  int coinsEarned = 0;      // lifetime coins now less those at the start
  float calories = 0;       // what the ride burned, kcal; added once at the end
  bool ended = false;

  void OnCreate() override;
  void OnFrame() override;
  void Describe(FieldBinder& b) override;

 private:
  CarController* Car();
  void WriteTexts();

  int startCoinpoints_ = 0;
  Ref<SceneObject> player_;
};

}  // namespace tr
