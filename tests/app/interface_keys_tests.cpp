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

std::string Focus(const GameRun& run, std::size_t i) {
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

// One screen of the game: how to get there, then keys with the focus dumped after each,
// and what the focus says at every step (the first before any key: the screen opened
// with its focus shown).
struct KeyWalk {
  std::string name;
  std::vector<std::string> args;
  std::string setup;               // commands before frame 100
  std::vector<std::string> keys;   // "keyboard Down", "pad b": one tap every ten frames from frame 100
  std::vector<std::string> focus;  // expected focus at frame 99 and after each key
  std::string lastCheck;           // an object whose active flag ends up as `lastActive` ("" for none)
  bool lastActive = false;
};

TEST(InterfaceKeys, FocusMovesToTheNearestButtonThatWayAndEscapeGoesBackOnEveryScreen) {
  const std::string winNow = "10 activate checkpoint1 0\n10 activate checkpoint2 0\n10 activate checkpoint3 0\n";
  const std::vector<KeyWalk> walks = {
      // The main view: Play first; Left and Up reach the vehicle and course arrows, not
      // the far side column; Escape leaves the menu as it is.
      {"main menu",
       {},
       "",
       {"keyboard Left", "keyboard Up", "keyboard Right", "keyboard Down", "keyboard Escape"},
       {"StartButon", "PreviousVehicle", "NextCourse", "PreviousVehicle", "StartButon", "StartButon"},
       "Poziomy",
       true},
      // Settings over the menu: its first button, then Escape closes it and the focus
      // is back on the button that opened it.
      {"settings",
       {},
       "",
       {"keyboard Right", "keyboard Up", "keyboard Up", "keyboard Up", "keyboard Return", "keyboard Down",
        "keyboard Escape"},
       {"StartButon", "NextVehicle", "Ranking", "PartsButton", "SettingsButton", "MuzykaOnButton", "TiltOnButton",
        "SettingsButton"},
       "SettingsPopup",
       false},
      // The shop: Return opens it, the pad's d-pad walks it, its B closes it.
      {"shop",
       {},
       "",
       {"keyboard Right", "keyboard Up", "keyboard Up", "pad a", "pad dpdown", "pad b"},
       {"StartButon", "NextVehicle", "Ranking", "PartsButton", "TopSpeedUp", "TractionUp", "PartsButton"},
       "PartsShop",
       false},
      // The games service's lists cover the menu (no focus under them) and take Return,
      // Escape and the pad's A and B themselves; closed, the focus is where it was.
      {"leaderboard",
       {},
       "",
       {"keyboard Right", "keyboard Up", "keyboard Return", "keyboard Escape", "keyboard Down", "pad a", "pad b"},
       {"StartButon", "NextVehicle", "Ranking", "<none>", "Ranking", "Awards", "<none>", "Awards"},
       "",
       false},
      // A rewarded video covers the menu; Escape closes it (its button hides for good).
      {"rewarded advert",
       {},
       "",
       {"keyboard Right", "keyboard Up", "keyboard Down", "keyboard Down", "keyboard Return", "keyboard Escape"},
       {"StartButon", "NextVehicle", "Ranking", "Awards", "GetCoins", "<none>", "StartButon"},
       "GetCoins",
       false},
      // A ride shows no focus and its arrows move none; Escape pauses, the pause card
      // takes the focus, Escape again goes on riding.
      {"ride and pause",
       {"--scene", "1"},
       "",
       {"keyboard Left", "keyboard Right", "keyboard Escape", "keyboard Down", "keyboard Up", "keyboard Escape"},
       {"<none>", "<none>", "<none>", "ContinueButton", "RestartButton", "ContinueButton", "<none>"},
       "pausePanel",
       false},
      // The win panel: Ride again first, Menu beside it; Escape and the pad's Start
      // press nothing under it.
      {"win",
       {"--scene", "1"},
       winNow,
       {"keyboard Right", "keyboard Left", "keyboard Escape", "pad start", "pad b"},
       {"WinRestartButton", "WinMenuButton", "WinRestartButton", "WinRestartButton", "WinRestartButton",
        "WinRestartButton"},
       "pausePanel",
       false},
      // The loss panel offers Ride again too, first.
      {"loss",
       {"--scene", "1"},
       "10 set Timer/Timer Minutes 0\n10 set Timer/Timer Seconds 1\n",
       {"keyboard Right", "keyboard Left", "keyboard Escape"},
       {"LossRestartButton", "LossMenuButton", "LossRestartButton", "LossRestartButton"},
       "endoftime",
       true},
  };
  for (const KeyWalk& w : walks) {
    SCOPED_TRACE(w.name);
    TempFolder data;
    std::string script = w.setup + "99 dump focus\n";
    int frame = 100;
    for (const std::string& key : w.keys) {
      const auto space = key.find(' ');
      script += Tap(frame, key.substr(space + 1), key.substr(0, space));
      script += std::to_string(frame + 5) + " dump focus\n";
      frame += 10;
    }
    if (!w.lastCheck.empty()) script += std::to_string(frame) + " dump object " + w.lastCheck + "\n";
    GameRun run = RunKeys(data, script, w.args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < run.dumps("focus").size(); ++i) seen.push_back(Focus(run, i));
    EXPECT_EQ(seen, w.focus);
    if (!w.lastCheck.empty()) {
      EXPECT_EQ(run.dumps("object").at(0)["active"], w.lastActive) << w.lastCheck;
    }
  }
}

TEST(InterfaceKeys, RideAgainAfterALossRestartsTheCourse) {
  TempFolder data;
  const std::string script =
      "10 set Timer/Timer Minutes 0\n10 set Timer/Timer Seconds 1\n"
      "100 dump object endoftime\n" +
      Tap(110, "Return") +
      "130 dump scene\n"
      "130 dump object endoftime\n130 dump field Timer/Timer Seconds\n";
  GameRun run = RunKeys(data, script, {"--scene", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto objects = run.dumps("object");
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_TRUE(objects[0]["active"]) << "the ride was lost";
  EXPECT_FALSE(objects[1]["active"]) << "and ridden again";
  EXPECT_EQ(run.dumps("scene").at(0)["index"], 1);
  EXPECT_GT(run.dumps("field").at(0)["value"].get<double>(), 1.0) << "with a full clock";
}

TEST(InterfaceKeys, ReturnOnContinueGoesOnRidingWithoutARespawn) {
  // Return is also the start key, which respawns a slow vehicle: the press that the
  // pause card's Continue took is not the game's too. A second Return, in the ride, is.
  TempFolder data;
  const std::string script = Tap(50, "Escape") + Tap(60, "Return") + "62 dump object pausePanel\n"
                             "200 dump object ResetNotice\n" + Tap(210, "Return") + "220 dump object ResetNotice\n";
  GameRun run = RunKeys(data, script, {"--scene", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto objects = run.dumps("object");
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_FALSE(objects[0]["active"]) << "Return pressed Continue";
  EXPECT_FALSE(objects[1]["active"]) << "and started no respawn";
  EXPECT_TRUE(objects[2]["active"]) << "Return in the ride, standing still, respawns";
}

TEST(InterfaceKeys, PlayOnALockedCourseSaysWhyAndLoadsNothing) {
  TempFolder data;
  const std::string script = "5 call MainMenu MenuGlowne NastepnyEtap\n" + Tap(10, "Return") +
                             "12 dump object LockedNotice\n12 dump text LockedNotice\n"
                             "300 dump object LockedNotice\n300 dump scene\n";
  GameRun run = RunKeys(data, script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto objects = run.dumps("object");
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_TRUE(objects[0]["active"]) << "Play on the locked course 2 says why";
  EXPECT_NE(run.dumps("text").at(0)["text"].get<std::string>().find("buy it in the shop"), std::string::npos);
  EXPECT_FALSE(objects[1]["active"]) << "for a moment";
  EXPECT_EQ(run.dumps("scene").at(0)["index"], 0) << "and loads nothing";
}

}  // namespace
}  // namespace tr::test
