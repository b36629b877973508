#pragma once
// An on-screen button. Pointer down runs the operations bound to onPress, pointer up
// those bound to onRelease, each written in the scene as "Object/Component.Operation".

#include <vector>

#include "platform/core/component.h"

namespace tr {

class UiButton : public ComponentOf<UiButton> {
 public:
  static constexpr std::string_view kTypeName = "UiButton";

  std::vector<BoundOperation> onPress;
  std::vector<BoundOperation> onRelease;
  bool interactable = true;

  // Only a live, interactable button reacts.
  void Press();
  void Release();

  void Describe(FieldBinder& b) override;
};

}  // namespace tr
