#pragma once
// A flat arrow picture drawn over the screen at `pivot`, turned so that its rightward
// axis points at where the target appears on the screen of the main camera.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/immediate_gui.h"

namespace tr {

class Strzalkaui : public ComponentOf<Strzalkaui> {
 public:
  static constexpr std::string_view kTypeName = "Strzalkaui";

  PictureRef tex;           // the arrow, drawn pointing along its rightward axis
  Ref<SceneObject> target;  // what the arrow points at
  Vector2 pivot;            // picture centre and turning point: GUI pixels, y downwards

  GuiRect rect;  // drawing rectangle, from the picture size at creation

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnImmediateGui() override;
};

}  // namespace tr
