#include "app/autopilot.h"

#include <cmath>

#include "app/scripted_keyboard.h"

#include <nlohmann/json.hpp>

#include "course/waypoint_progress_tracker.h"
#include "menus/menu_glowne.h"
#include "platform/core/engine.h"
#include "platform/input/input_state.h"
#include "platform/route/waypoint_circuit.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui_button.h"
#include "state/pref_keys.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"
#include "vehicle/oblusga_gazu.h"

namespace tr {

namespace {

// Signed angle in degrees from the vehicle's heading to a direction, seen from above:
// positive to the right.
float AngleRightOf(const SceneObject& vehicle, Vector3 direction) {
  Vector3 local = Quaternion::Inverse(vehicle.rotation()) * direction;
  return std::atan2(local.x, local.z) * kRad2Deg;
}

// The scene's on-screen controls, once they have found the vehicle.
OblusgaGazu* ReadyControls(Engine& engine) {
  for (SceneObject* o : engine.AllObjects()) {
    if (auto* c = o->GetComponent<OblusgaGazu>(); c && o->IsLive() && c->_CarController) return c;
  }
  return nullptr;
}

}  // namespace

// About a second (in frames, as game time may be frozen) between the end of a ride, or
// the menu showing, and the autopilot moving on.
constexpr int kRideAgainWaitFrames = 60;

void Autopilot::RideAgain() {
  if (keptRideAgain_) *keptRideAgain_ = rideAgain;
  if (rideAgain != 1 || movedOn_) return;
  // A win freezes game time; a lost ride goes back to the menu on its own.
  const bool won = engine().time().timeScale() == 0.0f;
  MenuGlowne* menu = nullptr;
  if (!won) {
    if (engine().FindWithTag("Player")) {
      idleFrames_ = 0;
      return;
    }
    SceneObject* holder = engine().FindByName("MainMenu");
    menu = holder ? holder->GetComponent<MenuGlowne>() : nullptr;
    if (!menu) return;
  }
  if (++idleFrames_ < kRideAgainWaitFrames) return;
  // Once per scene: both moves load a scene, which brings a new autopilot.
  if (menu) {
    movedOn_ = true;
    menu->LoadASceneWhenPlayIsPressed_MainMenu();
  } else if (SceneObject* restart = engine().FindByName("WinRestartButton"); restart && restart->IsLive()) {
    if (auto* button = restart->GetComponent<UiButton>()) {
      movedOn_ = true;
      button->Press();
      button->Release();
    }
  }
}

void Autopilot::OnFrame() {
  RideAgain();
  SceneObject* vehicle = engine().FindWithTag("Player");
  if (!vehicle) return;  // a menu, or a course before its vehicle is placed
  auto* car = vehicle->GetComponent<CarController>();
  auto* tracker = vehicle->GetComponent<WaypointProgressTracker>();
  auto* body = vehicle->GetComponent<PhysicsBody>();
  if (!car || !body || !body->created()) return;
  // Found once: walking the scene every frame would cost more than the ride.
  if (!controls_ || !controls_->_CarController) controls_ = Ref<OblusgaGazu>(ReadyControls(engine()));
  OblusgaGazu* controls = controls_.get();

  float steer = 0;
  float bend = 0;
  WaypointCircuit* circuit = tracker ? tracker->circuit.get() : nullptr;
  if (circuit && circuit->length() > 0) {
    FollowRoute(*circuit, vehicle->position());
    const float speed = body->velocity().magnitude();
    Vector3 toTarget = circuit->GetRoutePosition(place_ + aimAhead + aimPerSpeed * speed) - vehicle->position();
    toTarget.y = 0;
    // The steering follows the axis with a lag: steer against the turn already under
    // way, and more gently the faster the ride, or the vehicle weaves and spins.
    const float heading = vehicle->eulerAngles().y;
    const float dt = engine().time().deltaTime();
    const float yawRate = dt > 0 && hasHeading_ ? mathf::DeltaAngle(lastHeading_, heading) / dt : 0.0f;
    lastHeading_ = heading;
    hasHeading_ = true;
    const float gain = steerGain * mathf::Clamp(gentleFrom / std::max(speed, 1.0f), 0.35f, 1.0f);
    steer = mathf::Clamp((AngleRightOf(*vehicle, toTarget) - yawDamping * yawRate) * gain, -1.0f, 1.0f);
    // The sharpest turn the route makes between here and the look-ahead.
    // Far enough ahead to slow down in time: about three seconds at the present speed.
    const float horizon = std::max(lookAhead, speed * 3.0f);
    // Measured along the route itself, so that the rider's own weaving does not count.
    Vector3 here = circuit->GetRoutePoint(place_).direction;
    here.y = 0;
    for (float ahead = 5; ahead <= horizon; ahead += 5.0f) {
      Vector3 dir = circuit->GetRoutePoint(place_ + ahead).direction;
      dir.y = 0;
      bend = std::max(bend, Vector3::Angle(here, dir));
    }
  }
  float speed = body->velocity().magnitude();
  wanted_ = topSpeed + (bendSpeed - topSpeed) * mathf::Clamp01(bend / 90.0f);
  wish_ = {steer, speed<wanted_, speed> wanted_ * 1.25f + 2.0f};
  if (keysOnly == 1) {
    BackOffWhenStuck(speed);
    return;  // the keeper presses the keys
  }
  Steer(*car, controls, steer);
  Throttle(*car, controls, wish_.throttle);
  Brake(*vehicle, controls, wish_.brake);

  // A held boost goes on the straights.
  if (controls && bend < 15 && !car->boost && engine().prefs().GetInt(keys::LiczbaBoostow, 0) > 0) {
    if (SceneObject* button = engine().FindWithTag("Boost"); button && button->IsLive()) {
      if (auto* b = button->GetComponent<UiButton>()) {
        b->Press();
        b->Release();
      }
    }
  }
}

void Autopilot::BackOffWhenStuck(float speed) {
  // Against a rock or a fence the throttle alone gets nowhere: as a rider would, hold the
  // brake (below 5 mph it pushes backward) with the steering turned the other way, then
  // ride on.
  const float dt = engine().time().deltaTime();
  if (speed > 5.0f) ridden_ = true;
  if (backOff_ > 0) {
    backOff_ -= dt;
    wish_ = {wish_.steer < 0 ? 1.0f : -1.0f, false, true};
    return;
  }
  stuckFor_ = ridden_ && wish_.throttle && speed < 1.0f ? stuckFor_ + dt : 0.0f;
  if (stuckFor_ > kStuckSeconds) {
    stuckFor_ = 0;
    backOff_ = kBackOffSeconds;
  }
}

void Autopilot::FollowRoute(WaypointCircuit& circuit, Vector3 position) {
  const float length = circuit.length();
  auto gap = [&](float d) { return (circuit.GetRoutePosition(d) - position).magnitude(); };
  if (place_ < 0 || gap(place_) > 25.0f) {
    float best = 1e30f;
    for (float d = 0; d < length; d += 2.0f) {
      if (float g = gap(d); g < best) {
        best = g;
        place_ = d;
      }
    }
  }
  // On along the route while the place is behind the vehicle.
  for (int i = 0; i < 200; ++i) {
    RoutePoint p = circuit.GetRoutePoint(place_);
    if (Vector3::Dot(position - p.position, p.direction) <= 0) break;
    place_ += 0.5f;
  }
}

void Autopilot::Steer(CarController& car, OblusgaGazu* controls, float steer) {
  InputState& input = InputOf(engine());
  input.SetAxis("Horizontal", steer);
  // Tilt steering smooths toward the device too: tilt it the same way.
  input.SetAcceleration({steer, -std::sqrt(std::max(0.0f, 1 - steer * steer)), 0});
  if (car.TypSterowania != 1) return;
  int want = steer < -0.25f ? -1 : (steer > 0.25f ? 1 : 0);
  if (want == arrow_ || !controls) return;
  if (arrow_ < 0) controls->KoniecLewo();
  if (arrow_ > 0) controls->KoniecPrawo();
  if (want < 0) controls->Lewo();
  if (want > 0) controls->Prawo();
  arrow_ = want;
}

void Autopilot::Throttle(CarController& car, OblusgaGazu* controls, bool on) {
  if (on == throttle_ && car.Gazwcisniety == on) return;
  if (controls) {
    on ? controls->Gaz() : controls->Koniecaz();
  } else {
    on ? car.Gaz() : car.Koniecaz();
  }
  throttle_ = on;
}

void Autopilot::Brake(SceneObject& vehicle, OblusgaGazu* controls, bool on) {
  if (on == brake_) return;
  if (controls) {
    on ? controls->Hamulec() : controls->KoniecHamulec();
  } else if (auto* user = vehicle.GetComponent<CarUserControl>()) {
    user->Hamulecwcisniety = on;
  }
  brake_ = on;
}

void AutopilotKeeper::BeforeFrame(Engine& engine, ScriptedKeyboard* keyboard) {
  if (pilot_) keysOnly_ = pilot_->keysOnly;
  if (&engine.currentScene() != scene_) {
    scene_ = &engine.currentScene();
    Autopilot& pilot = engine.CreateObject("Autopilot").AddComponent<Autopilot>();
    pilot.rideAgain = rideAgain_;
    pilot.keptRideAgain_ = &rideAgain_;
    pilot.keysOnly = keysOnly_;
    pilot_ = Ref<Autopilot>(&pilot);
    tapPhase_ = 0;  // a new ride: the first tap comes with the first steering wanted
  }
  if (keyboard && keysOnly_ == 1) DriveKeys(engine, *keyboard);
}

void AutopilotKeeper::DriveKeys(Engine& engine, ScriptedKeyboard& keyboard) {
  const double now = engine.time().unscaledTimeAsDouble();
  // What the rider makes of the last frame it saw: steering by taps, each period split
  // into a press for the wanted share of full steering and a release for the rest.
  Keys wanted;
  if (pilot_) {
    const Autopilot::Wish& w = pilot_->wish_;
    tapPhase_ += engine.time().unscaledDeltaTime() / std::max(pilot_->tapPeriod, 0.02f);
    tapPhase_ -= std::floor(tapPhase_);
    const bool tap = tapPhase_ < std::fabs(w.steer);
    wanted = {tap && w.steer < 0, tap && w.steer > 0, w.throttle, w.brake};
  }
  seen_.emplace_back(now + kReactionSeconds, wanted);
  // ... and what its fingers do now, from what it saw at least the reaction time ago.
  while (!seen_.empty() && seen_.front().first <= now + 1e-9) {
    const Keys k = seen_.front().second;
    seen_.pop_front();
    const auto change = [&](bool& held, bool want, InputAction action) {
      if (held == want) return;
      held = want;
      keyboard.Feed(keyboard.KeyFor(action), want, engine);
    };
    change(held_.left, k.left, InputAction::SteerLeft);
    change(held_.right, k.right, InputAction::SteerRight);
    change(held_.throttle, k.throttle, InputAction::Throttle);
    change(held_.brake, k.brake, InputAction::BrakeLever);
  }
}

void Autopilot::Describe(FieldBinder& b) {
  b.Field("steerGain", steerGain);
  b.Field("topSpeed", topSpeed);
  b.Field("bendSpeed", bendSpeed);
  b.Field("lookAhead", lookAhead);
  b.Field("rideAgain", rideAgain);
  b.Field("aimAhead", aimAhead);
  b.Field("aimPerSpeed", aimPerSpeed);
  b.Field("yawDamping", yawDamping);
  b.Field("gentleFrom", gentleFrom);
  b.Field("keysOnly", keysOnly);
  b.Field("tapPeriod", tapPeriod);
  b.Property("wantedSpeed", [this] { return nlohmann::json(wanted_); });
  // What it would do with the controls this frame (the key-only ride does it 0.2 s later).
  b.Property("wishSteer", [this] { return nlohmann::json(wish_.steer); });
  b.Property("wishThrottle", [this] { return nlohmann::json(wish_.throttle); });
}

}  // namespace tr
