#pragma once
// Changes to the stored whole-number counts (coins, lifetime coins, energy cans, reset
// packs, the ride counter): read, add, write back at once, and never wrap. A sum beyond
// the int range stops at its end, so a full wallet stays full and the lifetime total
// never turns negative. A count already out of its sane range (a negative balance from
// an edited file) is taken as it is; adding to it moves it only the way the amount says.

#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/store/preference_store.h"
#include "state/pref_keys.h"

namespace tr {

// current + amount, held to the int range. The amount is an int or a negated int (a
// price), so the sum is exact in 64 bits before it is held.
constexpr int SaturatingAdd(int current, std::int64_t amount) {
  constexpr std::int64_t lo = std::numeric_limits<int>::min();
  constexpr std::int64_t hi = std::numeric_limits<int>::max();
  const std::int64_t sum = static_cast<std::int64_t>(current) + amount;
  return static_cast<int>(sum < lo ? lo : (sum > hi ? hi : sum));
}

// Adds `amount` (negative to spend) to the stored int `key` and returns what was stored.
inline int AddToStoredCount(PreferenceStore& prefs, std::string_view key, std::int64_t amount) {
  const int now = SaturatingAdd(prefs.GetInt(key, 0), amount);
  prefs.SetInt(key, now);
  return now;
}

// An earning goes to the spendable balance and to the lifetime total alike. The lifetime
// total only ever grows: an amount that would lower it leaves it as it is.
inline void AddEarning(PreferenceStore& prefs, int amount) {
  AddToStoredCount(prefs, keys::Coins, amount);
  const int lifetime = prefs.GetInt(keys::Coinpoints, 0);
  prefs.SetInt(keys::Coinpoints, amount > 0 ? SaturatingAdd(lifetime, amount) : lifetime);
}

}  // namespace tr
