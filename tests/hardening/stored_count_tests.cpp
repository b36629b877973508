// Stored counts at the ends of the int range, in real headless runs on a fresh data
// folder: every earning, can, purchase and ride stops at the top of the range instead of
// wrapping round, the lifetime total never falls, and a count an edited file left out of
// its sane range is taken as it is and only moved the way the amount says. Frames are
// 0.02 s, so the course timer ticks every 50.

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "run_game.h"
#include "scenario_dumps.h"

namespace tr::test {
namespace {

constexpr int kTop = INT_MAX;
constexpr int kBottom = INT_MIN;

struct LimitCase {
  const char* name;
  const char* flow;  // "phone" or a fixture list
  int scene;
  std::string script;                        // acts before frame `at`
  long at;                                   // the frame whose prefs (and texts) are checked
  std::map<std::string, int> expect;         // stored ints at `at`
  std::map<std::string, std::string> texts;  // read-outs at `at`
};

std::string Prefs(const std::map<std::string, int>& start) {
  std::string s;
  for (const auto& [key, value] : start) s += "0 pref int " + key + " " + std::to_string(value) + "\n";
  return s;
}

// All three checkpoints of course 1 off at frame 10: the first tick (frame 50) pays the win.
const std::string kWin = "10 activate checkpoint1 0\n10 activate checkpoint2 0\n10 activate checkpoint3 0\n";

std::vector<LimitCase> Cases() {
  return {
      {"ACourseWinStopsBothBalancesAtTheTop",
       "phone",
       1,
       Prefs({{"Coins", 2147483600}, {"Coinpoints", 2147483600}}) + kWin,
       200,
       {{"Coins", kTop}, {"Coinpoints", kTop}},
       {}},
      // Checkpoint 1 is seen by the first tick and paid two seconds later, in frame 150.
      {"ACheckpointRewardStopsAtTheTop",
       "phone",
       1,
       Prefs({{"Coins", 2147483640}, {"Coinpoints", 2147483640}}) + "10 activate checkpoint1 0\n",
       300,
       {{"Coins", kTop}, {"Coinpoints", kTop}},
       {{"Cointext", "2147483647"}}},
      {"TheLifetimeTotalStaysAtTheTopWhileTheBalanceGrows",
       "phone",
       1,
       Prefs({{"Coins", 0}, {"Coinpoints", kTop}}) + kWin,
       200,
       {{"Coins", 150}, {"Coinpoints", kTop}},
       {}},
      {"AnEditedNegativeBalanceIsTakenAsItIsAndAWinOnlyRaisesIt",
       "phone",
       1,
       Prefs({{"Coins", kBottom}, {"Coinpoints", -5}}) + kWin,
       200,
       {{"Coins", kBottom + 150}, {"Coinpoints", 145}},
       {}},
      {"TheRideCounterStopsAtTheTop",
       "phone",
       1,
       Prefs({{"Licznikdoreklamy", kTop}}),
       5,
       {{"Licznikdoreklamy", kTop}},
       {}},
      // The crates drop into a can (and the rider rides on for another).
      {"AnEnergyCanStopsTheCountAtTheTop",
       "course_scene/list.json",
       5,
       Prefs({{"LiczbaBoostow", kTop}}) + "10 call Player CarController Gaz\n",
       400,
       {{"LiczbaBoostow", kTop}},
       {{"BoostCount", "2147483647"}}},
      // The menu's adverts are ready a second after start-up.
      {"ARewardedVideoStopsBothBalancesAtTheTop",
       "phone",
       0,
       Prefs({{"Coins", 2147483600}, {"Coinpoints", 2147483600}}) + "90 call MainMenu MenuGlowne WatchAdForCoins\n",
       95,
       {{"Coins", kTop}, {"Coinpoints", kTop}},
       {}},
      {"BoughtEnergyStopsTheCountAtTheTop",
       "phone",
       0,
       Prefs({{"Coins", 1000}, {"LiczbaBoostow", kTop - 1}}) + "10 call MainMenu MenuGlowne BuyEnergy\n",
       15,
       {{"Coins", 900}, {"LiczbaBoostow", kTop}},
       {}},
      // The menu clears the packs as it starts; a file edited meanwhile is what is there.
      {"BoughtResetPacksStopAtTheTop",
       "phone",
       0,
       Prefs({{"Coins", 1000}}) + "5 pref int ExtraReset 2147483647\n10 call MainMenu MenuGlowne ExtraResetStart\n",
       15,
       {{"Coins", 940}, {"ExtraReset", kTop}},
       {}},
  };
}

class StoredCountLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(StoredCountLimit, NeverWrapsRound) {
  const LimitCase& c = GetParam();
  std::string script = c.script + std::to_string(c.at) + " dump prefs\n";
  for (const auto& [object, text] : c.texts) script += std::to_string(c.at) + " dump text " + object + "\n";
  TempFolder folder;
  const auto file = folder.Write("limit.scenario", script);
  const std::string flow = std::string(c.flow) == "phone" ? "phone" : FixturePath(c.flow).string();
  GameRun run = RunGame({"--headless", "--flow", flow, "--scene", std::to_string(c.scene), "--data-dir",
                         (folder / "data").string(), "--frame-dt", "0.02", "--script", file.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  DumpIndex dumps;
  dumps.Index(run);
  for (const auto& [key, value] : c.expect) EXPECT_EQ(dumps.Pref(c.at, key), value) << key;
  for (const auto& [object, text] : c.texts) EXPECT_EQ(dumps.Text(c.at, object), text) << object;
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredCountLimit, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tr::test
