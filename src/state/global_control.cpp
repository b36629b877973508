/*
 * Binds the carried values by name and settles which instance lives on: the first created is kept
 * across scene loads, later ones destroy their own object.
 */
#include "state/global_control.h"

#include "platform/core/engine.h"

namespace tr {

void GlobalControl::Describe(FieldBinder& b) {
  b.Field("licznik", licznik);
  b.Field("wybortrudnosci", wybortrudnosci);
  b.Field("kalorie", kalorie);
  b.Field("menublok", menublok);
  b.Field("przebytadroga", przebytadroga);
  b.Field("przejechaneflofull", przejechaneflofull);
}

void GlobalControl::OnCreate() {
  // Also runs for copies about to be destroyed.
  engine().device().HidePointer();
  if (!Instance) {
    engine().KeepAcrossLoads(object());
    Instance = Ref<GlobalControl>(this);
  } else if (Instance.get() != this) {
    engine().Destroy(object());
  }
}

}  // namespace tr
