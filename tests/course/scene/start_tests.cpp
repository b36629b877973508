// The start sequence: the vehicle variant from the stored choice, and the start prompt
// that waits for the ride camera and goes for good once the vehicle first exceeds 5.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "scene_run.h"

namespace tr::test {
namespace {

TEST(Starter, TheStoredChoiceActivatesOneVariantAndOnlyThatOneStartsUp) {
  struct Case {
    std::optional<int> stored;
    bool first, second;
    const char* found;  // the vehicle the starter looked up
    int rides;          // rides counted by the vehicles that started up
  } cases[] = {
      {std::nullopt, true, false, "@Pojazd1", 1},
      {0, true, false, "@Pojazd1", 1},
      {1, false, true, "@Pojazd2", 1},
      {2, false, true, "@Pojazd2", 1},
      {-1, true, true, "@Pojazd1", 2},  // neither rule applies: both keep the scene's state
  };
  for (const Case& c : cases) {
    const std::string label = c.stored ? std::to_string(*c.stored) : "absent";
    Script s;
    if (c.stored) s.At(0, "pref int NumerPojazdu " + std::to_string(*c.stored));
    s.At(1, "dump object Pojazd1").At(1, "dump object Pojazd2").At(1, "dump prefs");
    s.At(1, "dump field Starter/Starter Pojazd").At(1, "dump field Starter/Starter m_Rigidbody");
    s.At(1, "dump object StartPrompt").At(1, "dump object StartPrompt2").At(1, "dump object Gogo");
    SceneRun r = RunScene(kStart, s);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
    EXPECT_EQ(r.Active("Pojazd1", 1), c.first) << label;
    EXPECT_EQ(r.Active("Pojazd2", 1), c.second) << label;
    EXPECT_EQ(r.Field("Starter/Starter", "Pojazd", 1), c.found) << label;
    EXPECT_EQ(r.Field("Starter/Starter", "m_Rigidbody", 1), std::string(c.found) + "/PhysicsBody") << label;
    EXPECT_EQ(r.Pref("Licznikdoreklamy", 1), c.rides) << label << ": the variant left out never started up";
    // The prompts and the sign start hidden, and the camera is not on yet.
    for (const char* o : {"StartPrompt", "StartPrompt2", "Gogo"}) EXPECT_FALSE(r.Active(o, 1)) << label << " " << o;
  }
}

TEST(Starter, ThePromptWaitsForTheCameraGoesForGoodAbove5AndTheSecondPromptFollowsGogoOnlyWhileFast) {
  Script s;
  s.At(20, "activate RideCamera 1").At(22, "call Pojazd1 CarController Gaz");
  s.At(150, "activate Gogo 1").At(200, "activate Gogo 0").At(250, "activate Gogo 1");
  s.At(320, "call Pojazd1 CarController Koniecaz").At(320, "set Pojazd1/CarUserControl Hamulecwcisniety true");
  s.At(485, "set Pojazd1/CarUserControl Hamulecwcisniety false");
  s.At(550, "activate Gogo 0");
  s.Every(1, 601, "dump object StartPrompt").Every(1, 601, "dump object StartPrompt2");
  s.Every(1, 601, "dump field Pojazd1/PhysicsBody speed").Every(1, 601, "dump field Starter/Starter wlacznik");
  SceneRun r = RunScene(kStart, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  auto speed = [&](long f) { return r.Number("Pojazd1/PhysicsBody", "speed", f); };

  // Waiting for the camera, then prompting until the first frame above 5.
  for (long f = 1; f <= 20; ++f) EXPECT_FALSE(r.Active("StartPrompt", f)) << f;
  long off = -1;
  for (long f = 21; f <= 600 && off < 0; ++f) {
    if (!r.Active("StartPrompt", f)) off = f;
  }
  ASSERT_GT(off, 21) << "the prompt never showed or never went";
  EXPECT_GT(speed(off), 5.0);
  EXPECT_LE(speed(off - 1), 5.0);
  EXPECT_EQ(r.Number("Starter/Starter", "wlacznik", off), 2);
  EXPECT_EQ(r.Number("Starter/Starter", "wlacznik", off - 1), 0);
  // Hidden for good, through braking to a standstill and rolling on slowly.
  for (long f = off; f <= 600; ++f) EXPECT_FALSE(r.Active("StartPrompt", f)) << f;
  ASSERT_LE(speed(500), 5.0);

  // The second prompt mirrors gogo while the vehicle is above 5 and keeps its state below.
  struct Expect {
    long frame;
    bool shown;
  } expected[] = {{140, false}, {151, true}, {201, false}, {251, true}, {551, true}, {600, true}};
  for (const Expect& e : expected) EXPECT_EQ(r.Active("StartPrompt2", e.frame), e.shown) << e.frame;
  for (long f : {150L, 200L, 250L}) ASSERT_GT(speed(f), 5.0) << f;
  for (long f = 545; f <= 600; ++f) ASSERT_LE(speed(f), 5.0) << f;
}

TEST(Starter, AVehiclePastFiveBeforeTheCameraIsOnNeverSeesThePrompt) {
  // Here the drive gate is not the ride camera, so the rider can ride off before it is on.
  Script s;
  s.At(5, "call Pojazd1 CarController Gaz").At(150, "activate RideCamera 1");
  s.Every(1, 201, "dump object StartPrompt").Every(1, 201, "dump field Pojazd1/PhysicsBody speed");
  SceneRun r = RunScene(kStartUngated, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  ASSERT_GT(r.Number("Pojazd1/PhysicsBody", "speed", 149), 5.0);
  for (long f = 1; f <= 200; ++f) EXPECT_FALSE(r.Active("StartPrompt", f)) << f;
}

}  // namespace
}  // namespace tr::test
