// Keys and pad buttons on the real screens, through the game binary headless: the
// scenario's "keyboard" and "pad" events take the window's own way in (bindings, the
// on-screen actions, the interface focus), and the focus is dumped as the player sees it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_game.h"

namespace tr::test {
namespace {

// A key tapped at `frame`: down, and up a frame later.
std::string Tap(int frame, const std::string& key, const std::string& device = "keyboard") {
  return std::to_string(frame) + " " + device + " down " + key + "\n" + std::to_string(frame + 1) + " " + device +
         " up " + key + "\n";
}

[[maybe_unused]] std::string Focus(const GameRun& run, std::size_t i) {
  const auto dumps = run.dumps("focus");
  if (i >= dumps.size()) return "<no dump>";
  return dumps[i]["name"].is_null() ? "<none>" : dumps[i]["name"].get<std::string>();
}

GameRun RunKeys(const TempFolder& data, const std::string& script, const std::vector<std::string>& more = {}) {
  std::vector<std::string> args = {"--headless", "--data-dir", (data / "d").string(), "--script",
                                   data.Write("keys.scenario", script).string()};
  args.insert(args.end(), more.begin(), more.end());
  return RunGame(args);
}

TEST(InterfaceKeys, EscapeOnTheWinPanelPressesNothingUnderIt) {
  // The win pays once and freezes time; the ride's Pause button lies under the win
  // panel, and Continue under that: neither may be reached by a key.
  TempFolder data;
  std::string script =
      "10 activate checkpoint1 0\n10 activate checkpoint2 0\n10 activate checkpoint3 0\n"
      "119 dump prefs\n";
  for (int frame : {120, 130, 400, 410, 700, 710}) script += Tap(frame, "Escape");
  script += Tap(720, "start", "pad") + Tap(730, "b", "pad");
  script += "1200 dump prefs\n1200 dump object pausePanel\n1200 dump object youWin\n";
  GameRun run = RunKeys(data, script, {"--scene", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto prefs = run.dumps("prefs");
  ASSERT_EQ(prefs.size(), 2u);
  EXPECT_EQ(prefs[0]["prefs"]["Coins"]["value"], 150) << "the win paid its reward";
  EXPECT_EQ(prefs[1]["prefs"]["Coins"]["value"], 150) << "and no key paid it again";
  EXPECT_EQ(prefs[1]["prefs"]["Coinpoints"]["value"], 150);
  const auto objects = run.dumps("object");
  EXPECT_FALSE(objects.at(0)["active"]) << "the pause panel never opened under the win panel";
  EXPECT_TRUE(objects.at(1)["active"]) << "the win panel is still up";
}

}  // namespace
}  // namespace tr::test
