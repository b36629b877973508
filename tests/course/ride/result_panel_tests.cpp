// What the result panels say, through the game binary on the real courses: the coins the
// ride earned, its time and its checkpoints on both panels, every read-out in step with
// the store, and the ride's calories added once, like its distance.

#include <gtest/gtest.h>

#include <string>

#include "run_game.h"

namespace tr::test {
namespace {

constexpr double kRestingKcalPerMinute = 1.5, kEffortKcalPerMinute = 6.5;

GameRun RideCourse1(const TempFolder& data, const std::string& script, bool autopilot) {
  std::vector<std::string> args = {
      "--headless", "--scene", "1", "--data-dir", (data / "d").string(), "--script",
      // The stock vehicle, as the menu's first run stores it.
      data.Write("ride.scenario", "0 pref int TopSpeed 76\n0 pref int Traction 1\n" + script).string()};
  if (autopilot) args.push_back("--autopilot");
  return RunGame(args);
}

std::string Text(const GameRun& run, const std::string& name) {
  for (const auto& d : run.dumps("text"))
    if (d["name"] == name) return d["text"];
  return "<not dumped>";
}

double Field(const GameRun& run, const std::string& field, std::size_t nth = 0) {
  std::size_t seen = 0;
  for (const auto& d : run.dumps("field"))
    if (d["field"] == field && seen++ == nth) return d["value"].get<double>();
  return -1;
}

TEST(ResultPanels, AfterAWinEveryReadOutShowsWhatIsStoredAndTheRideIsSummedUp) {
  // The autopilot wins course 1 in about 40 to 60 s: two checkpoint rewards and the course
  // reward. The win freezes time, so nothing of the ride's own clock would refresh the
  // coin read-out after it paid.
  TempFolder data;
  const std::string at = "4990 ";
  std::string script;
  for (const char* text : {"Cointext", "BoostCount", "CzekpointText", "WinCoins", "WinTime", "WinChecks"})
    script += at + "dump text " + text + "\n";
  script += at + "dump prefs\n" + at + "dump object youWin\n";
  for (const char* field : {"rideSeconds", "effortSeconds", "calories"})
    script += at + "dump field RideSummary/RideSummary " + field + "\n";
  script += "5400 dump prefs\n5400 dump field RideSummary/RideSummary rideSeconds\n";
  GameRun run = RideCourse1(data, script, true);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_TRUE(run.dumps("object").at(0)["active"]) << "the autopilot won";
  const auto prefs = run.dumps("prefs");
  ASSERT_EQ(prefs.size(), 2u);
  const auto& stored = prefs[0]["prefs"];
  const int coins = stored["Coins"]["value"];
  EXPECT_GT(coins, 150);
  EXPECT_EQ(Text(run, "Cointext"), std::to_string(coins)) << "the coin read-out shows the stored balance";
  EXPECT_EQ(Text(run, "BoostCount"),
            std::to_string(stored.contains("LiczbaBoostow") ? stored["LiczbaBoostow"]["value"].get<int>() : 0));
  EXPECT_EQ(Text(run, "CzekpointText"), "3/3");
  EXPECT_EQ(Text(run, "WinCoins"), "COINS EARNED  " + std::to_string(stored["Coinpoints"]["value"].get<int>()));
  EXPECT_EQ(Text(run, "WinChecks"), "CHECKPOINTS  3/3");

  const double seconds = Field(run, "rideSeconds"), effort = Field(run, "effortSeconds");
  EXPECT_GT(seconds, 20.0);
  EXPECT_LT(seconds, 83.0);
  const int whole = static_cast<int>(seconds);
  EXPECT_EQ(Text(run, "WinTime"),
            "TIME  " + std::to_string(whole / 60) + (whole % 60 < 10 ? ":0" : ":") + std::to_string(whole % 60));
  EXPECT_GT(effort, 0.1 * seconds) << "the autopilot rode with the throttle held";
  EXPECT_LE(effort, seconds);
  const double kcal = seconds / 60 * kRestingKcalPerMinute + effort / 60 * kEffortKcalPerMinute;
  EXPECT_NEAR(Field(run, "calories"), kcal, 1e-3);
  EXPECT_NEAR(stored["kalorie"]["value"].get<double>(), kcal, 1e-3) << "a fresh folder's total is this ride's";
  // Time stands still on the win panel: nothing more is ridden, nothing added again.
  EXPECT_EQ(prefs[1]["prefs"]["kalorie"], stored["kalorie"]);
  EXPECT_EQ(Field(run, "rideSeconds", 1), seconds);
}

TEST(ResultPanels, TheLossPanelSaysTheSameAndTheCaloriesCountOnceWhileTheRiderRidesOn) {
  // The clock runs out after 3 s with nothing passed; the vehicle may be ridden on under
  // the panels, which adds nothing more.
  TempFolder data;
  const std::string script =
      "0 pref float kalorie 10\n5 set Timer/Timer Minutes 0\n5 set Timer/Timer Seconds 3\n"
      "300 dump text LossCoins\n300 dump text LossTime\n300 dump text LossChecks\n"
      "300 dump prefs\n300 dump field RideSummary/RideSummary calories\n"
      "600 dump prefs\n";
  GameRun run = RideCourse1(data, script, false);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Text(run, "LossCoins"), "COINS EARNED  0");
  EXPECT_EQ(Text(run, "LossTime"), "TIME  0:03");
  EXPECT_EQ(Text(run, "LossChecks"), "CHECKPOINTS  0/3");
  const auto prefs = run.dumps("prefs");
  ASSERT_EQ(prefs.size(), 2u);
  const double kcal = Field(run, "calories");
  EXPECT_NEAR(kcal, 3.0 / 60 * kRestingKcalPerMinute, 0.01) << "standing still: the resting rate alone";
  EXPECT_NEAR(prefs[0]["prefs"]["kalorie"]["value"].get<double>(), 10 + kcal, 1e-4) << "added to the stored total";
  EXPECT_EQ(prefs[1]["prefs"]["kalorie"], prefs[0]["prefs"]["kalorie"]) << "once";
}

}  // namespace
}  // namespace tr::test
