// The course cameras: the intro rig and its hand-over to the ride camera (the vehicle's
// drive gate), the ride camera's follow, the camera switches and the camera selector.

#include <gtest/gtest.h>

#include <string>

#include "scene_run.h"

namespace tr::test {
namespace {

const Quaternion kTilt = Quaternion::Euler(21, 0, 0);

void ExpectNear(Vector3 a, Vector3 b, float tolerance, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

void Objects(Script& s, long frame, std::initializer_list<const char*> names) {
  for (const char* n : names) s.At(frame, std::string("dump object ") + n);
}

TEST(CourseCameras, IntroRigWaitsASecondThenFollowsAndHandsOverToTheRideCameraWhichGatesTheDrive) {
  Script s;
  s.At(10, "call Player CarController Gaz");
  for (long f : {1L, 45L, 51L, 52L, 53L, 149L, 151L})
    Objects(s, f, {"RideCamera", "IntroCamera", "IntroTitle", "IntroRig", "Player"});
  s.At(150, "activate Switch2 0");
  Objects(s, 199, {"PlayerAnchor", "Player"});
  Objects(s, 200, {"RideCamera"});
  s.At(149, "dump field Player/PhysicsBody speed").At(260, "dump field Player/PhysicsBody speed");
  SceneRun r = RunScene(kCameras, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  // Creation switched the ride camera off and showed the intro title.
  EXPECT_FALSE(r.Active("RideCamera", 1));
  EXPECT_TRUE(r.Active("IntroCamera", 1));
  EXPECT_TRUE(r.Active("IntroTitle", 1));
  // The intro second: the title stays and the rig stands still.
  EXPECT_TRUE(r.Active("IntroTitle", 45));
  ExpectNear(r.Position("IntroRig", 51), Vector3(30, 15, -30), 1e-5f, "still for the intro second");
  // After it the title goes and the rig closes 1.5 * 0.02 of its gap to the rider each step.
  EXPECT_FALSE(r.Active("IntroTitle", 52));
  for (long f : {52L, 53L}) {
    Vector3 before = r.Position("IntroRig", f - 1), rider = r.Position("Player", f - 1);
    ExpectNear(r.Position("IntroRig", f), before + (rider - before) * 0.03f, 1e-3f, "rig step " + std::to_string(f));
  }
  EXPECT_NE(r.Position("IntroRig", 53), Vector3(30, 15, -30));
  // Throttle held since frame 10, but no torque until the ride camera is on.
  EXPECT_LT(r.Number("Player/PhysicsBody", "speed", 149), 0.05);
  EXPECT_FALSE(r.Active("RideCamera", 149));
  // One watched switch off: the ride camera takes over in the next physics step.
  EXPECT_TRUE(r.Active("RideCamera", 151));
  EXPECT_FALSE(r.Active("IntroCamera", 151));
  EXPECT_GT(r.Number("Player/PhysicsBody", "speed", 260), 2.0) << "the drive gate opened with the hand-over";
  // From then on the ride camera sits on the anchor with the rider's tilted orientation.
  ExpectNear(r.Position("RideCamera", 200), r.Position("PlayerAnchor", 199), 1e-4f, "on the anchor");
  EXPECT_LT(AngleBetween(r.Rotation("RideCamera", 200), r.Rotation("Player", 199) * kTilt), 0.1);
}

TEST(CourseCameras, BothSwitchesOffFromTheStartHandOverInTheFirstStepDuringTheIntroSecond) {
  Script s;
  s.At(0, "activate Switch1 0").At(0, "activate Switch2 0");
  Objects(s, 1, {"RideCamera", "IntroCamera", "IntroTitle"});
  SceneRun r = RunScene(kCameras, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_TRUE(r.Active("RideCamera", 1));
  EXPECT_FALSE(r.Active("IntroCamera", 1));
  EXPECT_TRUE(r.Active("IntroTitle", 1)) << "the intro second has only begun";
}

TEST(CourseCameras, RideCameraTakesEachStepTheAnchorAndTheTiltedRiderRotationWhileTheRiderTumbles) {
  // The follow runs in the physics step, before the world moves the rider: after a step
  // the camera holds what anchor and rider had at the start of it (the previous dump).
  constexpr long kLast = 70;
  Script s;
  for (long f = 1; f <= kLast; ++f) Objects(s, f, {"Player", "PlayerAnchor", "RideCamera", "StillCamera"});
  SceneRun r = RunScene(kTumble, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  ASSERT_GT(AngleBetween(r.Rotation("Player", 1), r.Rotation("Player", kLast)), 60.0) << "the rider must tumble";
  for (long f = 1; f < kLast; ++f) {
    const Quaternion expected = r.Rotation("Player", f) * kTilt;
    ExpectNear(r.Position("RideCamera", f + 1), r.Position("PlayerAnchor", f), 1e-4f, "frame " + std::to_string(f));
    EXPECT_LT(AngleBetween(r.Rotation("RideCamera", f + 1), expected), 0.1) << "frame " << f;
    // With sooth 0 the camera keeps its place but still turns with the rider.
    ExpectNear(r.Position("StillCamera", f + 1), Vector3(5, 5, -10), 1e-6f, "sooth 0, frame " + std::to_string(f));
    EXPECT_LT(AngleBetween(r.Rotation("StillCamera", f + 1), expected), 0.1) << "frame " << f;
  }
}

TEST(CourseCameras, AnyBodyEnteringACameraSwitchOrTheTravellingTriggerSwitchesItsObjectOff) {
  Script s;
  for (long f : {1L, 60L, 200L}) Objects(s, f, {"Flag1", "Flag2", "Flag3"});
  Objects(s, 2, {"Travelling", "Rig"});
  SceneRun r = RunScene(kSwitches, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  ExpectNear(r.Position("Travelling", 2), r.Position("Rig", 2) + Vector3(0, 1, 0), 1e-6f, "travels with the rig");
  for (const char* flag : {"Flag1", "Flag2", "Flag3"}) {
    EXPECT_TRUE(r.Active(flag, 1)) << flag;
    EXPECT_FALSE(r.Active(flag, 60)) << flag << ": a falling crate is enough";
    EXPECT_FALSE(r.Active(flag, 200)) << flag << ": the second crate changes nothing";
  }
}

TEST(CameraSelector, APressLeavesOnlyItsCameraEnabledAndTheButtonsKeepA200PixelSpacing) {
  const char* cams[] = {"CamA", "CamB", "CamC"};
  struct Press {
    long frame;
    const char* label;
    bool a, b, c;  // enabled afterwards
  } presses[] = {{5, "Camera02", false, true, false},
                 {8, "Camera02", false, true, false},
                 {11, "Camera03", false, false, true},
                 {14, "Camera01", true, false, false}};
  Script s;
  for (const char* c : cams) s.At(2, std::string("dump field ") + c + "/Camera enabled");
  for (const Press& p : presses) {
    s.At(p.frame, std::string("set HeadlessGui/HeadlessGui click ") + p.label);
    for (const char* c : cams) s.At(p.frame + 1, std::string("dump field ") + c + "/Camera enabled");
  }
  s.At(6, "dump field HeadlessGui/HeadlessGui lastPass");
  s.At(20, "call Selector SwitchView DisableCam");
  for (const char* c : cams) s.At(21, std::string("dump field ") + c + "/Camera enabled");
  SceneRun r = RunScene(kSelector, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  auto enabled = [&](const char* cam, long frame) { return r.Field(std::string(cam) + "/Camera", "enabled", frame); };
  // Before any press the cameras keep the scene's states.
  EXPECT_EQ(enabled("CamA", 2), true);
  EXPECT_EQ(enabled("CamB", 2), true);
  EXPECT_EQ(enabled("CamC", 2), false);
  for (const Press& p : presses) {
    EXPECT_EQ(enabled("CamA", p.frame + 1), p.a) << p.label << " at " << p.frame;
    EXPECT_EQ(enabled("CamB", p.frame + 1), p.b) << p.label << " at " << p.frame;
    EXPECT_EQ(enabled("CamC", p.frame + 1), p.c) << p.label << " at " << p.frame;
  }
  for (const char* c : cams) EXPECT_EQ(enabled(c, 21), false) << c << " after DisableCam";

  // pos (0.1, 0.05) and size (0.25, 0.1) of 1280x720: 320 px wide buttons 200 px apart overlap.
  const nlohmann::json pass = r.Field("HeadlessGui/HeadlessGui", "lastPass", 6);
  ASSERT_EQ(pass.size(), 3u) << pass.dump();
  const char* labels[] = {"Camera01", "Camera02", "Camera03"};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(pass[k]["kind"], "button");
    EXPECT_EQ(pass[k]["text"], labels[k]);
    EXPECT_EQ(pass[k]["rect"], nlohmann::json({128.0 + 200.0 * k, 36.0, 320.0, 72.0})) << labels[k];
    EXPECT_EQ(pass[k]["pressed"], k == 1);
  }
}

}  // namespace
}  // namespace tr::test
