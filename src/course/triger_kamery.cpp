/*
 * Whatever enters switches the linked object off; nothing here switches it back on.
 */
#include "course/triger_kamery.h"

namespace tr {

void TrigerKamery::OnTriggerEnter(Component& /*other*/) { trigerKamery->SetActive(false); }

void TrigerKamery::Describe(FieldBinder& b) { b.Field("trigerKamery", trigerKamery); }

}  // namespace tr
