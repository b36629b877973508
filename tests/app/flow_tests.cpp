// The two flows of the game end to end, headless, through the real content.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tr::test
