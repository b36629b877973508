#pragma once
// The rider's vehicle: the drive step Move (torques, speed caps, gears and revs, steer
// assistance, ground-contact bookkeeping, downforce, skid effects, traction control),
// the frame handler (throttle power, speed read-out, centre-of-mass lean, boost key,
// rising-air cue), the in-air attitude hold, the boost and the sound cues.
//
// The throttle is `power`, recomputed every frame from the throttle flag, the stored
// traction upgrade and the boost; Move's accelerator argument only feeds AccelInput.
// Steering comes from the "Horizontal" axis, device tilt or the arrow buttons, not from
// Move's steering argument. Driving torque is applied only while `kaaamera` is active.

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/tyre_effects.h"
#include "platform/physics/wheel_contact.h"
#include "platform/ui/ui_text.h"

namespace tr {

enum class CarDriveType { FrontWheelDrive = 0, RearWheelDrive = 1, FourWheelDrive = 2 };
enum class SpeedType { MPH = 0, KPH = 1 };

class CarController : public ComponentOf<CarController> {
 public:
  static constexpr std::string_view kTypeName = "CarController";
  static constexpr float kMphPerMetrePerSecond = 2.23693629f;
  static constexpr int NoOfGears = 5;  // virtual gears, the same for every vehicle

  // ---- Scene references --------------------------------------------------------
  RefList<WheelContact> m_WheelColliders;  // 0,1 front; 2,3 rear; 4..7 steer only (5: landing probe)
  RefList<SceneObject> m_WheelMeshes;      // 0..3 follow contacts 0..3; 4 steers; 5,6 sit at contact 5
  RefList<TyreEffects> m_WheelEffects;     // skid effects of contacts 0..3
  Ref<SceneObject> kaaamera;               // drive gate: torque and mesh alignment only while active
  Ref<SceneObject> bonusskok;              // jump marker
  Ref<UiText> PredkoscText;                // speed read-out
  Ref<SceneObject> BoostMgla;              // boost effect
  ClipRef hamowanie;                       // rising-air cue
  ClipRef amortyzatory;                    // landing cue
  ClipRef ihaha;                           // jump and boost cue

  // ---- Tuning ------------------------------------------------------------------
  CarDriveType m_CarDriveType = CarDriveType::FourWheelDrive;
  Vector3 m_CentreOfMassOffset;         // body-local centre of mass, m
  float m_SteerHelper = 0;              // share of each heading change given to the velocity
  float m_TractionControl = 0;          // traction control strength; torque step 10 × this
  float m_FullTorqueOverAllWheels = 0;  // N·m, ceiling of m_CurrentTorque
  float m_ReverseTorque = 0;            // N·m per contact
  float m_MaxHandbrakeTorque = 0;       // replaced at set-up by the largest finite float
  float m_Downforce = 100;              // N per m/s
  SpeedType m_SpeedType = SpeedType::MPH;
  float m_Topspeed = 200;  // replaced at set-up by the stored "TopSpeed"
  float m_ReverseTopspeed = -20;
  float m_RevRangeBoundary = 1;
  float m_SlipLimit = 0;              // slip at which tyres skid and traction control cuts
  float m_BrakeTorque = 0;            // N·m per contact at full brake
  float smoothTime = 0.8f;            // s, steering smoothing
  float przyspieszkierownicy = 1.7f;  // steering gain
  float oslabieniekierownicy = 0;     // steering multiplier below read-out speed 30
  float przyspieszenie2 = 0.5f;       // power at 8 mph and above
  float kilometry = 0;                // read-out speed = |velocity| (m/s) × this
  float masay = 0, masaz = 0;         // centre-of-mass lean while steering, m
  float posit0 = 0;                   // in-air pitch rate, degrees per second
  float posit1 = 0;                   // in-air roll rate, degrees per second
  float posit2 = 0;                   // in-air target angle for pitch and roll, degrees

  // ---- Run state ---------------------------------------------------------------
  Ref<PhysicsBody> m_Rigidbody;
  float m_MaximumSteerAngle = 0;
  float m_SteerAngle = 0;
  float predkosckierownicy = 0;
  float predkosckierownicyV = 0;
  int TypSterowania = 0;
  float TouchSteering = 0;
  bool Lewo = false, Prawo = false;
  int m_GearNum = 0;
  float m_GearFactor = 0;
  float m_CurrentTorque = 0;
  float m_OldRotation = 0;
  float latanie = 0;
  float lecimy = 0;
  Quaternion rotationa{0, 0, 0, 0};
  float hasPlayed = 0, hasPlayed1 = 0, latawkaMoja = 0;
  float przyspieszenie1ster = 0;
  bool Gazwcisniety = false;
  float power = 0;
  bool boost = false;
  float m_CurrentSpedo = 0;
  std::string predkosc;
  float masax = 0;
  float kalorie = 0;
  float posit3 = 0, posit4 = 0;
  Ref<AudioSource> audio1;

  // ---- Properties --------------------------------------------------------------
  float CurrentSpeed() const { return m_Rigidbody->velocity().magnitude() * kMphPerMetrePerSecond; }
  float MaxSpeed() const { return m_Topspeed; }
  float MinSpeed() const { return m_ReverseTopspeed; }
  float CurrentSteerAngle() const { return m_SteerAngle; }
  float AccelInput() const { return accelInput_; }
  void SetAccelInput(float v) { accelInput_ = v; }
  float BrakeInput() const { return brakeInput_; }
  void SetBrakeInput(float v) { brakeInput_ = v; }
  float Revs() const { return revs_; }
  void SetRevs(float v) { revs_ = v; }
  float Predkosc() const { return predkoscRevs_; }
  void SetPredkosc(float v) { predkoscRevs_ = v; }

  // ---- Operations --------------------------------------------------------------
  void Move(float steering, float accel, float footbrake, float handbrake);
  void Gaz() { Gazwcisniety = true; }
  void Koniecaz() { Gazwcisniety = false; }
  TimedSequence Boost();
  void SavePlayer();
  TimedSequence waitsec3();
  TimedSequence waitsec4();
  TimedSequence waitsec5();

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  void SteerHelper();
  void ApplyDrive(float brake);
  void CapSpeed();
  void CalculateGearFactor();
  void CalculateRevs();
  void GearChanging();
  void AddDownForce();
  void CheckForWheelSpin();
  void TractionControl();
  void AdjustTorque(float forwardSlip);
  bool AnySkidSoundPlaying();
  float Heading() const { return object().eulerAngles().y; }
  static bool Touches(const WheelHit& hit) { return !(hit.normal == Vector3::zero()); }

  float accelInput_ = 0;
  float brakeInput_ = 0;
  float revs_ = 0;
  float predkoscRevs_ = 0;
};

}  // namespace tr
