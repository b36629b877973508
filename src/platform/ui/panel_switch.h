#pragma once
// Shows and hides another object from a button: the usual way menus open and close
// their panels.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace tr {

class PanelSwitch : public ComponentOf<PanelSwitch> {
 public:
  static constexpr std::string_view kTypeName = "PanelSwitch";

  Ref<SceneObject> target;

  void Show() { target->SetActive(true); }
  void Hide() { target->SetActive(false); }
  void Toggle() { target->SetActive(!target->activeSelf()); }

  void Describe(FieldBinder& b) override {
    b.Field("target", target);
    b.Operation("Show", [this] { Show(); });
    b.Operation("Hide", [this] { Hide(); });
    b.Operation("Toggle", [this] { Toggle(); });
  }
};

}  // namespace tr
