// The main menu of the phone flow in headless runs of the game: set-up, the per-frame
// update, course choice, Play with the background load, the shop panel and settings.

#include <gtest/gtest.h>

#include <cmath>

#include "menu_run.h"
#include "menus/game_services_ids.h"

namespace tr::test {
namespace {

// Object and component joined by a slash, the form a field dump takes. Call lines name the two
// apart, so the tests that press buttons build a string of their own.
constexpr const char* kMenu = "MainMenu/MenuGlowne";

// The whole store is compared at once, so a key that set-up writes beyond these six fails the test
// just as a missing one does. That is also how keys such as Coins are shown to stay unwritten on a
// new install.
TEST(MainMenu, AFreshInstallStoresTheStockVehicleAndClearsTheRideItemsOnly) {
  TempFolder folder;
  MenuRun r = RunMenu(folder / "data", "2 dump prefs\n");
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_EQ(r.Prefs(2), (nlohmann::json{{"TopSpeed", 76},
                                        {"Traction", 1},
                                        {"FirstTime", 1},
                                        {"Licznikdoreklamy", 0},
                                        {"ExtraReset", 0},
                                        {"FreeTime", 0}}));
}

// The data folder is new, so a FreeTime of 0 can only come from set-up itself. A key that was
// never written would read as null, which is not equal to 0, so the check tells a step that ran
// from one that did not.
TEST(MainMenu, WithoutTheCanCountLabelSetUpStopsBeforeTheAdvertsAndTheCoinsButtonStaysHidden) {
  TempFolder folder;
  MenuRun r =
      RunMenu(folder / "data", "2 dump prefs\n2 dump object GetCoins\n", FixturePath("main_menu/no_boost_text.json"));
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_EQ(r.Prefs(2)["FreeTime"], 0) << "the steps before the label ran";
  EXPECT_FALSE(r.Active("GetCoins", 2));
}

// Both runs use the same data folder, so the second one opens on what the first one stored. The
// values are written at frame 2, after the first run's set-up has done its clearing; written
// before it, the ride items would be wiped in the first run and the second would prove nothing.
TEST(MainMenu, ASecondOpeningKeepsUpgradesAndHidesTheirOffersButClearsTheRideItems) {
  TempFolder folder;
  // What a shop visit and a few rides leave behind.
  MenuRun first = RunMenu(folder / "data",
                          "2 pref int TopSpeed 80\n2 pref int Traction 3\n2 pref int ExtraReset 2\n"
                          "2 pref int FreeTime 30\n2 pref int Licznikdoreklamy 3\n");
  ASSERT_EQ(first.run.exitCode, 0) << first.run.err;
  MenuRun again = RunMenu(folder / "data",
                          "2 dump prefs\n2 dump object TopSpeedUp\n2 dump object TractionUp\n"
                          "2 dump field " +
                              std::string(kMenu) + " TopSpeed\n");
  ASSERT_EQ(again.run.exitCode, 0) << again.run.err;
  nlohmann::json prefs = again.Prefs(2);
  EXPECT_EQ(prefs["TopSpeed"], 80) << "80 is not rewritten to 76";
  EXPECT_EQ(prefs["Traction"], 3);
  EXPECT_EQ(prefs["ExtraReset"], 0);
  EXPECT_EQ(prefs["FreeTime"], 0);
  EXPECT_EQ(prefs["Licznikdoreklamy"], 0);
  EXPECT_FALSE(again.Active("TopSpeedUp", 2)) << "80 already counts as upgraded";
  EXPECT_FALSE(again.Active("TractionUp", 2));
  EXPECT_EQ(again.Field("TopSpeed", 2), 80);
}

// The number and the visible panel are checked separately, because the number changes with the
// press while the panel is switched by a later update of the menu.
TEST(MainMenu, CourseChoiceStopsAtBothEndsWithoutWrappingAround) {
  TempFolder folder;
  const std::string menu = std::string(" call MainMenu MenuGlowne ");
  std::string script = "2" + menu + "PoprzedniEtap\n";
  // The presses at frames 4, 6, 8, 10 and 12 lead to courses 2, 3, 4, 5 and 5 again. The free
  // frame between two presses lets each choice and its panel be read before the next one.
  for (int f = 4; f <= 12; f += 2) script += std::to_string(f) + menu + "NastepnyEtap\n";  // 5 presses
  script += "14" + menu + "PoprzedniEtap\n";
  // Two presses in one frame from course 4 end on 5, not 6: the panel waits a frame.
  script += "17" + menu + "NastepnyEtap\n17" + menu + "NastepnyEtap\n";
  // Every frame from 3 to 19 is dumped although the table reads only some of them, so a row can be
  // added there without touching the script.
  for (int f = 3; f <= 19; ++f) {
    script += std::to_string(f) + " dump field " + kMenu + " numerpoziomu\n";
    for (int k = 1; k <= 5; ++k) script += std::to_string(f) + " dump object Level" + std::to_string(k) + "\n";
  }
  MenuRun r = RunMenu(folder / "data", script);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  // Reduces the five panel states to one number: 0 when none shows, k when only Level k does. Once
  // it is -1 it stays there, since -1 also counts as true in the test for a further active panel.
  auto shown = [&](long frame) {
    int panel = 0;
    for (int k = 1; k <= 5; ++k) {
      if (r.Active("Level" + std::to_string(k), frame)) panel = panel ? -1 : k;
    }
    return panel;  // -1: more than one panel showing
  };
  // Frame 18 is the row where the two columns part: the number is already 5 after the double press
  // at 17, while the panel is still that of course 4. One frame later they agree again.
  const struct {
    long frame;
    int selected;
    int panel;
  } expected[] = {{3, 1, 1},  {5, 2, 2},  {7, 3, 3},  {9, 4, 4},  {11, 5, 5},
                  {13, 5, 5}, {15, 4, 4}, {16, 4, 4}, {18, 5, 4}, {19, 5, 5}};
  for (const auto& e : expected) {
    EXPECT_EQ(r.Field("numerpoziomu", e.frame), e.selected) << "frame " << e.frame;
    EXPECT_EQ(shown(e.frame), e.panel) << "frame " << e.frame;
  }
}

// Calling NastepnyPojazd twice in frame 3 tells a select from a step: stepping through two
// vehicles would come back to 0, selecting leaves 1. The dumps of frame 3 still show the first
// vehicle, so each result is read one frame after its call.
TEST(MainMenu, TheVehicleButtonsSelectAndStoreOneOfTwoVehicles) {
  TempFolder folder;
  const std::string call = " call MainMenu MenuGlowne ";
  std::string script = "3" + call + "NastepnyPojazd\n3" + call + "NastepnyPojazd\n6" + call + "PoprzedniPojazd\n";
  for (long f : {3, 4, 6, 7}) {
    const std::string at = std::to_string(f);
    script += at + " dump prefs\n" + at + " dump object Pojazd1\n" + at + " dump object Pojazd2\n";
  }
  MenuRun r = RunMenu(folder / "data", script);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_TRUE(r.Active("Pojazd1", 3));
  EXPECT_FALSE(r.Active("Pojazd2", 3));
  EXPECT_EQ(r.Prefs(4)["NumerPojazdu"], 1) << "a select, not a step";
  EXPECT_FALSE(r.Active("Pojazd1", 4));
  EXPECT_TRUE(r.Active("Pojazd2", 4));
  EXPECT_EQ(r.Prefs(7)["NumerPojazdu"], 0);
  EXPECT_TRUE(r.Active("Pojazd1", 7));
  EXPECT_FALSE(r.Active("Pojazd2", 7));

  // A stored value the buttons never write shows the second vehicle and is then left alone.
  MenuRun odd = RunMenu(folder / "data",
                        "1 pref int NumerPojazdu 2\n1 load 0\n3 activate Pojazd1 1\n"
                        "5 dump object Pojazd1\n5 dump object Pojazd2\n");
  ASSERT_EQ(odd.run.exitCode, 0) << odd.run.err;
  // The reload makes set-up read the stored 2, and Pojazd1 is then switched on from the script at
  // frame 3. Both being active two frames later shows that the menu does not apply the selection
  // again on each update.
  EXPECT_TRUE(odd.Active("Pojazd1", 5));
  EXPECT_TRUE(odd.Active("Pojazd2", 5));
}

// The same course is tried twice in one run, first locked and then unlocked, so the stored Level3
// value is what makes the difference.
TEST(MainMenu, PlayOnALockedCourseDoesNothingAndOnAnUnlockedOneLoadsItBehindTheReadOut) {
  TempFolder folder;
  const std::string call = " call MainMenu MenuGlowne ";
  std::string script = "2" + call + "NastepnyEtap\n3" + call + "NastepnyEtap\n";  // course 3, locked
  // The check at frame 10 comes five frames after this press. The unlocked load below takes four,
  // from 13 to 17, so a load wrongly started here would have changed the scene by then.
  script += "5" + call + "LoadASceneWhenPlayIsPressed_MainMenu\n";
  script += "10 dump scene\n10 dump object Loading_Screen\n";
  // Any value of at least 1 unlocks, from the next frame on.
  script += "11 pref int Level3 1\n12 dump object Level3objbuy\n12 dump object Level3obj\n";
  script += "13" + call + "LoadASceneWhenPlayIsPressed_MainMenu\n";
  for (int f = 14; f <= 16; ++f) script += std::to_string(f) + " dump text LoadingText\n";
  script += "14 dump object Loading_Screen\n16 dump scene\n17 dump scene\n";
  MenuRun r = RunMenu(folder / "data", script);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_EQ(r.At("scene", 10)["index"], 0) << "a locked course is not loaded";
  EXPECT_FALSE(r.Active("Loading_Screen", 10));
  EXPECT_FALSE(r.Active("Level3objbuy", 12));
  EXPECT_TRUE(r.Active("Level3obj", 12));

  // The load advances by a third of the bar per frame: pressed at 13, it reads 0, 33 and 67 at
  // frames 14 to 16, which are loader values of 0, 0.3 and 0.6 on a scale that is full at 0.9.
  EXPECT_TRUE(r.Active("Loading_Screen", 14));
  EXPECT_EQ(r.Text("LoadingText", 14), "加载  0%");
  EXPECT_EQ(r.Text("LoadingText", 15), "加载  33%");
  EXPECT_EQ(r.Text("LoadingText", 16), "加载  67%");
  EXPECT_EQ(r.At("scene", 16)["index"], 0) << "held back until the load is ready";
  // Scene 0 is the menu and a course has its own number as index. The text of frame 17 is not read
  // here; the next test does that with a fixture whose label outlives the load.
  EXPECT_EQ(r.At("scene", 17)["index"], 3) << "activated in the frame the read-out shows 100";
}

// The fixture's read-out survives the load, so the frame after activation can read it.
TEST(MainMenu, TheReadOutShowsAFullBarInTheFrameTheCourseIsLetIn) {
  TempFolder folder;
  MenuRun r = RunMenu(folder / "data",
                      "3 call MainMenu MenuGlowne LoadASceneWhenPlayIsPressed_MainMenu\n6 dump scene\n"
                      "7 dump text LoadingText\n7 dump scene\n",
                      FixturePath("main_menu/list.json"));
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  // No course is chosen first, so Play loads course 1. The timing is that of the test above:
  // pressed at 3, still in the menu at 6, in the course at 7.
  EXPECT_EQ(r.At("scene", 6)["index"], 0);
  EXPECT_EQ(r.Text("LoadingText", 7), "加载  100%");
  EXPECT_EQ(r.At("scene", 7)["index"], 1);
}

// The two views are about 5.91 apart, which takes 24 steps of 0.25. Leaving at frame 4 the camera
// arrives by 27, and on the way back it starts at 42 and arrives by 65, so frames 40 and 80 see it
// at rest. A slower glide or a longer way needs later frames here.
TEST(MainMenu, TheShopSwapsThePanelsAndTheCameraGlidesThereAndBackAFrameLate) {
  TempFolder folder;
  std::string script = "2 call MainMenu MenuGlowne PartsShopActivate\n";
  for (long f : {2, 3, 4, 40}) script += std::to_string(f) + " dump object MenuCamera\n";
  script += "3 dump object PartsShop\n3 dump object Logo\n3 dump object SettingsButton\n3 dump object GetCoins\n";
  script += "40 call MainMenu MenuGlowne PartsShopDeActivate\n41 dump object Logo\n41 dump object PartsShop\n";
  script += "80 dump object MenuCamera\n";
  MenuRun r = RunMenu(folder / "data", script);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  auto camera = [&](long frame) { return r.At("object", frame, "MenuCamera")["position"]; };
  // The menu's Menucamera and Shopcamera.
  const nlohmann::json menu = {0.0, 2.6, -9.0}, shop = {-1.7, 1.8, -3.4};

  EXPECT_EQ(camera(2), menu);
  EXPECT_EQ(camera(3), menu) << "the frame that first sees the shop still aims at the menu view";
  const nlohmann::json step = camera(4);
  // The length of the first step away from the menu view (0, 2.6, -9), hence the + 9 on the last
  // axis.
  const double moved = std::hypot(step[0].get<double>() - 0, step[1].get<double>() - 2.6, step[2].get<double>() + 9);
  EXPECT_NEAR(moved, 0.25, 1e-4) << "one speed step per frame";
  EXPECT_EQ(camera(40), shop);
  EXPECT_EQ(camera(80), menu);

  EXPECT_TRUE(r.Active("PartsShop", 3));
  for (const char* o : {"Logo", "SettingsButton", "GetCoins"}) EXPECT_FALSE(r.Active(o, 3)) << o;
  EXPECT_TRUE(r.Active("Logo", 41));
  EXPECT_FALSE(r.Active("PartsShop", 41));
}

TEST(MainMenu, SettingsStoreTheChoiceAndTintTheChosenButtonWhite) {
  TempFolder folder;
  const std::string call = " call MainMenu MenuGlowne ";
  std::string script = "2" + call + "MusicOff\n2" + call + "ArrowOn\n";
  for (const char* b : {"MuzykaOnButton", "MuzykaOffButton", "TiltOnButton", "ArrowOnButton"})
    script += std::string("3 dump field ") + b + "/UiImage color\n";
  script += "3 dump prefs\n3 dump object Music\n";
  MenuRun r = RunMenu(folder / "data", script);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  const nlohmann::json white = {1.0, 1.0, 1.0}, grey = {0.5, 0.5, 0.5};
  std::vector<nlohmann::json> colors;
  // The four dumps share the field name color and the frame, so a lookup by name would return the
  // first one each time. They are taken by position, in the order the script asks for them.
  for (const auto& d : r.run.dumps("field")) colors.push_back(d["value"]);
  ASSERT_EQ(colors.size(), 4u);
  EXPECT_EQ(colors, (std::vector<nlohmann::json>{grey, white, grey, white}));
  // The stored 1 means music off, while for the steering it means the arrows.
  EXPECT_EQ(r.Prefs(3)["Muzyka"], 1);
  EXPECT_EQ(r.Prefs(3)["TypSterowania"], 1);
  EXPECT_FALSE(r.Active("Music", 3));

  MenuRun again = RunMenu(folder / "data", "2 dump object Music\n2" + call + "MusicOn\n3 dump object Music\n");
  ASSERT_EQ(again.run.exitCode, 0) << again.run.err;
  EXPECT_FALSE(again.Active("Music", 2)) << "the stored choice holds at the next opening";
  EXPECT_TRUE(again.Active("Music", 3));
}

TEST(MainMenu, TheLeaderboardButtonPostsTheLifetimeCoinsOfTheLastFrame) {
  TempFolder folder;
  // The post uses the copy of the last frame: 345, not the 999 written in the same frame.
  MenuRun r = RunMenu(folder / "data",
                      "1 pref int Coinpoints 345\n3 pref int Coinpoints 999\n"
                      "3 call MainMenu MenuGlowne UIButtonActivateLeaderboard\n");
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  // Read after the game has ended, so this is what was left on disk.
  const nlohmann::json record = nlohmann::json::parse(ReadFile(folder / "data" / "games_services.json"));
  const nlohmann::json& board = record["leaderboards"][GameServicesIds{}.leaderboard_best_players];
  ASSERT_EQ(board.size(), 1u) << record.dump();
  // The key of the entry is not checked, only that there is a single one and what it scored.
  EXPECT_EQ(board.begin().value()["score"], 345);
}

}  // namespace
}  // namespace tr::test
