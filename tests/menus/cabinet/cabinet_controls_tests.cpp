// The cabinet's own controls on the screens that wait for a press: the stick moves the
// focus, one button a push, and the start button presses it, on the operator's service
// menu and on a course's result panels; during a ride the start button stays the
// respawn. Headless runs of the real cabinet flow, driven only by the cabinet's inputs.

#include <gtest/gtest.h>

#include <string>

#include "cabinet_flow_run.h"

namespace tr::test {
namespace {

constexpr int kAttract = 0;
constexpr int kEasyCourse = 2;
constexpr int kService = 7;
constexpr long kTwoAndAHalfSeconds = 125;  // frames of 0.02 s

// The stick pushed all the way for two frames, then back in the middle.
void Push(Script& s, long frame, int direction) {
  s.At(frame, "axis Horizontal " + std::to_string(direction)).At(frame + 2, "axis Horizontal 0");
}

std::string Focus(const CabinetRun& r, long frame) {
  const nlohmann::json& name = r.At(frame, "focus")["name"];
  return name.is_string() ? name.get<std::string>() : "(none)";
}

// An operator with only the cabinet's controls: the service button opens the menu, the
// stick walks to SETTINGS and the price, start raises it, and the stick finds EXIT.
TEST(CabinetControls, TheServiceMenuIsWalkedWithTheStickAndTheStartButton) {
  Script s;
  s.Tap(2, "service");
  s.At(5, "dump scene").At(5, "dump focus");
  Push(s, 6, 1);
  s.At(9, "dump focus");
  s.StartButton(10);
  s.At(13, "dump object SettingsPage").At(13, "dump object BookPage");
  Push(s, 14, 1);
  s.At(17, "dump focus");
  Push(s, 18, 1);
  s.At(21, "dump focus");
  s.StartButton(22);
  s.At(25, "dump text CoinsPerCreditText");
  // Half way is no push, and a push held down moves the focus once.
  s.At(26, "axis Horizontal 0.5").At(30, "axis Horizontal 0");
  s.At(31, "dump focus");
  s.At(32, "axis Horizontal 1").At(50, "axis Horizontal 0");
  s.At(51, "dump focus");
  // Left from FREE PLAY: +, -, SETTINGS, BOOKKEEPING, and round to EXIT.
  for (int i = 0; i < 5; ++i) Push(s, 52 + 4 * i, -1);
  s.At(73, "dump focus");
  s.StartButton(74);
  s.At(77, "dump scene");
  CabinetFolder folder;
  CabinetRun r = folder.Run(s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  ASSERT_EQ(r.SceneIndex(5), kService);
  EXPECT_EQ(Focus(r, 5), "BookButton");
  EXPECT_EQ(Focus(r, 9), "SettingsButton");
  EXPECT_TRUE(r.Active(13, "SettingsPage"));
  EXPECT_FALSE(r.Active(13, "BookPage"));
  EXPECT_EQ(Focus(r, 17), "PriceDownButton") << "the page's own buttons follow its button";
  EXPECT_EQ(Focus(r, 21), "PriceUpButton");
  EXPECT_EQ(r.Text(25, "CoinsPerCreditText"), "COINS PER CREDIT: 2");
  EXPECT_EQ(Focus(r, 31), "PriceUpButton");
  EXPECT_EQ(Focus(r, 51), "FreePlayButton");
  EXPECT_EQ(Focus(r, 73), "ExitButton");
  EXPECT_EQ(r.SceneIndex(77), kAttract);
  EXPECT_EQ(folder.Bookkeeping()["coins_per_credit"], 2);
}

// The keyboard keeps its own ways on the service menu: an arrow moves the focus once (it
// also steers, but the steering is not taken as the cabinet's stick), and Escape leaves
// by EXIT rather than pressing the focused button as the start button would.
TEST(CabinetControls, TheKeyboardOnTheServiceMenuMovesOnceAndEscapeLeaves) {
  Script s;
  s.At(2, "keyboard down Down").At(3, "keyboard up Down");
  s.At(4, "dump focus");
  s.At(5, "keyboard down Right").At(9, "keyboard up Right");
  s.At(10, "dump focus");
  s.At(11, "keyboard down Escape").At(12, "keyboard up Escape");
  s.At(14, "dump scene").At(14, "dump object SettingsPage");
  CabinetFolder folder;
  CabinetRun r = folder.Run(s, {"--scene", std::to_string(kService)});
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_EQ(Focus(r, 4), "SettingsButton");
  EXPECT_EQ(Focus(r, 10), "SettingsButton") << "nothing lies right of it on the bookkeeping page";
  EXPECT_EQ(r.SceneIndex(14), kAttract);
}

struct Hold {
  const char* what;
  bool openedByThisPress;  // the start press that opened the page is the one held
  long frames;             // held for
  bool leaves;
  const char* whileHeld;   // the way out as the page says it near the end of the hold
};

class InputTestWayOut : public ::testing::TestWithParam<Hold> {};

// On the input test every button press is a test, start too: it lights there, and only a
// hold of 2 s let go before it counts as stuck leaves the page.
TEST_P(InputTestWayOut, OnlyAHeldStartLetGoLeavesTheInputTest) {
  const Hold& h = GetParam();
  Script s;
  Push(s, 2, 1);
  Push(s, 6, 1);
  s.At(9, "dump focus");
  const long down = h.openedByThisPress ? 10 : 20;
  s.At(10, "keydown \"joystick button 3\"");
  if (!h.openedByThisPress) s.At(11, "keyup \"joystick button 3\"").At(20, "keydown \"joystick button 3\"");
  const long up = down + h.frames;
  s.At(up - 1, "dump text InputStartState").At(up - 1, "dump text InputLeaveText");
  s.At(up, "keyup \"joystick button 3\"");
  // The stick is under test too: on the page it moves the marker, not the focus.
  s.At(up + 2, "axis Horizontal 1").At(up + 6, "dump text AxisText").At(up + 6, "dump focus");
  s.At(up + 6, "dump object InputPage").At(up + 6, "dump object BookPage");
  CabinetFolder folder;
  CabinetRun r = folder.Run(s, {"--scene", std::to_string(kService)});
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_EQ(Focus(r, 9), "InputTestButton");
  EXPECT_EQ(r.Text(up - 1, "InputStartState"), h.frames >= 250 ? "STUCK" : "HELD") << "start is shown live";
  EXPECT_EQ(r.Text(up - 1, "InputLeaveText"), h.whileHeld);
  EXPECT_EQ(r.Active(up + 6, "InputPage"), !h.leaves);
  EXPECT_EQ(r.Active(up + 6, "BookPage"), h.leaves);
  // Off the page the stick moves the focus again.
  EXPECT_EQ(Focus(r, up + 6), h.leaves ? "ResetButton" : "InputTestButton");
  if (!h.leaves) {
    EXPECT_EQ(r.Text(up + 6, "AxisText"), "STICK +1.00  RIGHT: NORMAL");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Holds, InputTestWayOut,
    ::testing::Values(Hold{"Tap", false, 10, false, "KEEP HOLDING START: 1.8 S"},
                      Hold{"TwoAndAHalfSeconds", false, kTwoAndAHalfSeconds, true, "LET GO OF START TO LEAVE THE TEST"},
                      Hold{"TheOpeningPressHeld", true, kTwoAndAHalfSeconds, false,
                           "TO LEAVE THE TEST: HOLD START 2 S, THEN LET GO"},
                      Hold{"StuckSixSeconds", false, 300, false, "START HELD 5 S: A STUCK BUTTON DOES NOT LEAVE"}),
    [](const auto& info) { return std::string(info.param.what); });

struct Way {
  const char* what;
  bool won;    // else the clock runs out
  int pushes;  // to the right
  const char* focused;
  int scene;   // where start takes the rider
};

class CabinetResultPanel : public ::testing::TestWithParam<Way> {};

// A cabinet course won or lost: during the ride start is the respawn; on the result panel
// start leaves by Menu, the one button there (riding again takes a new credit, from the
// attract screen), and the stick has nothing else to pick.
TEST_P(CabinetResultPanel, TheStartButtonLeavesByTheFocusedButton) {
  const Way& w = GetParam();
  constexpr long kRespawn = 60, kWon = 100;
  // Won by passing the checkpoints; lost when the easy course's 50 s run out.
  const long kPanel = w.won ? 200 : 2800;
  const std::string panel = w.won ? "youWin" : "endoftime";
  Script s;
  s.StartButton(kRespawn);
  s.At(kRespawn + 2, "dump field Player/CarSelfRighting m_showing").At(kRespawn + 2, "dump focus");
  if (w.won) {
    for (int gate = 1; gate <= 3; ++gate) s.At(kWon, "activate checkpoint" + std::to_string(gate) + " 0");
  }
  s.At(kPanel, "dump object " + panel).At(kPanel, "dump focus");
  for (int i = 0; i < w.pushes; ++i) Push(s, kPanel + 1 + 4 * i, 1);
  const long press = kPanel + 2 + 4 * w.pushes;
  s.At(press - 1, "dump focus");
  s.StartButton(press);
  s.At(press + 3, "dump scene").At(press + 3, "dump object " + panel);
  CabinetFolder folder;
  CabinetRun r = folder.Run(s, {"--scene", std::to_string(kEasyCourse)});
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_EQ(r.Field(kRespawn + 2, "Player/CarSelfRighting", "m_showing"), true) << "the respawn during a ride";
  EXPECT_EQ(Focus(r, kRespawn + 2), "(none)");
  ASSERT_TRUE(r.Active(kPanel, panel));
  EXPECT_EQ(Focus(r, kPanel), w.won ? "WinMenuButton" : "LossMenuButton");
  EXPECT_EQ(Focus(r, press - 1), w.focused);
  EXPECT_EQ(r.SceneIndex(press + 3), w.scene);
  if (w.scene == kEasyCourse) {
    EXPECT_FALSE(r.Active(press + 3, panel)) << "the course again, from its start";
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, CabinetResultPanel,
                         ::testing::Values(Way{"WonMenu", true, 0, "WinMenuButton", kAttract},
                                           Way{"WonPushedStaysOnMenu", true, 2, "WinMenuButton", kAttract},
                                           Way{"LostMenu", false, 0, "LossMenuButton", kAttract},
                                           Way{"LostPushedStaysOnMenu", false, 1, "LossMenuButton", kAttract}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tr::test
