// Credits through the whole cabinet flow: coins at any screen and during rides, starts,
// the price of a game and free play, run headless on the real cabinet scenes.

#include <gtest/gtest.h>

#include <string>

#include "cabinet_flow_run.h"

namespace tr::test {
namespace {

constexpr int kStart = 1;
constexpr long kStartFrame = 10;
constexpr long kRide = kStartFrame + kInstructionFrames + 1;  // the first frame of the course

TEST(CabinetCredits, CoinsInsertedDuringARideAreCreditsAtTheNextStartScreen) {
  Script s;
  s.Coin(2).StartButton(kStartFrame);
  s.At(kRide + 5, "dump scene");
  s.Coin(kRide + 50).Coin(kRide + 120);
  s.At(kRide + 200, "dump prefs");
  // Back to the attract screen (a ride's end loads it): the credits move it on at once.
  s.At(kRide + 210, "load 0");
  for (long f : {kRide + 211, kRide + 212}) s.At(f, "dump scene");
  s.At(kRide + 215, "dump text CreditsText").At(kRide + 215, "dump object PressPrompt");
  CabinetFolder folder;
  CabinetRun r = folder.Run(s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_EQ(r.SceneIndex(kRide + 5), 2) << "the easy course";
  EXPECT_EQ(r.Pref(kRide + 200, "licznik"), 2.0) << "the course's own count goes on as it did";
  EXPECT_EQ(r.SceneIndex(kRide + 211), 0);
  EXPECT_EQ(r.SceneIndex(kRide + 212), kStart) << "the attract screen found the credits";
  EXPECT_EQ(r.Text(kRide + 215, "CreditsText"), "KREDYTY 2");
  EXPECT_TRUE(r.Active(kRide + 215, "PressPrompt"));
}

// Paid credits are not lost when the cabinet is switched off between two riders: the
// bookkeeping keeps them and the next start hands them to the screens.
TEST(CabinetCredits, CreditsLeftWhenTheCabinetStopsAreThereWhenItStartsAgain) {
  CabinetFolder folder;
  Script evening;
  evening.Coin(2).Coin(4).Coin(6).StartButton(10);
  evening.At(14, "dump text CreditsText");
  CabinetRun first = folder.Run(evening);
  ASSERT_EQ(first.run.exitCode, 0) << first.run.err;
  EXPECT_EQ(first.Text(14, "CreditsText"), "KREDYTY 2");

  Script morning;
  morning.At(1, "dump scene");
  morning.At(4, "dump text CreditsText").At(4, "dump object PressPrompt");
  CabinetRun second = folder.Run(morning);
  ASSERT_EQ(second.run.exitCode, 0) << second.run.err;
  EXPECT_EQ(second.SceneIndex(1), kStart) << "the attract screen found the credits";
  EXPECT_EQ(second.Text(4, "CreditsText"), "KREDYTY 2");
  EXPECT_TRUE(second.Active(4, "PressPrompt"));
}

}  // namespace
}  // namespace tr::test
