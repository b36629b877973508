// The engine's settings file: written once with its defaults, read back by hand-edited
// value, every unusable line reported as FILE:LINE while the rest still counts.

#include "platform/core/settings_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "input_test_support.h"
#include "platform/input/input_bindings.h"
#include "platform/input/input_settings.h"

namespace tr {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// A small schema with one setting of every kind.
void DeclareSample(SettingsFile& s) {
  s.DescribeSection("window", "The game's window.");
  s.DeclareInt("window", "width", 1280, 320, 7680, "Width in pixels.");
  s.DeclareBool("window", "fullscreen", false, "Fill the screen.");
  s.DeclareFloat("input", "dead_zone", 0.15f, 0.0f, 0.9f, "Stick travel that counts as centred.");
  s.DeclareList("input", "steer_left", "Left, A", "key names", CheckKeyName, "Keys that steer left.");
  s.DeclareList("input", "steer_right", "Right, D", "key names", CheckKeyName, "Keys that steer right.");
  s.DeclareChoice("input", "tilt", "auto", {"auto", "keys", "off"}, "Where tilt comes from.");
  s.Declare("ads", "placement", "interstitial-local", "Advert placement name.");
}

class SettingsFileTest : public ::testing::Test {
 protected:
  test::ScratchFolder folder;
  // Declared after `folder` because its initializer reads the folder's path; no file exists there
  // until a test or Load creates one.
  std::filesystem::path file = folder.path() / "settings.ini";
};

TEST_F(SettingsFileTest, FirstRunWritesEveryDocumentedDefaultAndReadsItBackCleanly) {
  SettingsFile first(file);
  DeclareSample(first);
  // Both schemas go into one file. Declaring a setting twice throws, so they may not share a
  // section and key.
  DeclareInputSettings(first);
  EXPECT_THAT(first.Load(), IsEmpty());

  const std::string written = test::ReadFile(file);
  EXPECT_EQ(written, first.DefaultText());
  EXPECT_THAT(written, HasSubstr("[window]\n# The game's window.\n\n# Width in pixels.\n"
                                 "# Allowed: a whole number from 320 to 7680.\nwidth = 1280\n"));
  EXPECT_THAT(written, HasSubstr("\nsteer_left = Left, A\n"));
  EXPECT_THAT(written, HasSubstr("\n[controller]\n"));
  // Floats are written in short form but keep a decimal point: 0.15f is not spelled out as
  // 0.150000006, and one is 1.0, not 1.
  EXPECT_THAT(written, HasSubstr("\ndead_zone = 0.15\n"));
  EXPECT_THAT(written, HasSubstr("\nsensitivity = 1.0\n"));
  EXPECT_EQ(first.GetInt("window", "width"), 1280);
  EXPECT_THAT(first.GetList("input", "steer_left"), ElementsAre("Left", "A"));

  // The written file is a valid file: a second start reads it without a single complaint.
  SettingsFile second(file);
  DeclareSample(second);
  DeclareInputSettings(second);
  EXPECT_THAT(second.Load(), IsEmpty());
  EXPECT_EQ(test::ReadFile(file), written);
}

TEST_F(SettingsFileTest, HandEditedValuesAreReadAndTheFileIsLeftAsItIs) {
  // A byte order mark, mixed CRLF and LF endings, different letter case in section, key and choice
  // names, padding around values and `;` comments all pass without a report. A leading plus is
  // accepted in a number, `yes` is true, and the empty entry in `Keypad 4,, q` is dropped, which
  // leaves two keys.
  const std::string text =
      "\xEF\xBB\xBF# my settings\r\n"
      "[Window]\r\n"
      "  Width = 800  \r\n"
      "fullscreen = yes\r\n"
      "; old-style comment\n"
      "[input]\n"
      "dead_zone = +0.3\n"
      "steer_left = Keypad 4,, q\n"
      "steer_right =\n"
      "tilt = KEYS\n"
      "[ads]\n"
      "placement = house # ads\n";
  test::WriteFile(file, text);
  SettingsFile s(file);
  DeclareSample(s);
  EXPECT_THAT(s.Load(), IsEmpty());
  EXPECT_EQ(s.GetInt("window", "width"), 800);
  EXPECT_TRUE(s.GetBool("window", "fullscreen"));
  EXPECT_FLOAT_EQ(s.GetFloat("input", "dead_zone"), 0.3f);
  EXPECT_THAT(s.GetList("input", "steer_left"), ElementsAre("Keypad 4", "q"));
  EXPECT_THAT(s.GetList("input", "steer_right"), IsEmpty());  // an empty value binds nothing
  EXPECT_EQ(s.GetString("input", "tilt"), "keys");
  EXPECT_EQ(s.GetString("ads", "placement"), "house # ads");  // free text keeps what it says
  // Loading an existing file must not rewrite it, or the user's comments and line endings would be
  // lost.
  EXPECT_EQ(test::ReadFile(file), text);
}

// One faulty header or setting to splice between valid lines. `reportedLine` is 3 when the header
// is at fault and 4 when the setting is.
struct BadLine {
  const char* name;
  const char* header;  // line 3
  const char* line;    // line 4
  int reportedLine;
  const char* message;  // part of the report
};

class SettingsFileBadLineTest : public SettingsFileTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(SettingsFileBadLineTest, IsReportedOnceWithFileAndLineAndOnlyItsSettingTakesTheDefault) {
  const BadLine& c = GetParam();
  const std::string text =
      std::string("[window]\nwidth = 800\n") + c.header + "\n" + c.line + "\n[input]\nsteer_left = Q\ntilt = off\n";
  test::WriteFile(file, text);
  SettingsFile s(file);
  DeclareSample(s);
  const std::vector<SettingsProblem> problems = s.Load();

  // Stops on a wrong count, because problems[0] is read next.
  ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "none" : problems.back().ToString());
  EXPECT_THAT(problems[0].ToString(), StartsWith(file.string() + ":" + std::to_string(c.reportedLine) + ": "));
  EXPECT_THAT(problems[0].message, HasSubstr(c.message));
  // The setting on the bad line keeps its default...
  EXPECT_FLOAT_EQ(s.GetFloat("input", "dead_zone"), 0.15f);
  EXPECT_FALSE(s.GetBool("window", "fullscreen"));
  EXPECT_THAT(s.GetList("input", "steer_right"), ElementsAre("Right", "D"));
  // ...and the lines around it still count.
  EXPECT_EQ(s.GetInt("window", "width"), 800);
  EXPECT_THAT(s.GetList("input", "steer_left"), ElementsAre("Q"));
  EXPECT_EQ(s.GetString("input", "tilt"), "off");
  EXPECT_EQ(test::ReadFile(file), text);
}

// In the last two cases the setting under the bad header is skipped without a report of its own
// and is not taken as part of [window], so one mistake gives one problem. In SetTwice the first
// value wins: width stays 800, not 1024.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileBadLineTest,
    ::testing::Values(
        BadLine{"NoEquals", "[input]", "dead_zone 0.3", 4, "is not a setting"},
        BadLine{"UnknownKey", "[input]", "deadzone = 0.3", 4, "unknown setting \"deadzone\" in [input]"},
        BadLine{"NotANumber", "[input]", "dead_zone = fast", 4, "not a number from 0.0 to 0.9; using the default 0.15"},
        BadLine{"DeadZoneOutOfRange", "[input]", "dead_zone = 2", 4, "[input] dead_zone = 2: not a number from 0.0"},
        BadLine{"TrailingComment", "[input]", "dead_zone = 0.3 # less", 4, "comments go on a line of their own"},
        BadLine{"NotABool", "[window]", "fullscreen = maybe", 4, "not true or false"},
        BadLine{"SetTwice", "[window]", "width = 1024", 4, "[window] width is already set on line 2"},
        BadLine{"BadKeyName", "[input]", "steer_right = Right, Lef", 4, "\"Lef\" is not a key name"},
        BadLine{"UnknownSection", "[graphix]", "dead_zone = 0.5", 3, "unknown section [graphix]"},
        BadLine{"BrokenHeader", "[input", "dead_zone = 0.5", 3, "is not a section header"}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });

TEST_F(SettingsFileTest, ABadValueIsReportedBeforeALaterDuplicateAndTheDefaultStays) {
  test::WriteFile(file, "[window]\nwidth = 12.5\nwidth = 900\n");
  SettingsFile s(file);
  DeclareSample(s);
  const auto problems = s.Load();
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].line, 2);
  EXPECT_THAT(problems[0].message, HasSubstr("not a whole number from 320 to 7680"));
  EXPECT_EQ(problems[1].line, 3);
  EXPECT_EQ(s.GetInt("window", "width"), 1280);
}

TEST_F(SettingsFileTest, ASettingBeforeAnySectionIsReported) {
  test::WriteFile(file, "width = 900\n[window]\n");
  SettingsFile s(file);
  DeclareSample(s);
  const auto problems = s.Load();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].ToString(), file.string() + ":1: \"width\" comes before any [section]");
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsOneMessageAndEveryDefault) {
  std::filesystem::create_directories(file);  // a folder where the file should be
  SettingsFile s(file);
  DeclareSample(s);
  const auto problems = s.Load();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 0);
  EXPECT_THAT(problems[0].ToString(), StartsWith(file.string() + ": cannot be read"));
  EXPECT_EQ(s.GetInt("window", "width"), 1280);
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST_F(SettingsFileTest, AFolderThatCannotHoldTheFileIsOneMessageAndEveryDefault) {
  test::WriteFile(folder.path() / "data", "not a folder");
  // The parent `data` is a regular file, so the first-run write cannot succeed; Load reports that
  // rather than throwing.
  const auto inside = folder.path() / "data" / "settings.ini";
  SettingsFile s(inside);
  DeclareSample(s);
  const auto problems = s.Load();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_THAT(problems[0].ToString(), StartsWith(inside.string() + ": cannot be created"));
  EXPECT_THAT(s.GetList("input", "steer_left"), ElementsAre("Left", "A"));
}

TEST_F(SettingsFileTest, ReadingAsAnotherTypeOrAnUndeclaredSettingIsAProgrammingError) {
  SettingsFile s(file);
  DeclareSample(s);
  // User mistakes come back from Load as problems, while misuse by code throws. Load is not called
  // here, so these checks rest on the declarations alone: dead_zone was declared as a float,
  // height not at all.
  EXPECT_THROW(s.GetInt("input", "dead_zone"), std::logic_error);
  EXPECT_THROW(s.GetString("window", "height"), std::logic_error);
  EXPECT_THROW(s.DeclareInt("window", "width", 1, 0, 2, ""), std::logic_error);
  // Height is still undeclared, so the throw comes from the default 5 lying outside 0..2.
  EXPECT_THROW(s.DeclareInt("window", "height", 5, 0, 2, ""), std::logic_error);  // default out of range
}

}  // namespace
}  // namespace tr
