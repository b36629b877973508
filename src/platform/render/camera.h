#pragma once
// A camera element on a scene object: it looks along its object's forward axis (+Z) with
// a vertical field of view and draws the scene when it is enabled.
//
// Enabled means the component's own switch (Component::enabled / SetEnabled), so a
// camera can be switched off without touching its object; the scene field "enabled"
// sets that same switch. A camera draws only while it is enabled and its object is live.
//
// The main camera is the first live, enabled camera on an object tagged "MainCamera".

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tr {

class Engine;

class Camera : public ComponentOf<Camera> {
 public:
  static constexpr std::string_view kTypeName = "Camera";
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  float fieldOfView = 60.0f;     // vertical, degrees
  float nearClipPlane = 0.3f;    // metres
  float farClipPlane = 1000.0f;  // metres

  // Screen pixels of a world point on the engine's screen: x to the right and y upwards
  // from the bottom left corner; z is the depth along the view axis in metres. A point
  // behind the camera (z < 0) is not treated specially: it comes out mirrored through
  // the screen centre, as the projection gives it.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The same for a screen of the given size.
  Vector3 WorldToScreenPoint(Vector3 world, int screenWidth, int screenHeight) const;

  // The main camera of the loaded scenes, or null when there is none.
  static Camera* Main(const Engine& engine);

  void Describe(FieldBinder& b) override;
};

}  // namespace tr
