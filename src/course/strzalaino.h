#pragma once
// A guidance arrow in the world that turns smoothly about the vertical until its back
// end faces the guide object (tagged "nie dla cam1"), and shows the indicator `kwadrat`
// while the vehicle is oriented like the arrow to within 40 degrees.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace tr {

class strzalaino : public ComponentOf<strzalaino> {
 public:
  static constexpr std::string_view kTypeName = "strzalaino";
  static constexpr float kIndicatorAngle = 40.0f;  // degrees between arrow and vehicle

  Ref<SceneObject> auto_;    // "auto": the vehicle, found by its tag at creation
  Ref<SceneObject> kwadrat;  // indicator

  // Run state.
  Ref<SceneObject> target;    // guide object, found by its tag at creation
  Vector3 targetPoint;        // from the arrow to the guide, level with the arrow
  Quaternion targetRotation;  // the goal of the turn

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace tr
