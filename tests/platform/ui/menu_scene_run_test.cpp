// The game's own main menu, headless through the binary: its buttons, pressed by name
// as a pointer would, still drive the menu, the shop, the settings and the games
// service's screens, and Play still starts course 1.

#include <gtest/gtest.h>

#include <string>

#include "run_game.h"

namespace tr::test {
namespace {

// Answers questions about a finished run from the dumps it left, each looked up by its kind, its
// frame and a name.
struct Dumps {
  GameRun run;
  // Returns the first match. A dump lacking the key is passed over, as it reads as an empty name.
  // The failure is a non-fatal one because gtest's fatal assertions need a function that returns
  // void.
  nlohmann::json Find(const std::string& kind, long frame, const std::string& key, const std::string& name) const {
    for (const auto& d : run.dumps(kind))
      if (d["frame"] == frame && d.value(key, "") == name) return d;
    ADD_FAILURE() << "no " << kind << " dump of " << name << " at frame " << frame;
    return {};
  }
  // Reads the object's own flag, so one hidden only through something else still counts as active.
  bool Active(const std::string& object, long frame) const {
    return Find("object", frame, "name", object).value("active", false);
  }
  nlohmann::json Field(const std::string& field, long frame) const {
    return Find("field", frame, "field", field).value("value", nlohmann::json());
  }
};

TEST(MenuScene, ItsButtonsDriveTheShopTheSettingsTheServiceScreensAndPlay) {
  TempFolder data;
  // Each line is a frame number and a command. Dumps come at least a frame after the press they
  // check. The two NextCourse presses lead to Level3, and the two PreviousCourse presses undo them
  // before StartButon, so that Play starts course 1 rather than the one for sale.
  auto script = data.Write("menu.scenario",
                           "0 pref int Coinpoints 120\n"
                           "5 press PartsButton\n6 release PartsButton\n"
                           "7 dump object PartsShop\n7 dump object Logo\n7 dump object PreviousVehicle\n"
                           "8 press ShopBack\n9 release ShopBack\n10 dump object PartsShop\n10 dump object Logo\n"
                           "11 press SettingsButton\n12 dump object SettingsPopup\n"
                           "13 press MuzykaOffButton\n14 dump prefs\n"
                           "15 press SettingsClose\n16 dump object SettingsPopup\n"
                           "17 press NextCourse\n18 press NextCourse\n20 dump object Level3\n"
                           "20 dump object Level3objbuy\n"
                           "21 press Ranking\n22 dump field ServicesScreen/ServicesScreen screen\n"
                           "22 dump field ServicesScreen/ServicesScreen rows\n"
                           "23 call ServicesScreen ServicesScreen Close\n24 dump field ServicesScreen/ServicesScreen screen\n"
                           "25 press Awards\n26 dump field ServicesScreen/ServicesScreen rows\n"
                           "27 call ServicesScreen ServicesScreen Close\n"
                           "28 press PreviousCourse\n29 press PreviousCourse\n"
                           "30 press StartButon\n120 dump scene\n");
  // The run has to outlast the last dump at frame 120. From the press at frame 30 that leaves 90
  // frames of 0.02, or 1.8 seconds, for the course to load.
  Dumps r{RunGame({"--headless", "--frame-dt", "0.02", "--frames", "122", "--data-dir", (data / "d").string(),
                   "--script", script.string()})};
  // Fatal, since the dumps of a failed run would only bury its error output under further
  // failures.
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_TRUE(r.Active("PartsShop", 7));
  EXPECT_FALSE(r.Active("Logo", 7));
  EXPECT_TRUE(r.Active("PreviousVehicle", 7)) << "its own flag stays; it is hidden with Play";
  EXPECT_FALSE(r.Active("PartsShop", 10));
  EXPECT_TRUE(r.Active("Logo", 10));
  EXPECT_TRUE(r.Active("SettingsPopup", 12));
  // This is the value one frame after MuzykaOffButton was pressed; the script itself never sets
  // this pref.
  EXPECT_EQ(r.Find("prefs", 14, "dump", "prefs")["prefs"]["Muzyka"]["value"], 1);
  EXPECT_FALSE(r.Active("SettingsPopup", 16));
  EXPECT_TRUE(r.Active("Level3", 20));
  EXPECT_TRUE(r.Active("Level3objbuy", 20)) << "course 3 is still for sale";

  EXPECT_EQ(r.Field("screen", 22), "leaderboard");
  const nlohmann::json board = r.Field("rows", 22);
  // Fatal, because the lines below index the first row. Its "120" is the Coinpoints value the
  // script sets at frame 0, shown as text.
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0]["columns"][2], "120") << "the lifetime coins were posted before the screen opened";
  EXPECT_TRUE(board[0]["marked"]) << "the rider's own row";
  EXPECT_EQ(r.Field("screen", 24), "none");
  const nlohmann::json awards = r.Field("rows", 26);
  // The count is checked first because the loop below would pass on an empty list.
  ASSERT_EQ(awards.size(), 4u) << "one per course with an achievement";
  for (const auto& row : awards) EXPECT_FALSE(row["marked"]) << row;

  EXPECT_EQ(r.Find("scene", 120, "dump", "scene")["index"], 1) << "Play loads course 1";
}

}  // namespace
}  // namespace tr::test
