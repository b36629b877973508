/*
 * Checks how scenario text is read: a line is split into words with quotes and comments honoured,
 * and a whole script becomes commands ordered by frame.
 */
#include <gtest/gtest.h>

#include "app/scenario.h"

namespace tr {
namespace {

TEST(ScenarioParse, WordsQuotesAndComments) {
  EXPECT_EQ(SplitScenarioLine("10 keydown \"joystick button 0\"  # coin"),
            (std::vector<std::string>{"10", "keydown", "joystick button 0"}));
  EXPECT_EQ(SplitScenarioLine("   # only a comment"), std::vector<std::string>{});
  EXPECT_EQ(SplitScenarioLine("5 set Timer/Timer Minutes \"\""),
            (std::vector<std::string>{"5", "set", "Timer/Timer", "Minutes", ""}));
}

TEST(ScenarioParse, CommandsKeepFileOrderWithinAFrame) {
  // Frame 20 is written first but sorts last, while the two commands of frame 10 keep their order;
  // `line` still counts from the source text, so "dump prefs" reports 3.
  Scenario s = ParseScenario("20 dump scene\n10 axis Horizontal 1\n10 dump prefs\n", "s");
  ASSERT_EQ(s.commands.size(), 3u);
  EXPECT_EQ(s.commands[0].verb, "axis");
  EXPECT_EQ(s.commands[1].verb, "dump");
  EXPECT_EQ(s.commands[1].line, 3);
  EXPECT_EQ(s.commands[2].frame, 20);
  EXPECT_EQ(s.lastFrame(), 20);
}

}  // namespace
}  // namespace tr
