// The statistics panel, the music switch and the frame-time overlay, run headless on
// their fixture screens; plus the overlay's text and size rules.

#include <gtest/gtest.h>

#include <string>

#include "cabinet_run.h"
#include "menus/fps_display.h"

namespace tr::test {
namespace {

// These numbers pick the fixture screen that RunCabinet starts, and the object paths in each
// script must exist on the screen chosen.
constexpr int kStats = 7;
constexpr int kMusic = 8;
constexpr int kOverlay = 9;

// Each frame's dump is compared with preferences written one frame earlier. The frame 3 dump comes
// after the two writes in the script and still reads 0.0, which pins the delay at one frame.
TEST(YourStats, ShowsTheStoredTotalsFromTheNextFrameOn) {
  Script s;
  s.At(2, "dump text CaloriesLine").At(2, "dump text DistanceLine");
  s.At(3, "pref float kalorie 7.5").At(3, "pref float przejechaneflofull 12.34");
  s.At(3, "dump text CaloriesLine");
  s.At(4, "dump text CaloriesLine").At(4, "dump text DistanceLine");
  s.At(4, "dump field Stats/YourStats kalories").At(4, "dump field Stats/YourStats przejechanes");
  // Both values need rounding to one decimal: 0.05 must become 0.1, and 1234.56 must become 1234.6
  // with nothing between the thousands and hundreds.
  s.At(5, "pref float kalorie 0.05").At(5, "pref float przejechaneflofull 1234.56");
  s.At(6, "dump text CaloriesLine").At(6, "dump text DistanceLine");
  CabinetRun r = RunCabinet(kStats, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_EQ(r.Text(2, "CaloriesLine"), "0.0 CALORIES BURNED");
  EXPECT_EQ(r.Text(2, "DistanceLine"), "0.0KM DISTANCE TRAVELLED");
  EXPECT_EQ(r.Text(3, "CaloriesLine"), "0.0 CALORIES BURNED") << "shown from the next frame";
  EXPECT_EQ(r.Text(4, "CaloriesLine"), "7.5 CALORIES BURNED");
  EXPECT_EQ(r.Text(4, "DistanceLine"), "12.3KM DISTANCE TRAVELLED");
  // The fields hold the number already rounded and turned into text, without the unit: 12.34 is
  // kept as "12.3".
  EXPECT_EQ(r.Field(4, "Stats/YourStats", "kalories"), "7.5");
  EXPECT_EQ(r.Field(4, "Stats/YourStats", "przejechanes"), "12.3");
  EXPECT_EQ(r.Text(6, "CaloriesLine"), "0.1 CALORIES BURNED") << "halves away from zero";
  EXPECT_EQ(r.Text(6, "DistanceLine"), "1234.6KM DISTANCE TRAVELLED") << "no group separator";
}

// The stored value is text because it is pasted into a script command. `enabled` is what the
// player must show afterwards, so a stored "1" pairs with false.
struct MusicCase {
  const char* stored;  // null: never written
  bool enabled;
};

class MusicSwitch : public ::testing::TestWithParam<MusicCase> {};

TEST_P(MusicSwitch, FollowsTheStoredSettingOnceAtSceneStart) {
  const MusicCase& c = GetParam();
  Script s;
  // Written at frame 0 so that it is in place for the component's one reading of it.
  if (c.stored) s.At(0, std::string("pref int Muzyka ") + c.stored);
  s.At(3, "dump field Music/MuzykaKontroler Muzyka").At(3, "dump field Music/MuzykaKontroler m_MyAudioSource");
  // A later change does not reach this player.
  s.At(4, std::string("pref int Muzyka ") + (c.enabled ? "1" : "0"));
  // The frame 4 write is always the opposite setting: "1" when the player is on, "0" when it is
  // off. A second reading would therefore show up here as a changed player.
  s.At(6, "dump field Music/MuzykaKontroler m_MyAudioSource");
  CabinetRun r = RunCabinet(kMusic, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  // A setting that was never written reads as 0, the same as a stored "0".
  EXPECT_EQ(r.Field(3, "Music/MuzykaKontroler", "Muzyka").get<int>(), c.stored ? std::stoi(c.stored) : 0);
  nlohmann::json player = r.Field(3, "Music/MuzykaKontroler", "m_MyAudioSource");
  EXPECT_EQ(player.value("object", ""), "Music");
  // The fallback is the opposite of the expected value, so a dump without an "enabled" entry fails
  // instead of passing by default.
  EXPECT_EQ(player.value("enabled", !c.enabled), c.enabled);
  EXPECT_EQ(r.Field(6, "Music/MuzykaKontroler", "m_MyAudioSource").value("enabled", !c.enabled), c.enabled);
}

// 2 is neither on nor off: the player stays as the scene made it (switched on).
INSTANTIATE_TEST_SUITE_P(Settings, MusicSwitch,
                         ::testing::Values(MusicCase{nullptr, true}, MusicCase{"0", true}, MusicCase{"1", false},
                                           MusicCase{"2", true}));

// The argument is in seconds: 0.00125 is 1.25 ms, shown as 1.3, and 1 / 0.00125 gives 800 fps. The
// heights are two percent of the screen height with the fraction dropped, so 1080 gives 21.6 and
// then 21.
TEST(FPSDisplay, LabelTextAndHeight) {
  EXPECT_EQ(FPSDisplay::LabelText(1.0f / 60.0f), "16.7 ms (60 fps)");
  EXPECT_EQ(FPSDisplay::LabelText(0.02f), "20.0 ms (50 fps)");
  EXPECT_EQ(FPSDisplay::LabelText(0.00125f), "1.3 ms (800 fps)") << "halves away from zero";
  EXPECT_EQ(FPSDisplay::LabelText(0.0f), "0.0 ms (Infinity fps)") << "a frozen clock";
  EXPECT_EQ(FPSDisplay::LabelHeight(1080), 21);
  EXPECT_EQ(FPSDisplay::LabelHeight(720), 14);
  EXPECT_EQ(FPSDisplay::LabelHeight(149), 2);
}

// The shown time is smoothed from zero, moving a tenth of the way to the real frame time on each
// frame. The first frame shows 16.67 * 0.1 = 1.67 ms, which is 600 fps. By frame 400 the remaining
// gap is far too small to show.
TEST(FPSDisplay, StartsAtATenthOfTheFrameAndSettlesAtTheFrameRate) {
  Script s;
  for (long f : {1, 400}) s.At(f, "dump field HeadlessGui/HeadlessGui lastPass");
  s.At(400, "dump field Overlay/FPSDisplay labelStyle");
  CabinetRun r = RunCabinet(kOverlay, s, "0.0166666667");
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  // The size check does not stop the test, so an empty pass returns a null value rather than
  // indexing an item that is not there.
  auto label = [&](long f) {
    nlohmann::json pass = r.Field(f, "HeadlessGui/HeadlessGui", "lastPass");
    EXPECT_EQ(pass.size(), 1u) << pass.dump();
    return pass.empty() ? nlohmann::json() : pass[0];
  };
  nlohmann::json first = label(1);
  EXPECT_EQ(first.value("kind", ""), "label");
  EXPECT_EQ(first.value("text", ""), "1.7 ms (600 fps)");
  nlohmann::json settled = label(400);
  EXPECT_EQ(settled.value("text", ""), "16.7 ms (60 fps)");
  // The label spans the full width, and its height of 14 is what LabelHeight gives for 720. The
  // font size below has to be the same number.
  EXPECT_EQ(settled["rect"], nlohmann::json({0.0, 0.0, 1280.0, 14.0}));

  nlohmann::json style = r.Field(400, "Overlay/FPSDisplay", "labelStyle");
  EXPECT_EQ(style.value("alignment", ""), "UpperLeft");
  EXPECT_EQ(style.value("fontSize", 0), 14);
  EXPECT_EQ(style["textColor"], nlohmann::json({0.0, 0.0, 0.5, 1.0}));
}

}  // namespace
}  // namespace tr::test
