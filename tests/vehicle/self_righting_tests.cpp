// Righting in place and the three respawns, on the vehicle fixture through the game binary.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "run_game.h"

namespace tr::test {
namespace {

constexpr int kGround = 0, kUpsideDown = 5;

struct Watched {
  GameRun run;
  std::map<long, nlohmann::json> player, notice, button;
  std::map<long, nlohmann::json> field;  // the one watched CarSelfRighting field
};

// Watches Player, the notice, the reset button and one field every frame in [0, frames).
Watched Watch(int scene, const std::string& commands, long frames, const std::string& field = "iloscresetu") {
  TempFolder folder;
  std::ostringstream s;
  s << "0 pref int TopSpeed 76\n" << commands;
  for (long f = 0; f < frames; ++f) {
    s << f << " dump object Player\n" << f << " dump object ResetNotice\n" << f << " dump object ResetButton\n";
    s << f << " dump field Player/CarSelfRighting " << field << "\n";
  }
  auto file = folder.Write("s.scenario", s.str());
  Watched r;
  r.run = RunGame({"--headless", "--flow", FixturePath("vehicle/list.json").string(), "--scene", std::to_string(scene),
                   "--data-dir", (folder / "data").string(), "--frame-dt", "0.02", "--script", file.string()});
  for (const auto& d : r.run.dumps()) {
    long f = d["frame"].get<long>();
    if (d["dump"] == "field")
      r.field[f] = d["value"];
    else if (d["name"] == "Player")
      r.player[f] = d;
    else if (d["name"] == "ResetNotice")
      r.notice[f] = d;
    else if (d["name"] == "ResetButton")
      r.button[f] = d;
  }
  return r;
}

long FirstNoticeFrame(const Watched& r, long from = 0) {
  for (auto& [f, d] : r.notice) {
    if (f >= from && d["active"].get<bool>()) return f;
  }
  return -1;
}

double Distance(const nlohmann::json& a, std::initializer_list<double> b) {
  double sum = 0;
  std::size_t i = 0;
  for (double v : b) sum += std::pow(a["position"][i++].get<double>() - v, 2);
  return std::sqrt(sum);
}

TEST(SelfRighting, UpsideDownAndStillIsRightedOneMetreHigherThreeSecondsAfterTheLastGoodFrame) {
  Watched r = Watch(kUpsideDown, "", 260, "m_LastOkTime");
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  long rightedAt = -1;
  for (long f = 1; f < 260 && rightedAt < 0; ++f) {
    double dy = r.player[f]["position"][1].get<double>() - r.player[f - 1]["position"][1].get<double>();
    if (dy > 0.8) rightedAt = f;
  }
  ASSERT_GT(rightedAt, 0) << "never righted";
  double lastOk = r.field[rightedAt - 1].get<double>();
  // The frame whose handler righted it is the one before the dump that shows it.
  EXPECT_NEAR((rightedAt - 1) * 0.02, lastOk + 3.0, 0.03);
  double dy = r.player[rightedAt]["position"][1].get<double>() - r.player[rightedAt - 1]["position"][1].get<double>();
  EXPECT_NEAR(dy, 1.0, 0.05);
  // Roll removed: upright again, heading kept.
  const auto& rot = r.player[rightedAt]["rotation"];
  EXPECT_NEAR(std::fmod(rot[2].get<double>() + 180.0, 360.0) - 180.0, 0.0, 1.0);
}

TEST(SelfRighting, SlowWithTheHurryArrowRespawnsAfter121FramesAndFourSeconds) {
  Watched r = Watch(kGround, "10 activate HurryArrow 1\n", 360);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  long shown = FirstNoticeFrame(r);
  // Counting starts in frame 10; the 121st counted frame (130) starts the respawn, its
  // immediate pass shows the notice, and the dump of the next frame sees it.
  EXPECT_EQ(shown, 10 + 121);
  EXPECT_GT(Distance(r.player.at(shown + 198), {0, 1, 50}), 45.0);
  EXPECT_LT(Distance(r.player.at(shown + 201), {0, 1, 50}), 0.2) << "moved to the respawn point after 4 s";
  EXPECT_FALSE(r.notice.at(shown + 202)["active"].get<bool>());
}

TEST(SelfRighting, SlowFor251FramesRespawnsWithoutTheArrow) {
  Watched r = Watch(kGround, "", 480);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  long shown = FirstNoticeFrame(r);
  EXPECT_EQ(shown, 251);
  EXPECT_LT(Distance(r.player.at(shown + 201), {0, 1, 50}), 0.2);
}

TEST(SelfRighting, JoystickButton3RespawnsOnlyWhileTheRideGateIsActive) {
  Watched closed =
      Watch(kGround, "0 activate RideGate 0\n20 keydown \"joystick button 3\"\n21 keyup \"joystick button 3\"\n", 60);
  ASSERT_EQ(closed.run.exitCode, 0) << closed.run.err;
  EXPECT_EQ(FirstNoticeFrame(closed), -1);
  Watched open = Watch(kGround, "20 keydown \"joystick button 3\"\n21 keyup \"joystick button 3\"\n", 60);
  ASSERT_EQ(open.run.exitCode, 0) << open.run.err;
  // Pressed in frame 20: the notice is up at the end of that frame.
  EXPECT_EQ(FirstNoticeFrame(open), 21);
}

TEST(SelfRighting, TwoResetPacksGiveSixButtonResetsThenTheButtonGoes) {
  std::ostringstream s;
  s << "0 pref int ExtraReset 2\n";
  // Six accepted presses, one every 230 frames (a respawn takes 200), and one press while
  // the first respawn is pending, which spends nothing.
  for (long i = 0; i < 6; ++i) s << 20 + 230 * i << " press ResetButton\n" << 22 + 230 * i << " release ResetButton\n";
  s << "100 press ResetButton\n102 release ResetButton\n";
  Watched r = Watch(kGround, s.str(), 1400);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_EQ(r.field.at(19).get<int>(), 6);
  EXPECT_EQ(r.field.at(21).get<int>(), 5);
  EXPECT_EQ(r.field.at(150).get<int>(), 5) << "a press during the pending respawn spends nothing";
  EXPECT_EQ(r.field.at(21 + 230 * 5).get<int>(), 0);
  EXPECT_TRUE(r.button.at(20 + 230 * 5)["active"].get<bool>());
  EXPECT_FALSE(r.button.at(23 + 230 * 5)["active"].get<bool>()) << "hidden once no resets are left";
  // Each accepted press showed the notice and moved the vehicle.
  long respawns = 0;
  for (long f = 1; f < 1400; ++f) {
    if (r.notice[f]["active"].get<bool>() && !r.notice[f - 1]["active"].get<bool>()) ++respawns;
  }
  EXPECT_EQ(respawns, 6);
}

}  // namespace
}  // namespace tr::test
