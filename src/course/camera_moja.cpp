/*
 * Looks up the rider and the anchor once at creation, then places the camera from their current
 * poses in every physics step.
 */
#include "course/camera_moja.h"

#include "platform/core/engine.h"

namespace tr {

void CameraMoja::OnCreate() {
  // Found before `rb`, which is fetched through it; both lookups replace whatever the scene's
  // fields held.
  player = Ref<SceneObject>(engine().FindWithTag("Player"));
  rb = Ref<PhysicsBody>(player->GetComponent<PhysicsBody>());
  came = Ref<PhysicsBody>(object().GetComponent<PhysicsBody>());
  ofsetowka = Ref<SceneObject>(engine().FindWithTag("ofsetowka"));
}

void CameraMoja::OnPhysicsStep() {
  SceneObject& camera = object();
  // The clamp stops the camera overshooting the anchor: at 75 per second a 0.02 s step gives 1.5,
  // cut to 1, while 0.01 s covers 0.75 of the gap.
  const float t = mathf::Clamp01(engine().time().deltaTime() * sooth);
  const Vector3 p = camera.position();
  camera.SetPosition(p + (ofsetowka->position() - p) * t);
  camera.SetRotation(player->rotation() * Quaternion::Euler(kTiltDegrees, 0.0f, 0.0f));
}

void CameraMoja::Describe(FieldBinder& b) {
  b.Field("smooth", smooth);
  b.Field("m_Distance", m_Distance);
  b.Field("player", player);
  b.Field("ofsetowka", ofsetowka);
  b.Field("offset", offset);
  b.Field("realoffset", realoffset);
  b.Field("other", other);
  b.Field("m_TargetVelocityLowerLimit", m_TargetVelocityLowerLimit);
  b.Field("rb", rb);
  b.Field("came", came);
  b.Field("sooth", sooth);
  b.Field("sooth1", sooth1);
}

}  // namespace tr
