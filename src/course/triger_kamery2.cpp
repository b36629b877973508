/*
 * The same one-way switch as TrigerKamery, acting on its own object, trigerKamery2.
 */
#include "course/triger_kamery2.h"

namespace tr {

void TrigerKamery2::OnTriggerEnter(Component& /*other*/) { trigerKamery2->SetActive(false); }

void TrigerKamery2::Describe(FieldBinder& b) { b.Field("trigerKamery2", trigerKamery2); }

}  // namespace tr
