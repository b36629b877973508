/*
 * Measures a ride and writes its results to the panel texts. OnFrame refreshes the coins, adds
 * time and effort until a panel is active, then books the calories a single time behind the
 * `ended` flag. The texts are rewritten in every frame, so coins and checkpoints can still change
 * after the end while the time stands still.
 */
#include "course/ride_summary.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "course/ride_calories.h"
#include "course/timer.h"
#include "platform/core/engine.h"
#include "platform/core/number_format.h"
#include "platform/store/preference_store.h"
#include "state/pref_keys.h"
#include "vehicle/car_controller.h"

namespace tr {

namespace {

// Minutes and seconds, as a stopwatch reads: 1:05.
std::string Stopwatch(float seconds) {
  // Rounds down, so a second counts only when complete: 65.9 gives 65 and reads 1:05. Negative
  // input reads 0:00.
  const long whole = std::lround(std::floor(std::max(seconds, 0.0f)));
  const long s = whole % 60;
  return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

}  // namespace

void RideSummary::OnCreate() { startCoinpoints_ = engine().prefs().GetInt(keys::Coinpoints, 0); }

CarController* RideSummary::Car() {
  // The chosen vehicle is switched on by the start sequence: look until it is there.
  if (!player_ || !player_->IsLive()) player_ = Ref<SceneObject>(engine().FindWithTag("Player"));
  return player_ ? player_->GetComponent<CarController>() : nullptr;
}

void RideSummary::OnFrame() {
  // Subtracted in 64 bits so that two far-apart ints cannot overflow. The clamp makes a balance
  // below the starting one read as 0 earned.
  const long long earned =
      static_cast<long long>(engine().prefs().GetInt(keys::Coinpoints, 0)) - static_cast<long long>(startCoinpoints_);
  coinsEarned = static_cast<int>(std::clamp<long long>(earned, 0, std::numeric_limits<int>::max()));
  if (!ended) {
    const float dt = engine().time().deltaTime();
    // Counted before the panels are looked at, so the frame that ends the ride is still part of
    // it.
    rideSeconds += dt;
    if (CarController* car = Car())
      effortSeconds += dt * RideEffort(car->Gazwcisniety, car->m_CurrentSpedo, car->m_Topspeed);
    if (youWin->activeSelf() || endoftime->activeSelf()) {
      // Once per ride, like the distance: into the vehicle's copy (which it writes back
      // every frame) and into the store, for the statistics panel.
      ended = true;
      // For 120 s with 60 effort seconds this is 3 + 6.5 = 9.5 kcal.
      calories = RideCalories(rideSeconds, effortSeconds);
      CarController* car = Car();
      // The vehicle's copy is the base when there is one; the stored total serves only when no
      // vehicle is found.
      const float total = (car ? car->kalorie : engine().prefs().GetFloat(keys::kalorie, 0.0f)) + calories;
      if (car) car->kalorie = total;
      engine().prefs().SetFloat(keys::kalorie, total);
    }
  }
  WriteTexts();
}

void RideSummary::WriteTexts() {
  const std::string coins = "COINS EARNED  " + std::to_string(coinsEarned);
  const std::string time = "TIME  " + Stopwatch(rideSeconds);
  // Capped so that a higher count still reads 3/3.
  const std::string checks = "CHECKPOINTS  " + FormatGeneral(std::min(timer->Zaliczone, 3.0f)) + "/3";
  for (Ref<UiText>& t : coinsTexts) t->Set(coins);
  for (Ref<UiText>& t : timeTexts) t->Set(time);
  for (Ref<UiText>& t : checkpointTexts) t->Set(checks);
}

void RideSummary::Describe(FieldBinder& b) {
  b.Field("timer", timer);
  b.Field("youWin", youWin);
  b.Field("endoftime", endoftime);
  b.Field("coinsTexts", coinsTexts);
  b.Field("timeTexts", timeTexts);
  b.Field("checkpointTexts", checkpointTexts);
  b.Field("rideSeconds", rideSeconds);
  b.Field("effortSeconds", effortSeconds);
  b.Field("coinsEarned", coinsEarned);
  b.Field("calories", calories);
  b.Field("ended", ended);
}

}  // namespace tr
