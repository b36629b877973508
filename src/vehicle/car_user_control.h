#pragma once
// Once per physics step: the brake value from the on-screen brake and the cabinet's
// brake lever (joystick button 1), the brake squeals, and the drive step. Throttle and
// steering reach the drive model through its own fields and the input axes.

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "vehicle/car_controller.h"

namespace tr {

class CarUserControl : public ComponentOf<CarUserControl> {
 public:
  static constexpr std::string_view kTypeName = "CarUserControl";

  Ref<CarController> m_Car;
  float v = 0;                    // brake value of this step: 0, -1 or -9
  bool Hamulecwcisniety = false;  // on-screen brake held
  Ref<SceneObject> kaaaamera;     // ride gate: brakes act only while it is active
  Ref<AudioSource> audio;
  ClipRef hamulce, hamulce2;  // the two squeals, used in turn
  float hasPlayed2 = 0;       // < 1: next squeal hamulce; > 3: hamulce2; 2 while one runs

  TimedSequence waitsec5();
  TimedSequence waitsec6();

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnPhysicsStep() override;
};

}  // namespace tr
