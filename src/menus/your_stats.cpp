/*
 * Copies two stored numbers into fields each frame, formats them to one decimal and hands the
 * finished captions to two text objects.
 */
#include "menus/your_stats.h"

#include "platform/core/engine.h"
#include "platform/core/number_format.h"
#include "platform/store/preference_store.h"
#include "state/pref_keys.h"

namespace tr {

void YourStats::OnFrame() {
  PreferenceStore& prefs = engine().prefs();
  // A key that was never stored reads as 0, so the panel still shows a line before the first ride.
  kalorie = prefs.GetFloat(keys::kalorie, 0.0f);
  przejechaneflofull = prefs.GetFloat(keys::przejechaneflofull, 0.0f);
  kalories = FormatFixed(kalorie, 1);
  kaloriet->Set(kalories + " CALORIES BURNED");
  przejechanes = FormatFixed(przejechaneflofull, 1);
  // No space: the panel reads "12.3KM".
  przejechanet->Set(przejechanes + "KM DISTANCE TRAVELLED");
}

void YourStats::Describe(FieldBinder& b) {
  b.Field("kalorie", kalorie);
  b.Field("kaloriet", kaloriet);
  b.Field("kalories", kalories);
  b.Field("przejechaneflofull", przejechaneflofull);
  b.Field("przejechanet", przejechanet);
  b.Field("przejechanes", przejechanes);
}

}  // namespace tr
