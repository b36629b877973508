/*
 * Front end to one wheel's simulation state, which it owns while the body lists it by raw pointer.
 * Setters check their input and store it in that state; the pose is worked out on request from the
 * body's visible transform, the suspension compression and the steer and spin angles. Spin speed,
 * compression and ground hit are only read here.
 */
#include "platform/physics/wheel_model.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/detail/bullet_convert.h"
#include "platform/physics/detail/world_core.h"

namespace tr {

using detail::FromBt;

namespace {

// Builds messages such as "WheelModel settings: radius must be positive".
void Check(bool ok, const char* field, const char* reason) {
  if (!ok) throw PhysicsError(std::string("WheelModel settings: ") + field + " " + reason);
}

// The finite test is there for infinity, which would pass the comparison; NaN fails both.
bool NonNegative(float v) { return std::isfinite(v) && v >= 0.0f; }
bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }

void CheckCurve(const FrictionCurve& c, const char* name) {
  const std::string n(name);
  Check(Positive(c.extremumSlip), (n + ".extremumSlip").c_str(), "must be positive");
  Check(NonNegative(c.extremumValue), (n + ".extremumValue").c_str(), "must be >= 0");
  // Strictly greater, so the span between the two slips is never zero or negative. The temporary
  // name string lives until the call returns, which keeps its c_str() valid.
  Check(std::isfinite(c.asymptoteSlip) && c.asymptoteSlip > c.extremumSlip, (n + ".asymptoteSlip").c_str(),
        "must be greater than extremumSlip");
  Check(NonNegative(c.asymptoteValue), (n + ".asymptoteValue").c_str(), "must be >= 0");
  Check(NonNegative(c.stiffness), (n + ".stiffness").c_str(), "must be >= 0");
}

}  // namespace

WheelModel::WheelModel(std::unique_ptr<detail::WheelState> state) : state_(std::move(state)) {}

WheelModel::~WheelModel() {
  // A wheel without a body is on no list. Otherwise the raw pointer must be removed before the
  // state is freed.
  if (!state_ || state_->body == nullptr) return;
  auto& wheels = state_->body->wheels;
  wheels.erase(std::remove(wheels.begin(), wheels.end(), state_.get()), wheels.end());
}

void WheelModel::SetMotorTorque(float torque) {
  detail::RequireFinite(torque, "WheelModel::SetMotorTorque");
  state_->motorTorque = torque;
}
float WheelModel::MotorTorque() const { return state_->motorTorque; }

void WheelModel::SetBrakeTorque(float torque) {
  // The game's handbrake passes the largest finite float; infinity would poison the solver.
  if (std::isnan(torque)) throw PhysicsError("WheelModel::SetBrakeTorque: value is not a number");
  // Negative torque becomes 0 and infinity becomes the largest finite float. NaN has to be refused
  // beforehand because clamp would let it through.
  state_->brakeTorque = std::clamp(torque, 0.0f, 3.4028235e38f);
}
float WheelModel::BrakeTorque() const { return state_->brakeTorque; }

void WheelModel::SetSteerAngle(float degrees) {
  detail::RequireFinite(degrees, "WheelModel::SetSteerAngle");
  state_->steerAngle = degrees;
}
float WheelModel::SteerAngle() const { return state_->steerAngle; }

const WheelContactSettings& WheelModel::Settings() const { return state_->settings; }

// Every check runs before the assignment, so a rejected set throws and leaves the previous
// settings whole.
void WheelModel::SetSettings(const WheelContactSettings& s) {
  Check(detail::Finite(s.localPosition), "localPosition", "is not finite");
  Check(Positive(s.radius), "radius", "must be positive");
  Check(Positive(s.mass), "mass", "must be positive");
  Check(NonNegative(s.suspensionDistance), "suspensionDistance", "must be >= 0");
  Check(NonNegative(s.suspension.spring), "suspension.spring", "must be >= 0");
  Check(NonNegative(s.suspension.damper), "suspension.damper", "must be >= 0");
  Check(std::isfinite(s.suspension.targetPosition) && s.suspension.targetPosition >= 0.0f &&
            s.suspension.targetPosition <= 1.0f,
        "suspension.targetPosition", "must be within 0..1");
  CheckCurve(s.forwardFriction, "forwardFriction");
  CheckCurve(s.sidewaysFriction, "sidewaysFriction");
  Check(std::isfinite(s.forceAppPointDistance), "forceAppPointDistance", "is not finite");
  Check(NonNegative(s.rollingResistance), "rollingResistance", "must be >= 0");
  Check(NonNegative(s.wheelDampingRate), "wheelDampingRate", "must be >= 0");
  state_->settings = s;
}

WheelPose WheelModel::WorldPose() const {
  const detail::WheelState& w = *state_;
  const WheelContactSettings& s = w.settings;
  // A detached wheel gives a default pose instead of following a null body.
  if (w.body == nullptr) return {};
  const btTransform visible = w.body->Visible();
  const Vector3 top = FromBt(visible * detail::ToBt(s.localPosition));
  const Quaternion bodyRotation = FromBt(visible.getRotation());
  // How far the wheel hangs below its mount along the body's own down direction: 0.3 m of travel
  // with 0.1 m compressed leaves 0.2 m.
  const float extension = s.suspensionDistance - w.compression;
  WheelPose pose;
  pose.position = top - (bodyRotation * Vector3::up()) * extension;
  // The order matters: spin about the axle applies first, then steering about the body's up axis,
  // then the body's rotation. Swapping the first two would make the steering axis turn with the
  // rolling wheel.
  pose.rotation = bodyRotation * Quaternion::AngleAxis(w.steerAngle, Vector3::up()) *
                  Quaternion::AngleAxis(w.spinAngle, Vector3::right());
  return pose;
}

void WheelModel::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  const WheelPose pose = WorldPose();
  position = pose.position;
  rotation = pose.rotation;
}

// Converts radians per second to turns per minute: 10 rad/s is about 95.5 rpm.
float WheelModel::Rpm() const { return state_->omega * 60.0f / (2.0f * kPi); }
float WheelModel::AngularVelocity() const { return state_->omega; }
float WheelModel::Compression() const { return state_->compression; }
bool WheelModel::IsGrounded() const { return state_->grounded; }
// Refers into the wheel's own state, so the reference must not outlive this model; copy the hit to
// keep it.
const WheelHit& WheelModel::GroundHit() const { return state_->hit; }
bool WheelModel::Attached() const { return state_->body != nullptr; }

}  // namespace tr
