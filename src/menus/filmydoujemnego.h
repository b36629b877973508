#pragma once
// Cycles the two attract films: the first comes on after 5 s, the second 25 s later, and
// a new cycle starts 90 s after the last one began. It only ever switches films on.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace tr {

class filmydoujemnego : public ComponentOf<filmydoujemnego> {
 public:
  static constexpr std::string_view kTypeName = "filmydoujemnego";

  float wlaczone = 0;  // carried, unused
  Ref<SceneObject> film1;
  Ref<SceneObject> film2;
  Ref<SceneObject> filmydoujemneg;  // carried, unused
  float aktywa = 0;                 // cycle latch: below 1 a new cycle starts

  TimedSequence filmikator();

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace tr
