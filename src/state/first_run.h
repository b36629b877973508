#pragma once
// The stock vehicle a fresh installation starts with. The phone menu stores it on its
// first run; a cabinet never shows that menu, so its start screen stores it too.

#include "platform/store/preference_store.h"
#include "state/pref_keys.h"

namespace tr {

// Writes "TopSpeed" 76, "Traction" 1 and "FirstTime" 1, in that order.
inline void StoreStockVehicle(PreferenceStore& prefs) {
  prefs.SetInt(keys::TopSpeed, 76);
  prefs.SetInt(keys::Traction, 1);
  prefs.SetInt(keys::FirstTime, 1);
}

}  // namespace tr
