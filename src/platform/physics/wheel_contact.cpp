/*
 * Binds a wheel model to the nearest physics body at or above its object. Creation copies the
 * fields into settings and asks the scene's physics world for the model; from then on torques,
 * steering and ground readings go through that model, until destruction releases it.
 */
#include "platform/physics/wheel_contact.h"

#include <nlohmann/json.hpp>

#include "platform/core/scene_object.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_scene.h"

namespace tr {

namespace {
nlohmann::json VecJson(Vector3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// The prefix keeps the two curves' field names apart, as in forwardStiffness and
// sidewaysStiffness.
void DescribeCurve(FieldBinder& b, const std::string& prefix, FrictionCurve& c) {
  b.Field(prefix + "ExtremumSlip", c.extremumSlip);
  b.Field(prefix + "ExtremumValue", c.extremumValue);
  b.Field(prefix + "AsymptoteSlip", c.asymptoteSlip);
  b.Field(prefix + "AsymptoteValue", c.asymptoteValue);
  b.Field(prefix + "Stiffness", c.stiffness);
}
}  // namespace

WheelModel& WheelContact::model() const {
  if (!model_) throw MissingReference("wheel contact not created");
  return *model_;
}

void WheelContact::OnCreate() {
  PhysicsBody* body = nullptr;
  // Starts at the wheel's own object, and the `!body` test ends the climb at the first body found.
  for (SceneObject* o = &object(); o && !body; o = o->parent()) body = o->GetComponent<PhysicsBody>();
  if (!body) throw MissingReference("wheel contact without a body above it");
  body_ = Ref<PhysicsBody>(body);
  WheelContactSettings s;
  // Goes through world space, so any number of objects may lie between wheel and body.
  s.localPosition = body->object().InverseTransformPoint(object().position());
  s.radius = radius;
  s.mass = wheelMass;
  s.suspensionDistance = suspensionDistance;
  s.suspension = SuspensionSpring{spring, damper, targetPosition};
  s.forwardFriction = forwardFriction;
  s.sidewaysFriction = sidewaysFriction;
  s.forceAppPointDistance = forceAppPointDistance;
  // The settings are filled from the fields only here, so changing a field afterwards does not
  // alter the existing model.
  model_ = PhysicsScene::Of(*this).world().AddWheelContact(body->body(), s);
}

// Destroying the model also takes the wheel off its body's list; after this model() throws again.
void WheelContact::OnDestroy() { model_.reset(); }

void WheelContact::Describe(FieldBinder& b) {
  b.Field("radius", radius);
  b.Field("wheelMass", wheelMass);
  b.Field("suspensionDistance", suspensionDistance);
  b.Field("spring", spring);
  b.Field("damper", damper);
  b.Field("targetPosition", targetPosition);
  b.Field("forceAppPointDistance", forceAppPointDistance);
  DescribeCurve(b, "forward", forwardFriction);
  DescribeCurve(b, "sideways", sidewaysFriction);
  // These properties read the live model, so evaluating one before creation throws
  // MissingReference.
  b.Property("motorTorque", [this] { return nlohmann::json(motorTorque()); });
  b.Property("brakeTorque", [this] { return nlohmann::json(brakeTorque()); });
  b.Property("steerAngle", [this] { return nlohmann::json(steerAngle()); });
  b.Property("rpm", [this] { return nlohmann::json(rpm()); });
  b.Property("grounded", [this] { return nlohmann::json(isGrounded()); });
  b.Property("hit", [this] {
    const WheelHit& h = GetGroundHit();
    return nlohmann::json{{"normal", VecJson(h.normal)},
                          {"point", VecJson(h.point)},
                          {"forwardSlip", h.forwardSlip},
                          {"sidewaysSlip", h.sidewaysSlip},
                          {"force", h.force}};
  });
}

}  // namespace tr
