// Headless rides of the vehicle on the fixture ground, through the real game binary.
// Every run uses 0.02 s frames, so each frame has exactly one physics step.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "run_game.h"

namespace tr::test {
namespace {

constexpr int kGround = 0, kRamp = 1, kDrop = 2, kSlope = 3, kShort = 4;
constexpr double kMphPerMs = 2.23693629;

struct Ride {
  GameRun run;
  // field name -> frame -> value, for "dump field" lines of Player's components.
  std::map<std::string, std::map<long, nlohmann::json>> fields;
  std::map<std::string, std::map<long, nlohmann::json>> objects;  // object name -> frame -> dump
  double At(const std::string& field, long frame) const { return fields.at(field).at(frame).get<double>(); }
};

Ride RideOn(int scene, const std::string& script) {
  TempFolder folder;
  auto file = folder.Write("ride.scenario", "0 pref int TopSpeed 76\n0 pref int Traction 1\n" + script);
  Ride r;
  r.run = RunGame({"--headless", "--flow", FixturePath("vehicle/list.json").string(), "--scene", std::to_string(scene),
                   "--data-dir", (folder / "data").string(), "--frame-dt", "0.02", "--script", file.string()});
  for (const auto& d : r.run.dumps()) {
    long frame = d["frame"].get<long>();
    if (d["dump"] == "field" && d["exists"]) r.fields[d["field"].get<std::string>()][frame] = d["value"];
    if (d["dump"] == "object") r.objects[d["name"].get<std::string>()][frame] = d;
  }
  return r;
}

// "F dump field Player/C NAME" for every frame of [from, to) in steps.
std::string Every(long from, long to, long step, const std::string& target, const std::string& field) {
  std::ostringstream s;
  for (long f = from; f < to; f += step) s << f << " dump field Player/" << target << " " << field << "\n";
  return s.str();
}

TEST(VehicleRide, ThrottleAcceleratesToTheTopSpeedAndGearsClimbThenBrakeStops) {
  std::string script = "10 call Player CarController Gaz\n";
  script += Every(5, 1500, 5, "PhysicsBody", "speed") + Every(5, 1500, 1, "CarController", "m_GearNum");
  // Brake from full speed with the on-screen brake, throttle released.
  script += "1000 call Player CarController Koniecaz\n1000 set Player/CarUserControl Hamulecwcisniety true\n";
  Ride r = RideOn(kGround, script);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_GT(r.At("speed", 100), 3.0) << "brisk start";
  const double top = 76.0 / kMphPerMs;
  double fastest = 0;
  for (auto& [frame, v] : r.fields["speed"]) fastest = std::max(fastest, v.get<double>());
  EXPECT_GT(fastest, top * 0.97) << "reaches the top speed";
  EXPECT_LT(fastest, top + 0.3) << "and is capped there";

  // Gears climb one at a time from 0 to 4 while accelerating and fall back while braking.
  int highest = 0, previous = 0;
  for (auto& [frame, g] : r.fields["m_GearNum"]) {
    int gear = g.get<int>();
    EXPECT_LE(std::abs(gear - previous), 1) << "frame " << frame;
    if (frame < 1000) {
      EXPECT_GE(gear, previous) << "frame " << frame;
    }
    highest = std::max(highest, gear);
    previous = gear;
  }
  EXPECT_EQ(highest, 4);
  EXPECT_LT(r.At("speed", 1300), 5.0 / kMphPerMs) << "the brake stops it";
  // Held below 5 mph the brake turns into the reverse push, so look for the lowest gear.
  int lowestAfterBraking = 4;
  for (auto& [frame, g] : r.fields["m_GearNum"]) {
    if (frame > 1000) lowestAfterBraking = std::min(lowestAfterBraking, g.get<int>());
  }
  EXPECT_EQ(lowestAfterBraking, 0);
}

TEST(VehicleRide, SteeringTurnsTheRightWayWithTheSteerAngleOfTheReadOut) {
  std::string script = "10 call Player CarController Gaz\n200 axis Horizontal 1\n";
  script += "199 dump object Player\n400 dump object Player\n";
  script += Every(250, 400, 10, "CarController", "m_CurrentSpedo") +
            Every(250, 400, 10, "CarController", "m_SteerAngle") +
            Every(250, 400, 10, "CarController", "m_MaximumSteerAngle");
  Ride r = RideOn(kGround, script);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  double before = r.objects["Player"].at(199)["rotation"][1].get<double>();
  double after = r.objects["Player"].at(400)["rotation"][1].get<double>();
  double turned = std::fmod(after - before + 360.0, 360.0);
  EXPECT_GT(turned, 30.0) << "a right turn raises the heading";
  EXPECT_LT(turned, 330.0);
  for (auto& [frame, spedo] : r.fields["m_CurrentSpedo"]) {
    // The angle of a step follows the read-out of the frame before it.
    if (!r.fields["m_MaximumSteerAngle"].count(frame)) continue;
    double angle = r.At("m_MaximumSteerAngle", frame);
    EXPECT_GE(angle, 12.0);
    EXPECT_LE(angle, 26.0);
    EXPECT_LE(std::fabs(r.At("m_SteerAngle", frame)), angle * 1.7 + 1e-3);
  }
}

TEST(VehicleRide, SteerAngleTableAtTheReadOutSpeeds) {
  // The read-out is set before the frame's physics step and refreshed after it.
  const std::pair<float, double> table[] = {{9.99f, 26}, {10, 20}, {18, 18}, {30, 14}, {45, 12}};
  std::string script;
  long frame = 20;
  for (auto [speed, angle] : table) {
    script += std::to_string(frame) + " set Player/CarController m_CurrentSpedo " + std::to_string(speed) + "\n";
    script += std::to_string(frame + 1) + " dump field Player/CarController m_MaximumSteerAngle\n";
    frame += 5;
  }
  Ride r = RideOn(kGround, script);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  frame = 21;
  for (auto [speed, angle] : table) {
    EXPECT_EQ(r.At("m_MaximumSteerAngle", frame), angle) << speed;
    frame += 5;
  }
}

struct Flight {
  long longest = 0;       // most consecutive fully airborne steps
  long firstOver31 = -1;  // first frame whose dump shows lecimy > 31
  long landedAt = -1;     // first frame back on the ground
  long firstJumpCue = -1;
  bool landingCue = false;  // within a few frames of touchdown
  bool risingAirCue = false;
};

Flight Fly(int scene, long from, long to) {
  std::string script = "10 call Player CarController Gaz\n";
  script += Every(from, to, 1, "CarController", "lecimy") + Every(from, to, 1, "AudioSource", "lastOneShot");
  for (long f = from; f < to; ++f) script += std::to_string(f) + " dump object Player.JumpMarker\n";
  Ride r = RideOn(scene, script);
  EXPECT_EQ(r.run.exitCode, 0) << r.run.err;
  Flight flight;
  long airborne = 0;
  for (auto& [frame, l] : r.fields["lecimy"]) {
    double lecimy = l.get<double>();
    bool marker = r.objects["Player.JumpMarker"].at(frame)["active"].get<bool>();
    EXPECT_EQ(marker, lecimy > 31) << "the marker follows lecimy > 31, frame " << frame;
    if (lecimy > 0) airborne = static_cast<long>(lecimy);
    if (lecimy > 31 && flight.firstOver31 < 0) flight.firstOver31 = frame;
    if (lecimy == 0 && airborne > 0 && flight.landedAt < 0) flight.landedAt = frame;
    flight.longest = std::max(flight.longest, airborne);
    const auto& shot = r.fields["lastOneShot"].at(frame);
    if (shot.is_null()) continue;
    if (shot["clip"] == "jump" && flight.firstJumpCue < 0) flight.firstJumpCue = shot["frame"].get<long>();
    if (shot["clip"] == "rising-air") flight.risingAirCue = true;
    if (shot["clip"] == "landing" && flight.landedAt > 0 && frame < flight.landedAt + 5) flight.landingCue = true;
  }
  return flight;
}

TEST(VehicleRide, JumpOffTheRampKeepsTheMarkerOnExactlyWhileAirborne) {
  Flight f = Fly(kRamp, 380, 560);
  EXPECT_GT(f.longest, 31) << "all four contacts airborne for more than 31 steps";
  EXPECT_GT(f.landedAt, 0);
  EXPECT_TRUE(f.landingCue) << "the landing cue follows touchdown";
  // Leaving the kicker the front lifts while climbing: the rising-air cue plays and its
  // lock keeps the jump cue quiet.
  EXPECT_TRUE(f.risingAirCue);
  EXPECT_EQ(f.firstJumpCue, -1);
}

TEST(VehicleRide, DropOffThePlateauStartsTheJumpCueThenTheLandingCue) {
  Flight f = Fly(kDrop, 440, 560);
  EXPECT_GT(f.longest, 31);
  ASSERT_GT(f.firstOver31, 0);
  ASSERT_GT(f.firstJumpCue, 0) << "the jump cue plays";
  // Started on the 32nd airborne step, it plays 0.1 s later.
  EXPECT_NEAR(f.firstJumpCue, f.firstOver31 + 5, 2);
  EXPECT_TRUE(f.landingCue) << "the landing cue follows touchdown at frame " << f.landedAt;
}

TEST(VehicleRide, BoostGivesFullPowerForFourPointTwoSecondsAndASecondDoesNotExtendIt) {
  std::string script = "100 keydown l\n101 keyup l\n200 keydown l\n201 keyup l\n";
  script += Every(95, 450, 1, "CarController", "power") + Every(95, 450, 1, "CarController", "boost");
  script += "150 dump object Player.BoostEffect\n";
  Ride r = RideOn(kGround, script);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  for (long f = 102; f <= 310; ++f) EXPECT_EQ(r.At("power", f), 1.0) << "frame " << f;
  // 4.2 s after the first press the first boost ends and clears the flag for both.
  for (long f = 313; f < 450; ++f) {
    EXPECT_EQ(r.At("power", f), 0.0) << "frame " << f;
    EXPECT_FALSE(r.fields["boost"].at(f).get<bool>()) << "frame " << f;
  }
  EXPECT_TRUE(r.objects["Player.BoostEffect"].at(150)["active"].get<bool>());
}

TEST(VehicleRide, NoDrivingTorqueWhileTheRideGateIsInactive) {
  std::string script = "0 activate RideGate 0\n10 call Player CarController Gaz\n";
  script += "200 dump field Player/CarController power\n200 dump field Player/PhysicsBody speed\n";
  script += "200 dump field Player.Wheel0/WheelContact motorTorque\n";
  Ride r = RideOn(kGround, script);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_GT(r.At("power", 200), 0.0) << "the throttle is held";
  EXPECT_EQ(r.At("motorTorque", 200), 0.0);
  EXPECT_LT(r.At("speed", 200), 0.1);
}

TEST(VehicleRide, ReversePushKeyAndTheBackwardCap) {
  // "j" with no brake zeroes the drive torque: no push.
  Ride noBrake =
      RideOn(kGround, "10 call Player CarController Gaz\n10 keydown j\n200 dump field Player/PhysicsBody speed\n");
  ASSERT_EQ(noBrake.run.exitCode, 0) << noBrake.run.err;
  EXPECT_LT(noBrake.At("speed", 200), 0.2);
  // With the brake held it is a strong reverse push; MPH mode does not cap it.
  Ride push = RideOn(kGround,
                     "10 set Player/CarUserControl Hamulecwcisniety true\n10 keydown j\n"
                     "100 dump field Player/PhysicsBody velocity\n");
  ASSERT_EQ(push.run.exitCode, 0) << push.run.err;
  EXPECT_LT(push.fields["velocity"].at(100)[2].get<double>(), -3.0) << "moving backwards";

  // Rolling back down the slope: MPH lets it roll; KPH turns a backward roll above 3 mph
  // into forward motion at 20 km/h.
  std::string watch = Every(20, 400, 2, "PhysicsBody", "velocity");
  Ride mph = RideOn(kSlope, watch);
  Ride kph = RideOn(kSlope, "0 set Player/CarController m_SpeedType KPH\n" + watch);
  ASSERT_EQ(mph.run.exitCode, 0) << mph.run.err;
  ASSERT_EQ(kph.run.exitCode, 0) << kph.run.err;
  double mphBack = 0, kphBack = 0, kphForward = 0;
  for (auto& [f, v] : mph.fields["velocity"]) mphBack = std::min(mphBack, v[2].get<double>());
  for (auto& [f, v] : kph.fields["velocity"]) {
    kphBack = std::min(kphBack, v[2].get<double>());
    kphForward = std::max(kphForward, v[2].get<double>());
  }
  EXPECT_LT(mphBack, -5.0);
  EXPECT_GT(kphBack, -3.0 / kMphPerMs - 0.6);
  EXPECT_NEAR(kphForward, 20.0 / 3.6, 0.5);
}

TEST(VehicleRide, ShortContactListEndsEachDriveStepSilently) {
  const std::string watch =
      "10 call Player CarController Gaz\n10 axis Horizontal 1\n"
      "200 dump field Player/PhysicsBody speed\n200 dump field Player/CarController m_MaximumSteerAngle\n"
      "200 dump field Player/CarController predkosckierownicy\n";
  // With the gate active the step ends at the mesh of contact 5: nothing after it runs.
  Ride gated = RideOn(kShort, watch);
  ASSERT_EQ(gated.run.exitCode, 0) << gated.run.err;
  EXPECT_TRUE(gated.run.err.empty()) << "nothing reported: " << gated.run.err;
  EXPECT_LT(gated.At("speed", 200), 0.1) << "never reaches the drive torques";
  EXPECT_EQ(gated.At("m_MaximumSteerAngle", 200), 0.0);
  // With the gate inactive the step runs up to the steer angle of contact 4, every step.
  Ride open = RideOn(kShort, "0 activate RideGate 0\n" + watch);
  ASSERT_EQ(open.run.exitCode, 0) << open.run.err;
  EXPECT_TRUE(open.run.err.empty()) << open.run.err;
  EXPECT_EQ(open.At("m_MaximumSteerAngle", 200), 26.0);
  // Tilt steering (the stored default) pulls the same smoothed value back toward the
  // level device every step, so the axis alone settles halfway.
  EXPECT_GT(open.At("predkosckierownicy", 200), 0.5);
}

}  // namespace
}  // namespace tr::test
