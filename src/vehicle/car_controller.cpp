/*
 * Turns the throttle flag, the brake and the steering sources into wheel torques, steer angles and
 * velocity corrections on two clocks. OnFrame works out power and the read-out speed; Move, which
 * CarUserControl calls in its physics step, uses both for drive torque and the steer limit. Gear
 * and traction control come last in Move, so their results serve the next step. SteerHelper
 * records ground contact in latanie and rotationa, from which OnPhysicsStep holds the attitude in
 * the air. The timed sequences play the cues and set and clear the locks hasPlayed, hasPlayed1 and
 * latawkaMoja.
 */
#include "vehicle/car_controller.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/number_format.h"
#include "platform/input/input_state.h"
#include "platform/store/preference_store.h"
#include "state/pref_keys.h"
#include "state/stored_counts.h"
#include "vehicle/drive_formulas.h"

namespace tr {

// ---- Set-up ----------------------------------------------------------------------

void CarController::OnCreate() {
  PreferenceStore& prefs = engine().prefs();
  AddToStoredCount(prefs, keys::Licznikdoreklamy, 1);
  m_Topspeed = static_cast<float>(prefs.GetInt(keys::TopSpeed, 0));
  przyspieszenie1ster = static_cast<float>(prefs.GetInt(keys::Traction, 0));
  TypSterowania = prefs.GetInt(keys::TypSterowania, 0);
  Gazwcisniety = false;
  kalorie = prefs.GetFloat(keys::kalorie, 0.0f);
  audio1 = Ref<AudioSource>(object().GetComponent<AudioSource>());
  bonusskok->SetActive(false);
  m_WheelColliders[0]->attachedRigidbody().SetCenterOfMass(m_CentreOfMassOffset);
  // The largest finite float makes even a light pull a near-total lock of the rear contacts; since
  // Move clamps the pull to 0..1, the product stays finite.
  m_MaxHandbrakeTorque = std::numeric_limits<float>::max();
  m_Rigidbody = Ref<PhysicsBody>(object().GetComponent<PhysicsBody>());
  // Starting torque is the full torque less the traction control share: with 2000 N·m and a
  // strength of 0.25 it is 1500. Strength 0 starts at full torque, strength 1 at none, leaving
  // AdjustTorque to raise it.
  m_CurrentTorque = m_FullTorqueOverAllWheels - (m_TractionControl * m_FullTorqueOverAllWheels);
}

// ---- Drive step --------------------------------------------------------------------

void CarController::Move(float /*steering: unused, the axes steer*/, float accel, float footbrake, float handbrake) {
  // 1. Wheel meshes follow the contacts, once the ride has started.
  if (kaaamera->activeSelf()) {
    for (int i = 0; i < 4; ++i) {
      Vector3 position;
      Quaternion rotation;
      m_WheelColliders[i]->GetWorldPose(position, rotation);
      m_WheelMeshes[i]->SetPosition(position);
      m_WheelMeshes[i]->SetRotation(rotation);
    }
    // The angle is still the one from the previous step, as step 5 below computes the new one.
    m_WheelMeshes[4]->SetLocalRotation(Quaternion::Euler(0, m_SteerAngle, 0));
    Vector3 position;
    Quaternion rotation;
    m_WheelColliders[5]->GetWorldPose(position, rotation);
    m_WheelMeshes[5]->SetPosition(position);
    m_WheelMeshes[6]->SetPosition(position);
    // Mesh 6 copies the spin of mesh 1, so this must follow the loop that poses meshes 0 to 3.
    m_WheelMeshes[6]->SetRotation(m_WheelMeshes[1]->rotation());
  }

  // 2. The largest steer angle falls as the read-out speed rises.
  m_MaximumSteerAngle = drive::MaximumSteerAngle(m_CurrentSpedo);

  // 3. Steering value from the axis, the tilt and the arrow buttons.
  const float dt = engine().time().deltaTime();
  const InputState& input = InputOf(engine());
  // The axis is smoothed in on every step, whatever the control type. Types 0 and 1 then run a
  // second pass towards tilt or buttons from the value just reached, sharing the same smoothing
  // velocity, so an idle axis still pulls the steering towards centre. Any other type steers by
  // the axis alone.
  predkosckierownicy = mathf::SmoothDamp(predkosckierownicy, input.GetAxisRaw("Horizontal") * przyspieszkierownicy,
                                         predkosckierownicyV, smoothTime, dt);
  if (TypSterowania == 0) {
    predkosckierownicy = mathf::SmoothDamp(predkosckierownicy, input.acceleration().x * przyspieszkierownicy,
                                           predkosckierownicyV, smoothTime, dt);
  }
  // Right wins when both arrows are held. With the default gain of 1.7 the button target is 0.6 ×
  // 1.7 = 1.02.
  TouchSteering = Prawo ? 0.6f : (Lewo ? -0.6f : 0.0f);
  if (TypSterowania == 1) {
    predkosckierownicy = mathf::SmoothDamp(predkosckierownicy, TouchSteering * przyspieszkierownicy,
                                           predkosckierownicyV, smoothTime, dt);
  }
  float steer = predkosckierownicy;
  // The test uses the read-out speed, not mph. With the default multiplier of 0 the vehicle does
  // not steer at all below 30.
  if (m_CurrentSpedo < 30) steer *= oslabieniekierownicy;

  // 4. Inputs.
  accelInput_ = mathf::Clamp(accel, 0.0f, 1.0f);
  // The foot brake arrives negative and leaves as 0..1: both -1 and the -9 of the on-screen brake
  // become 1, and a positive value becomes 0.
  const float brake = -mathf::Clamp(footbrake, -1.0f, 0.0f);
  brakeInput_ = brake;
  const float hand = mathf::Clamp(handbrake, 0.0f, 1.0f);

  // 5. Steer angle on the front and the extra contacts.
  m_SteerAngle = steer * m_MaximumSteerAngle;
  // The rear contacts 2 and 3 are left out and keep their own angle.
  for (int i : {0, 1, 4, 5, 6, 7}) m_WheelColliders[i]->SetSteerAngle(m_SteerAngle);

  SteerHelper();
  ApplyDrive(brake);
  CapSpeed();

  // Must come after ApplyDrive, which rewrites the brake torque of contacts 0 to 3 on each step
  // and would wipe out the handbrake.
  if (hand > 0.0f) {
    const float torque = hand * m_MaxHandbrakeTorque;
    m_WheelColliders[2]->SetBrakeTorque(torque);
    m_WheelColliders[3]->SetBrakeTorque(torque);
  }

  CalculateRevs();
  GearChanging();
  AddDownForce();
  CheckForWheelSpin();
  TractionControl();
}

// Updates the air and ground state from the contact normals, then turns the velocity along with
// part of the heading change. A zero normal stands for no contact.
void CarController::SteerHelper() {
  // Landing probe.
  if (Touches(m_WheelColliders[5]->GetGroundHit()) && hasPlayed < 1) StartSequence(waitsec4());

  const WheelHit* hits[4];
  for (int i = 0; i < 4; ++i) hits[i] = &m_WheelColliders[i]->GetGroundHit();

  // Both front contacts off the ground are enough to count as airborne here; the jump counter
  // below needs all four.
  if (!Touches(*hits[0]) && !Touches(*hits[1])) latanie = 2;

  if (!Touches(*hits[0]) && !Touches(*hits[1]) && !Touches(*hits[2]) && !Touches(*hits[3])) {
    lecimy += 1;
    // lecimy counts consecutive steps without contact, so the jump cue and marker come on the
    // 32nd. The cue also waits while waitsec3 holds latawkaMoja.
    if (lecimy > 31 && hasPlayed1 < 1 && latawkaMoja < 1) StartSequence(waitsec5());
  } else {
    lecimy = 0;
  }
  bonusskok->SetActive(lecimy > 31);

  for (int i = 0; i < 4; ++i) {
    // The state is updated inside the loop, before all four contacts are known: contact 0 alone on
    // the ground already clears latanie and stores the attitude, while contact 0 in the air leaves
    // both as they were.
    if (!Touches(*hits[i])) return;  // no assistance unless all four are on the ground
    latanie = 0;
    rotationa = object().rotation();
  }

  const float heading = Heading();
  // Only changes under 10 degrees are followed. This drops the wrap from 359 to 1 degree, which
  // reads as 358, and a large turn made in the air, since m_OldRotation is not updated there.
  // Going from 90 to 92 degrees with a helper of 0.5 turns the velocity by 1 degree.
  if (std::fabs(m_OldRotation - heading) < 10.0f) {
    const float turn = (heading - m_OldRotation) * m_SteerHelper;
    m_Rigidbody->SetVelocity(Quaternion::AngleAxis(turn, Vector3::up()) * m_Rigidbody->velocity());
  }
  m_OldRotation = heading;
}

// Writes motor torque first and brake or reverse torque second, so that on each contact the later
// write replaces the drive. In four-wheel drive, a power of 0.5 and a current torque of 400 give
// 50 N·m per contact.
void CarController::ApplyDrive(float brake) {
  if (kaaamera->activeSelf()) {
    switch (m_CarDriveType) {
      case CarDriveType::FourWheelDrive:
        for (int i = 0; i < 4; ++i) m_WheelColliders[i]->SetMotorTorque(power * (m_CurrentTorque * 0.25f));
        break;
      case CarDriveType::FrontWheelDrive:
        m_WheelColliders[1]->SetMotorTorque(power * (m_CurrentTorque * 0.5f));
        m_WheelColliders[0]->SetMotorTorque(power * (m_CurrentTorque * 0.5f));
        break;
      case CarDriveType::RearWheelDrive:
        m_WheelColliders[3]->SetMotorTorque(power * (m_CurrentTorque * 0.5f));
        m_WheelColliders[2]->SetMotorTorque(power * (m_CurrentTorque * 0.5f));
        break;
    }
  }
  const bool reversePush = InputOf(engine()).GetKey("j");
  for (int i = 0; i < 4; ++i) {
    WheelContact& wheel = *m_WheelColliders[i];
    // Brakes only above 5 mph and within 50 degrees of forward travel. Otherwise a pressed brake
    // means reverse, so holding it first slows the vehicle and then backs it up.
    if (CurrentSpeed() > 5 && Vector3::Angle(object().forward(), m_Rigidbody->velocity()) < 50.0f) {
      wheel.SetBrakeTorque(m_BrakeTorque * brake);
    } else if (brake > 0) {
      wheel.SetBrakeTorque(0);
      wheel.SetMotorTorque(-m_ReverseTorque * brake);
    } else {
      // Brake released below 5 mph: let go of the brake torque set at speed, or the
      // vehicle would stay locked until the brake is pressed again.
      wheel.SetBrakeTorque(0);
    }
    // Comes last to override both the drive and the normal reverse torque. It scales with the
    // brake, so the key held without the brake sets the motor torque to zero.
    if (reversePush) wheel.SetMotorTorque(m_ReverseTorque * brake * -120.0f);
  }
}

// Rescales the velocity to the limit and keeps its direction. In KPH mode a limit of 90 gives 25
// m/s.
void CarController::CapSpeed() {
  Vector3 v = m_Rigidbody->velocity();
  switch (m_SpeedType) {
    case SpeedType::MPH:
      if (v.magnitude() * kMphPerMetrePerSecond > m_Topspeed)
        m_Rigidbody->SetVelocity(v.normalized() * (m_Topspeed / kMphPerMetrePerSecond));
      break;
    case SpeedType::KPH:
      if (v.magnitude() * 3.6f > m_Topspeed) m_Rigidbody->SetVelocity(v.normalized() * (m_Topspeed / 3.6f));
      // A backward roll is turned into forward motion at |m_ReverseTopspeed| km/h.
      v = m_Rigidbody->velocity();
      // The speed test is in mph even in this mode. The negative m_ReverseTopspeed flips the
      // direction: -20 gives about 5.6 m/s the opposite way.
      if (CurrentSpeed() > 3 && Vector3::Angle(object().forward(), v) > 150.0f)
        m_Rigidbody->SetVelocity(v.normalized() * (m_ReverseTopspeed / 3.6f));
      break;
  }
}

// Finds how far the speed share lies within the current gear's band and eases towards it. In gear
// 1 of 5 the band is 0.2 to 0.4, so a share of 0.3 aims at 0.5; a 0.02 s step closes a tenth of
// the gap.
void CarController::CalculateGearFactor() {
  const float f = drive::TopSpeedShare(CurrentSpeed(), m_Topspeed);
  const float n = static_cast<float>(NoOfGears);
  const float target = mathf::InverseLerp(static_cast<float>(m_GearNum) / n, static_cast<float>(m_GearNum + 1) / n, f);
  m_GearFactor = mathf::Lerp(m_GearFactor, target, engine().time().deltaTime() * 5.0f);
}

void CarController::CalculateRevs() {
  CalculateGearFactor();
  const drive::RevRange r =
      drive::RevRangeOf(static_cast<float>(m_GearNum) / static_cast<float>(NoOfGears), m_RevRangeBoundary);
  revs_ = drive::ULerp(r.low, r.high, m_GearFactor);
  predkoscRevs_ = drive::ULerp(r.low, r.high, m_Rigidbody->velocity().magnitude() / 10.0f);
}

void CarController::GearChanging() {
  m_GearNum = drive::GearAfterChange(m_GearNum, drive::TopSpeedShare(CurrentSpeed(), m_Topspeed), NoOfGears);
}

// Pushes along the body's own down axis, so a tilted vehicle is pressed towards the surface it
// leans on. At the default 100, a speed of 20 m/s gives 2000 N.
void CarController::AddDownForce() {
  m_Rigidbody->AddForce(-object().up() * m_Downforce * m_Rigidbody->velocity().magnitude());
}

void CarController::CheckForWheelSpin() {
  for (int i = 0; i < 4; ++i) {
    const WheelHit& hit = m_WheelColliders[i]->GetGroundHit();
    TyreEffects& effects = *m_WheelEffects[i];
    // The comparison includes the limit itself, so with a limit of 0 a contact without slip counts
    // as skidding too.
    if (std::fabs(hit.forwardSlip) >= m_SlipLimit || std::fabs(hit.sidewaysSlip) >= m_SlipLimit) {
      effects.EmitTyreSmoke();
      // One skid sound serves all four contacts; the others still smoke. When the sounding contact
      // grips again, another that still slips can take over the sound.
      if (!AnySkidSoundPlaying()) effects.PlayAudio();
      continue;
    }
    if (effects.PlayingAudio()) effects.StopAudio();
    effects.EndSkidTrail();
  }
}

bool CarController::AnySkidSoundPlaying() {
  for (int i = 0; i < 4; ++i) {
    if (m_WheelEffects[i]->PlayingAudio()) return true;
  }
  return false;
}

// Feeds the slip of each driven contact in turn into the one shared m_CurrentTorque, so four-wheel
// drive adjusts it four times a step and two-wheel drive twice. The next ApplyDrive uses the
// result.
void CarController::TractionControl() {
  switch (m_CarDriveType) {
    case CarDriveType::FourWheelDrive:
      for (int i = 0; i < 4; ++i) AdjustTorque(m_WheelColliders[i]->GetGroundHit().forwardSlip);
      break;
    case CarDriveType::RearWheelDrive:
      AdjustTorque(m_WheelColliders[2]->GetGroundHit().forwardSlip);
      AdjustTorque(m_WheelColliders[3]->GetGroundHit().forwardSlip);
      break;
    case CarDriveType::FrontWheelDrive:
      AdjustTorque(m_WheelColliders[0]->GetGroundHit().forwardSlip);
      AdjustTorque(m_WheelColliders[1]->GetGroundHit().forwardSlip);
      break;
  }
}

void CarController::AdjustTorque(float forwardSlip) {
  m_CurrentTorque =
      drive::AdjustedTorque(m_CurrentTorque, forwardSlip, m_SlipLimit, m_TractionControl, m_FullTorqueOverAllWheels);
}

// ---- Frame control -----------------------------------------------------------------

void CarController::OnFrame() {
  // Below 8 mph the stored traction upgrade sets the power, from 8 mph up the tuned
  // przyspieszenie2. Boost comes after and gives full power even with the throttle released.
  if (Gazwcisniety)
    power = CurrentSpeed() < 8 ? przyspieszenie1ster : przyspieszenie2;
  else
    power = 0;
  if (boost) power = 1;

  SavePlayer();

  m_CurrentSpedo = m_Rigidbody->velocity().magnitude() * kilometry;
  predkosc = FormatFixed(m_CurrentSpedo, 0);
  PredkoscText->Set(predkosc);

  // The lean grows with the read-out speed: 90 gives 0.2. It has to be set before the centre of
  // mass is placed below.
  masax = m_CurrentSpedo / 450.0f;

  const float h = InputOf(engine()).GetAxisRaw("Horizontal");
  m_WheelColliders[0]->attachedRigidbody().SetCenterOfMass(
      drive::LeanedCentreOfMass(m_CentreOfMassOffset, h, masax, masay, masaz));

  if (InputOf(engine()).GetKeyDown("l")) StartSequence(Boost());

  // Needs the front contacts to have left the ground and a climb faster than 2 m/s; latawkaMoja
  // then blocks a repeat for 3 s.
  if (latanie > 0 && latawkaMoja < 1 && m_Rigidbody->velocity().y > 2) StartSequence(waitsec3());
}

// Moves roll and pitch towards posit2 at a limited rate and keeps the yaw stored at the last
// ground contact. At 30 degrees per second, a 0.02 s step turns at most 0.6 degrees. The angles
// are computed on each step but applied only while the hold acts.
void CarController::OnPhysicsStep() {
  const Vector3 e = object().eulerAngles();
  const float dt = engine().time().deltaTime();
  posit3 = mathf::MoveTowardsAngle(e.z, posit2, posit1 * dt);
  posit4 = mathf::MoveTowardsAngle(e.x, posit2, posit0 * dt);
  if (drive::AttitudeHoldActs(latanie, m_CurrentSpedo)) {
    m_Rigidbody->SetRotation(Quaternion::Euler(posit4, rotationa.eulerAngles().y, posit3));
  }
}

// Runs on each frame from OnFrame, so the stored value keeps up with kalorie and OnCreate can read
// it back.
void CarController::SavePlayer() { engine().prefs().SetFloat(keys::kalorie, kalorie); }

// Full power and the effect last 4.2 s, the sum of both waits; the landing cue is locked only for
// the first 0.2 s.
TimedSequence CarController::Boost() {
  boost = true;
  hasPlayed = 2;
  BoostMgla->SetActive(true);
  audio1->PlayOneShot(ihaha, 1.6f);
  co_await WaitSeconds(0.2);
  hasPlayed = 0;
  co_await WaitSeconds(4);
  boost = false;
  BoostMgla->SetActive(false);
}

// While latawkaMoja is 2 this also keeps the jump cue of waitsec5 from starting.
TimedSequence CarController::waitsec3() {
  latawkaMoja = 2;
  audio1->PlayOneShot(hamowanie, 0.3f);
  co_await WaitSeconds(3);
  latawkaMoja = 0;
}

TimedSequence CarController::waitsec4() {
  hasPlayed = 2;
  audio1->PlayOneShot(amortyzatory, 1.6f);
  co_await WaitSeconds(0.2);
  hasPlayed = 0;
}

// The lock is set before the short delay, so later steps of the same jump find it taken; it opens
// after 3.1 s.
TimedSequence CarController::waitsec5() {
  hasPlayed1 = 2;
  co_await WaitSeconds(0.1);
  audio1->PlayOneShot(ihaha, 1.6f);
  co_await WaitSeconds(3);
  hasPlayed1 = 0;
}

// ---- Fields ------------------------------------------------------------------------

void CarController::Describe(FieldBinder& b) {
  b.Field("m_WheelColliders", m_WheelColliders);
  b.Field("m_WheelMeshes", m_WheelMeshes);
  b.Field("m_WheelEffects", m_WheelEffects);
  b.Field("kaaamera", kaaamera);
  b.Field("bonusskok", bonusskok);
  b.Field("PredkoscText", PredkoscText);
  b.Field("BoostMgla", BoostMgla);
  b.Field("hamowanie", hamowanie);
  b.Field("amortyzatory", amortyzatory);
  b.Field("ihaha", ihaha);
  b.Enum("m_CarDriveType", m_CarDriveType,
         {{"FrontWheelDrive", CarDriveType::FrontWheelDrive},
          {"RearWheelDrive", CarDriveType::RearWheelDrive},
          {"FourWheelDrive", CarDriveType::FourWheelDrive}});
  b.Field("m_CentreOfMassOffset", m_CentreOfMassOffset);
  b.Field("m_SteerHelper", m_SteerHelper);
  b.Field("m_TractionControl", m_TractionControl);
  b.Field("m_FullTorqueOverAllWheels", m_FullTorqueOverAllWheels);
  b.Field("m_ReverseTorque", m_ReverseTorque);
  b.Field("m_MaxHandbrakeTorque", m_MaxHandbrakeTorque);
  b.Field("m_Downforce", m_Downforce);
  b.Enum("m_SpeedType", m_SpeedType, {{"MPH", SpeedType::MPH}, {"KPH", SpeedType::KPH}});
  b.Field("m_Topspeed", m_Topspeed);
  b.Field("m_ReverseTopspeed", m_ReverseTopspeed);
  b.Field("m_RevRangeBoundary", m_RevRangeBoundary);
  b.Field("m_SlipLimit", m_SlipLimit);
  b.Field("m_BrakeTorque", m_BrakeTorque);
  b.Field("smoothTime", smoothTime);
  b.Field("przyspieszkierownicy", przyspieszkierownicy);
  b.Field("oslabieniekierownicy", oslabieniekierownicy);
  b.Field("przyspieszenie2", przyspieszenie2);
  b.Field("kilometry", kilometry);
  b.Field("masay", masay);
  b.Field("masaz", masaz);
  b.Field("posit0", posit0);
  b.Field("posit1", posit1);
  b.Field("posit2", posit2);
  // Run state.
  b.Field("m_Rigidbody", m_Rigidbody);
  b.Field("m_MaximumSteerAngle", m_MaximumSteerAngle);
  b.Field("m_SteerAngle", m_SteerAngle);
  b.Field("predkosckierownicy", predkosckierownicy);
  b.Field("predkosckierownicyV", predkosckierownicyV);
  b.Field("TypSterowania", TypSterowania);
  b.Field("TouchSteering", TouchSteering);
  b.Field("Lewo", Lewo);
  b.Field("Prawo", Prawo);
  b.Field("m_GearNum", m_GearNum);
  b.Field("m_GearFactor", m_GearFactor);
  b.Field("m_CurrentTorque", m_CurrentTorque);
  b.Field("m_OldRotation", m_OldRotation);
  b.Field("latanie", latanie);
  b.Field("lecimy", lecimy);
  b.Field("rotationa", rotationa);
  b.Field("hasPlayed", hasPlayed);
  b.Field("hasPlayed1", hasPlayed1);
  b.Field("latawkaMoja", latawkaMoja);
  b.Field("przyspieszenie1ster", przyspieszenie1ster);
  b.Field("Gazwcisniety", Gazwcisniety);
  b.Field("power", power);
  b.Field("boost", boost);
  b.Field("m_CurrentSpedo", m_CurrentSpedo);
  b.Field("predkosc", predkosc);
  b.Field("masax", masax);
  b.Field("kalorie", kalorie);
  b.Field("posit3", posit3);
  b.Field("posit4", posit4);
  b.Field("audio1", audio1);
  // A compile-time constant has no member to bind, so it is exposed through a getter, as the
  // computed values below are.
  b.Property("NoOfGears", [] { return nlohmann::json(NoOfGears); });
  // Properties.
  b.Property("CurrentSpeed", [this] { return nlohmann::json(CurrentSpeed()); });
  b.Property("MaxSpeed", [this] { return nlohmann::json(MaxSpeed()); });
  b.Property("MinSpeed", [this] { return nlohmann::json(MinSpeed()); });
  b.Property("CurrentSteerAngle", [this] { return nlohmann::json(CurrentSteerAngle()); });
  b.Property("AccelInput", [this] { return nlohmann::json(AccelInput()); });
  b.Property("BrakeInput", [this] { return nlohmann::json(BrakeInput()); });
  b.Property("Revs", [this] { return nlohmann::json(Revs()); });
  b.Property("Predkosc", [this] { return nlohmann::json(Predkosc()); });
  // Operations a scene can bind.
  b.Operation("Gaz", [this] { Gaz(); });
  b.Operation("Koniecaz", [this] { Koniecaz(); });
  // Boost is a timed sequence, so it has to go through StartSequence, unlike the two plain
  // throttle calls.
  b.Operation("Boost", [this] { StartSequence(Boost()); });
}

}  // namespace tr
