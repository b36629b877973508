#pragma once
// A wheel contact on a scene object under a PhysicsBody: the suspension and tyre the
// drive model sets torques and steer angles on and reads ground hits from. The wheel
// sits where its object sits relative to the body; its model is in wheel_model.h.

#include <memory>

#include "platform/core/component.h"
#include "platform/physics/wheel_model.h"

namespace tr {

class PhysicsBody;

class WheelContact : public ComponentOf<WheelContact> {
 public:
  static constexpr std::string_view kTypeName = "WheelContact";

  float radius = 0.35f;                // m
  float wheelMass = 20.0f;             // kg
  float suspensionDistance = 0.3f;     // m of travel
  float spring = 35000.0f;             // N/m
  float damper = 4500.0f;              // N·s/m
  float targetPosition = 0.5f;         // rest point of the spring, 0 extended .. 1 compressed
  float forceAppPointDistance = 0.0f;  // m above the contact point
  FrictionCurve forwardFriction{0.2f, 1.0f, 0.6f, 0.75f, 1.0f};
  FrictionCurve sidewaysFriction{0.15f, 1.0f, 0.5f, 0.75f, 1.0f};

  float motorTorque() const { return model().MotorTorque(); }
  void SetMotorTorque(float t) { model().SetMotorTorque(t); }
  float brakeTorque() const { return model().BrakeTorque(); }
  void SetBrakeTorque(float t) { model().SetBrakeTorque(t); }
  float steerAngle() const { return model().SteerAngle(); }
  void SetSteerAngle(float degrees) { model().SetSteerAngle(degrees); }
  float rpm() const { return model().Rpm(); }
  void GetWorldPose(Vector3& position, Quaternion& rotation) const { model().GetWorldPose(position, rotation); }
  // All zero (normal included) while the wheel does not touch the ground.
  const WheelHit& GetGroundHit() const { return model().GroundHit(); }
  bool isGrounded() const { return model().IsGrounded(); }
  PhysicsBody& attachedRigidbody() const { return body_.checked(); }

  // A missing reference before creation (the wheel has no body yet).
  WheelModel& model() const;

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnDestroy() override;
  int creationOrder() const override { return -80; }  // after the body, before the game

 private:
  std::unique_ptr<WheelModel> model_;
  Ref<PhysicsBody> body_;
};

}  // namespace tr
