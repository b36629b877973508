/*
 * Sets the volume's position afresh from the followed object in each physics step, so no drift
 * builds up; the offset does not turn with that object.
 */
#include "course/aktywator_kamery.h"

namespace tr {

void AktywatorKamery::OnPhysicsStep() { object().SetPosition(najazdowki->position() + offsetnajazdu); }

void AktywatorKamery::OnTriggerEnter(Component& /*other*/) { aktywator->SetActive(false); }

void AktywatorKamery::Describe(FieldBinder& b) {
  b.Field("aktywator", aktywator);
  b.Field("najazdowki", najazdowki);
  b.Field("offsetnajazdu", offsetnajazdu);
}

}  // namespace tr
