#pragma once
// What a ride burns, for the rider's lifetime calorie total: a rider sitting on the
// vehicle and steering burns about 1.5 kcal a minute; riding flat out (throttle held at
// top speed: on a cabinet, pedalling hard) adds about 6.5 more, as brisk cycling does.

#include <algorithm>

namespace tr {

inline constexpr float kRestingKcalPerMinute = 1.5f;  // kcal/min, seated and steering
inline constexpr float kEffortKcalPerMinute = 6.5f;   // kcal/min more at full effort

// Effort of one moment, 0..1: none while coasting; holding the throttle is half of it,
// the rest comes with the speed (km/h) against the vehicle's top speed (km/h).
inline float RideEffort(bool throttle, float speed, float topSpeed) {
  if (!throttle) return 0.0f;
  const float pace = topSpeed > 0.0f ? std::clamp(speed / topSpeed, 0.0f, 1.0f) : 0.0f;
  return 0.5f + 0.5f * pace;
}

// kcal of a ride of `seconds` in which the effort summed over time was `effortSeconds`.
inline float RideCalories(float seconds, float effortSeconds) {
  return std::max(seconds, 0.0f) / 60.0f * kRestingKcalPerMinute +
         std::max(effortSeconds, 0.0f) / 60.0f * kEffortKcalPerMinute;
}

}  // namespace tr
