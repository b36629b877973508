#pragma once
// Gets a stuck or overturned vehicle going again: rights it in place after it has lain
// upside down and still for a while, and respawns it at the course's reference point
// after a 4 s notice, on the reset button (limited by the bought reset packs), on the
// cabinet's joystick button 3, or when it stays slow for long.

#include "platform/core/component.h"
#include "platform/physics/physics_body.h"

namespace tr {

class CarSelfRighting : public ComponentOf<CarSelfRighting> {
 public:
  static constexpr std::string_view kTypeName = "CarSelfRighting";

  float m_WaitTime = 3;           // s upside down and slow before righting in place
  float m_VelocityThreshold = 1;  // m/s above which an upside-down vehicle counts as fine
  float m_LastOkTime = 0;         // game time of the last upright or moving frame
  Ref<PhysicsBody> m_Rigidbody;
  Ref<SceneObject> odnosnik;  // respawn point ("odnośnik" in scene files)
  Ref<SceneObject> amage;     // respawn notice
  Ref<SceneObject> arrow;     // while active and slow: respawn after 120 frames
  Ref<SceneObject> ResetButton;
  int iloscresetu = 0;  // button resets left in this ride
  Ref<SceneObject> player;
  float szybkosc = 0;          // the button respawn goes ahead only below 19
  float odliczanka = 0;        // consecutive frames below read-out speed 7
  float odliczanka2 = 0;       // consecutive frames with arrow active below 19
  bool m_showing = false;      // a respawn is pending
  Ref<SceneObject> kaaacmera;  // ride gate: respawns start only while it is active
  bool blokadaright = false;   // reset button latch

  void Resetuj();
  void ResetujUp() { blokadaright = false; }
  void RightCar();
  void RightCarPos();
  TimedSequence waitFunction();
  TimedSequence waitFunction2();
  TimedSequence waitFunction3();

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnFrame() override;
  void OnImmediateGui() override;

 private:
  TimedSequence Respawn();
};

}  // namespace tr
