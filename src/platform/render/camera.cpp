#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/screen.h"

namespace tr {

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Screen screen = Screen::Of(engine());
  return WorldToScreenPoint(world, screen.width(), screen.height());
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, int screenWidth, int screenHeight) const {
  const float w = static_cast<float>(screenWidth);
  const float h = static_cast<float>(screenHeight);
  Vector3 local = Quaternion::Inverse(object().rotation()) * (world - object().position());
  // A point in the camera's own plane has no finite projection; a hair in front keeps it finite.
  float depth = local.z;
  if (std::fabs(depth) < 1e-6f) depth = depth < 0.0f ? -1e-6f : 1e-6f;
  const float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  const float aspect = h > 0.0f ? w / h : 1.0f;
  const float ndcX = local.x / (depth * tanHalf * aspect);
  const float ndcY = local.y / (depth * tanHalf);
  return {(ndcX + 1.0f) * 0.5f * w, (ndcY + 1.0f) * 0.5f * h, local.z};
}

Camera* Camera::Main(const Engine& engine) {
  const auto enabledCamera = [](const SceneObject& o) -> Camera* {
    for (Camera* c : o.GetComponents<Camera>())
      if (c->enabled()) return c;
    return nullptr;
  };
  // Mostly the first live object with the tag has it, and the engine keeps that one at hand.
  SceneObject* first = engine.FindWithTag(kMainCameraTag);
  if (!first) return nullptr;
  if (Camera* c = enabledCamera(*first)) return c;
  Camera* found = nullptr;
  engine.FindLive([&](const SceneObject& o) {
    if (!o.CompareTag(kMainCameraTag)) return false;
    found = enabledCamera(o);
    return found != nullptr;
  });
  return found;
}

void Camera::Describe(FieldBinder& b) {
  // Binders read and write a field during the call, so a local carries the component switch.
  bool on = enabled();
  b.Field("enabled", on);
  SetEnabled(on);
  b.Field("fieldOfView", fieldOfView);
  b.Field("nearClipPlane", nearClipPlane);
  b.Field("farClipPlane", farClipPlane);
}

}  // namespace tr
