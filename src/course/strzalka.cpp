/*
 * Each frame aims the object at the target's position, taken at the object's own height.
 */
#include "course/strzalka.h"

namespace tr {

void Strzalka::OnFrame() {
  const Vector3 t = target->position();
  object().LookAt(Vector3(t.x, object().position().y, t.z));
}

}  // namespace tr
