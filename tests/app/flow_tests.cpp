// The two flows of the game end to end, headless, through the real content.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "run_game.h"

namespace tr::test {
namespace {

TEST(Flows, PhoneMenuShopRideWinAndBackToTheMenu) {
  TempFolder data;
  auto script = data.Write("phone.scenario",
                           "0 pref int Coins 700\n"
                           "5 call MainMenu MenuGlowne MaxSpeedUpgrade\n"  // 500
                           "6 call MainMenu MenuGlowne BuyEnergy\n"        // 100, three cans
                           "7 call MainMenu MenuGlowne NastepnyPojazd\n"   // the second vehicle
                           "8 dump prefs\n"
                           "10 call MainMenu MenuGlowne LoadASceneWhenPlayIsPressed_MainMenu\n"
                           "200 dump scene\n"
                           "200 dump components CarController\n"
                           "4990 dump text CzekpointText\n"
                           "5000 press WinMenuButton\n"
                           "5010 dump scene\n"
                           "5010 dump prefs\n");
  GameRun run =
      RunGame({"--headless", "--autopilot", "--data-dir", (data / "d").string(), "--script", script.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto prefs = run.dumps("prefs");
  ASSERT_EQ(prefs.size(), 2u);
  auto shop = prefs[0]["prefs"];
  EXPECT_EQ(shop["Coins"]["value"], 100);
  EXPECT_EQ(shop["TopSpeed"]["value"], 82);
  EXPECT_EQ(shop["LiczbaBoostow"]["value"], 3);
  EXPECT_EQ(shop["NumerPojazdu"]["value"], 1);
  EXPECT_FALSE(shop.contains("Coinpoints")) << "purchases take from Coins only";

  auto scenes = run.dumps("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]["index"], 1) << "course 1 loaded";
  EXPECT_EQ(run.dumps("text").at(0)["text"], "3/3") << "the autopilot won";
  EXPECT_EQ(scenes[1]["index"], 0) << "the win panel's menu button returns to the menu";

  auto after = prefs[1]["prefs"];
  // Two checkpoint rewards of 15 and the course reward of 150 into both balances.
  EXPECT_EQ(after["Coins"]["value"], 100 + 180);
  EXPECT_EQ(after["Coinpoints"]["value"], 180);
  EXPECT_EQ(after["TopSpeed"]["value"], 82) << "the upgrade is kept";
  EXPECT_EQ(after["Traction"]["value"], 1);
  EXPECT_EQ(after["Licznikdoreklamy"]["value"], 0) << "the menu clears the ride counter";
  EXPECT_EQ(after["FreeTime"]["value"], 0);
  EXPECT_EQ(after["ExtraReset"]["value"], 0);
  EXPECT_GT(after["przejechaneflofull"]["value"].get<double>(), 0.5) << "the ride's distance";
  EXPECT_FALSE(after.contains("Level2")) << "nothing unlocked by riding";
}

TEST(Flows, CabinetCoinStartInstructionsAndTheEasyCourse) {
  TempFolder data;
  auto script = data.Write("cabinet.scenario",
                           "30 keydown \"joystick button 0\"\n31 keyup \"joystick button 0\"\n"
                           "40 dump scene\n40 dump text CreditsText\n"
                           "100 keydown \"joystick button 3\"\n101 keyup \"joystick button 3\"\n"
                           "110 dump text CreditsText\n"
                           "1950 dump scene\n"
                           "1970 dump scene\n"
                           "2400 dump prefs\n");
  GameRun run =
      RunGame({"--headless", "--flow", "cabinet", "--data-dir", (data / "d").string(), "--script", script.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto scenes = run.dumps("scene");
  ASSERT_EQ(scenes.size(), 3u);
  EXPECT_EQ(scenes[0]["index"], 1) << "a coin moves the attract screen on to the start screen";
  auto texts = run.dumps("text");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]["text"], "KREDYTY 1");
  EXPECT_EQ(texts[1]["text"], "KREDYTY 0") << "the start spends the credit";
  EXPECT_EQ(scenes[1]["index"], 1) << "the instructions run";
  EXPECT_EQ(scenes[2]["index"], 2) << "the easy course, 31 s after the start";
  // A fresh cabinet never shows the phone menu: its start screen stores the stock vehicle.
  auto prefs = run.dumps("prefs");
  ASSERT_EQ(prefs.size(), 1u);
  EXPECT_EQ(prefs[0]["prefs"]["TopSpeed"]["value"], 76);
  EXPECT_EQ(prefs[0]["prefs"]["Traction"]["value"], 1);
  EXPECT_EQ(prefs[0]["prefs"]["FirstTime"]["value"], 1);
}

struct FreshEntryCase {
  const char* name;
  const char* flow;
  const char* scene;
  const char* script;  // before the dumps
  double topSpeed;     // the vehicle's at set-up
  bool rides;          // the autopilot gets going
};

class FreshEntry : public ::testing::TestWithParam<FreshEntryCase> {};

// A course entered straight on a fresh data folder, the first thing a new user tries:
// the stock vehicle is stored on the first start of either flow, and a top speed of 0
// (stored by hand) leaves the gears and revs numbers, not 0/0.
TEST_P(FreshEntry, TheCourseCanBeRiddenAndItsNumbersAreNumbers) {
  const FreshEntryCase& c = GetParam();
  TempFolder data;
  std::string script = c.script;
  for (const char* f : {"m_Topspeed", "CurrentSpeed", "m_GearFactor", "Revs", "m_GearNum"})
    script += std::string("600 dump field Player/CarController ") + f + "\n";
  script += "600 dump prefs\n";
  auto file = data.Write("fresh.scenario", script);
  GameRun run = RunGame({"--headless", "--autopilot", "--flow", c.flow, "--scene", c.scene, "--data-dir",
                         (data / "d").string(), "--script", file.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::map<std::string, nlohmann::json> field;
  for (const auto& d : run.dumps("field")) field[d["field"].get<std::string>()] = d["value"];
  EXPECT_EQ(field["m_Topspeed"], c.topSpeed);
  for (const char* f : {"CurrentSpeed", "m_GearFactor", "Revs"})
    EXPECT_TRUE(field[f].is_number()) << f << " is " << field[f].dump();
  if (c.rides) {
    EXPECT_GT(field["CurrentSpeed"].get<double>(), 15.0) << "ten seconds of riding";
  } else {
    // No share of a top speed: first gear at the bottom of its revs, whatever the speed.
    EXPECT_EQ(field["m_GearNum"], 0);
    EXPECT_EQ(field["m_GearFactor"], 0.0);
    EXPECT_EQ(field["Revs"], 0.0);
  }
  auto prefs = run.dumps("prefs").at(0)["prefs"];
  EXPECT_EQ(prefs["FirstTime"]["value"], 1);
  EXPECT_EQ(prefs["Traction"]["value"], 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FreshEntry,
                         ::testing::Values(FreshEntryCase{"PhoneCourse1", "phone", "1", "", 76, true},
                                           FreshEntryCase{"CabinetEasyCourse", "cabinet", "2", "", 76, true},
                                           FreshEntryCase{"TopSpeedZero", "phone", "1", "0 pref int TopSpeed 0\n", 0,
                                                          false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tr::test
