// Bad input gets one clear line naming the file, the place and the reason, exit status 2,
// and leaves what is stored alone.

#include <gtest/gtest.h>

#include "run_game.h"

namespace tr::test {
namespace {

// The stderr text of a failed run, with the trailing newline and any usage text dropped.
std::string FirstLine(const std::string& err) { return err.substr(0, err.find('\n')); }

// One command line and the mistake it must be told about.
struct UsageCase {
  std::vector<std::string> args;
  std::string expected;  // part of the one error line
};

// No case passes --headless or a data folder, so each relies on the arguments being refused before
// a game starts. The two "not both" rows cover options that are valid alone and clash only
// together.
TEST(BadInput, CommandLineMistakes) {
  const std::vector<UsageCase> cases = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "--frames wants a whole number"},
      {{"--frames", "-3"}, "--frames wants a whole number of 0 or more"},
      {{"--seconds", "0"}, "--seconds wants a number of seconds above 0"},
      {{"--frames", "3", "--seconds", "1"}, "not both"},
      {{"--frame-dt", "5"}, "--frame-dt wants at most 1 second"},
      {{"--size", "12by4"}, "--size wants WIDTHxHEIGHT"},
      {{"--windowed", "--fullscreen"}, "not both"},
      {{"--turbo"}, "unknown option '--turbo'"},
      {{"--validate", "--autopilot"}, "--validate only checks the scenes"},
  };
  for (const auto& c : cases) {
    GameRun run = RunGame(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.expected;
    // rfind with position 0 matches only at the very start, so this is a prefix test. Both text
    // checks look at the first line alone, because usage text may follow it.
    EXPECT_EQ(FirstLine(run.err).rfind("trailrider: ", 0), 0u) << run.err;
    EXPECT_NE(FirstLine(run.err).find(c.expected), std::string::npos) << run.err;
  }
}

struct FileCase {
  std::string name;
  std::string text;
  std::string place;     // "FILE:LINE" or "FILE:LINE:COLUMN" after the file name
  std::string expected;  // part of the message
};

TEST(BadInput, ScenarioErrorsNameFileAndLine) {
  const std::vector<FileCase> cases = {
      {"verb", "0 dump prefs\n5 jump high\n", ":2: ", "unknown command 'jump'"},
      {"frame", "x dump prefs\n", ":1: ", "frame number"},
      {"quote", "# fine\n\n3 keydown \"joystick button 0\n", ":3: ", "unclosed double quote"},
      {"count", "0 axis Horizontal\n", ":1: ", "'axis' wants: axis NAME VALUE"},
      {"number", "0 pref int Coins lots\n", ":1: ", "whole number"},
      {"dump", "0 dump everything\n", ":1: ", "unknown dump 'everything'"},
      {"active", "0 activate Panel yes\n", ":1: ", "0 or 1"},
      {"missing object", "0 press NoSuchButton\n", ":1: ", "no object 'NoSuchButton'"},
      {"missing operation", "0 call Holder GlobalControl Fly\n", ":1: ", "has no operation 'Fly'"},
      {"bad field", "0 set Holder/GlobalControl nothing 1\n", ":1: ", "unknown field 'nothing'"},
      {"bad scene", "0 load 9\n", ":1: ", "scene index 9"},
  };
  for (const auto& c : cases) {
    // A new folder for each case keeps settings stored by one run out of the next.
    TempFolder data;
    auto script = data.Write("s.scenario", c.text);
    GameRun run = RunGame({"--headless", "--flow", FixturePath("foundation/list.json").string(), "--data-dir",
                           (data / "d").string(), "--script", script.string()});
    EXPECT_EQ(run.exitCode, 2) << c.name;
    // File errors open with the path itself, without the "trailrider: " that command line mistakes
    // carry.
    EXPECT_EQ(run.err.rfind(script.string() + c.place, 0), 0u) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << c.name << ": " << run.err;
  }
}

TEST(BadInput, SceneFileErrorsNameFileLineAndColumn) {
  const std::vector<FileCase> cases = {
      {"json", "{\n  \"objects\": [\n    { \"name\": \"A\" },,\n  ]\n}\n", ":3:21: ", "expected a value"},
      {"component", "{\"objects\": [\n {\"name\": \"A\", \"components\": [{\"type\": \"Rocket\"}]}]}",
       ":2:40: ", "unknown component 'Rocket'"},
      {"field",
       "{\"objects\": [{\"name\": \"A\", \"components\": [\n{\"type\": \"UiText\", \"fields\": {\"txt\": \"x\"}}]}]}",
       ":2:31: ", "unknown field 'txt' of UiText"},
      {"type",
       "{\"objects\": [{\"name\": \"A\", \"components\": [\n{\"type\": \"UiText\", \"fields\": {\"text\": 5}}]}]}",
       ":2:39: ", "wants a string"},
      {"reference",
       "{\"objects\": [{\"name\": \"A\", \"components\": [\n{\"type\": \"PanelSwitch\", \"fields\": {\"target\": "
       "\"@B\"}}]}]}",
       ":2:46: ", "missing object 'B'"},
      {"operation",
       "{\"objects\": [{\"name\": \"A\", \"components\": [\n{\"type\": \"UiButton\", \"fields\": {\"onPress\": "
       "[\"A/UiButton.Launch\"]}}]}]}",
       ":2:45: ", "no operation Launch"},
      {"parent", "{\"objects\": [{\"name\": \"A\", \"parent\": \"Z\"}]}", ":1:38: ", "parent 'Z'"},
  };
  for (const auto& c : cases) {
    TempFolder data;
    auto scene = data.Write("bad.json", c.text);
    // The list names the scene by bare file name, while the error is expected to start with the
    // scene's full path. Both files therefore sit in the same folder.
    auto list = data.Write("list.json", "{\"scenes\": [\"bad.json\"]}");
    GameRun run =
        RunGame({"--headless", "--flow", list.string(), "--data-dir", (data / "d").string(), "--frames", "1"});
    EXPECT_EQ(run.exitCode, 2) << c.name;
    EXPECT_EQ(run.err.rfind(scene.string() + c.place, 0), 0u) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << c.name << ": " << run.err;
    // --validate finds the same error.
    GameRun check = RunGame({"--validate", "--flow", list.string()});
    EXPECT_EQ(check.exitCode, 2) << c.name;
    // Unlike the run above, this accepts the place anywhere in the output, not just at its start.
    EXPECT_NE(check.err.find(scene.string() + c.place), std::string::npos) << c.name << ": " << check.err;
  }
}

TEST(BadInput, SceneListNamingAMissingFile) {
  TempFolder data;
  auto list = data.Write("list.json", "{\"scenes\": [\n  \"gone.json\"\n]}");
  GameRun run = RunGame({"--headless", "--flow", list.string(), "--data-dir", (data / "d").string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err.rfind(list.string() + ":2:3: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("does not exist"), std::string::npos) << run.err;
}

// The data folder is the temporary folder itself, not a "d" inside it, so that the run opens the
// prefs.sqlite written here.
TEST(BadInput, DamagedSettingsDatabaseIsReportedAndKept) {
  TempFolder data;
  const std::string garbage = "this is not a settings database, just some words\n";
  auto db = data.Write("prefs.sqlite", garbage);
  GameRun run = RunGame({"--headless", "--flow", FixturePath("foundation/list.json").string(), "--data-dir",
                         data.path().string(), "--frames", "2"});
  EXPECT_EQ(run.exitCode, 2);
  // The first newline must also be the last character, which makes it exactly one line. Empty
  // output would pass too, since npos equals size() - 1 when the size is 0; the path check below
  // rules that out.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  EXPECT_EQ(run.err.rfind(db.string(), 0), 0u) << run.err;
  // Comparing the whole content shows that the file was neither replaced by a new database nor
  // added to.
  EXPECT_EQ(ReadFile(db), garbage);
}

}  // namespace
}  // namespace tr::test
