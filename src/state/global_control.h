#pragma once
// The cross-scene holder of the cabinet screens' values. The first one created survives
// scene loads and is reached through Instance; copies in later scenes remove themselves.
// Its values live in memory only.

#include "platform/core/component.h"
#include "platform/core/missing_reference.h"

namespace tr {

class GlobalControl : public ComponentOf<GlobalControl> {
 public:
  static constexpr std::string_view kTypeName = "GlobalControl";

  float licznik = 0;             // credits of the arcade start screens
  float wybortrudnosci = 0;      // difficulty chosen on the arcade start screen
  float kalorie = 0;             // carried, unused
  float menublok = 0;            // menu lock carried for the arcade start screen
  float przebytadroga = 0;       // carried, unused
  float przejechaneflofull = 0;  // total distance carried for the arcade start screen

  // The one live instance; empty until the first is created, and again once it is gone.
  static inline Ref<GlobalControl> Instance;

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  // Before any other component of its scene.
  int creationOrder() const override { return -1000; }
};

}  // namespace tr
