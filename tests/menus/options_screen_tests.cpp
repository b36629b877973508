// The player's options screens in real headless runs of the main menu: volumes reach the
// audio device at once, and a rebinding swaps a key another action used, is written into
// settings.ini line by line (the player's comments and unknown lines kept) and holds at
// the next start.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "run_game.h"

namespace tr::test {
namespace {

namespace fs = std::filesystem;

// Starts and ends with a space, so a frame number goes directly before it and the operation
// directly after.
const std::string kCall = " call Options OptionsScreen ";

// The caller passes the same data path to a second call to play the next start of the game; only
// the scenario file is replaced.
GameRun RunMenu(const fs::path& data, const std::string& script, const TempFolder& folder) {
  const fs::path file = folder.Write("options.scenario", script);
  return RunGame({"--headless", "--data-dir", data.string(), "--script", file.string()});
}

// Matches on the object, under either of the two keys a dump may carry it in, and not on the field
// name. Returns a JSON null when there is no match, which the two readers below turn into a value
// that fails the comparison.
nlohmann::json Dump(const GameRun& run, const std::string& kind, const std::string& subject, long frame) {
  for (const auto& d : run.dumps(kind)) {
    if (d["frame"] == frame && (d.value("name", "") == subject || d.value("object", "") == subject)) return d;
  }
  return nullptr;
}

std::string Text(const GameRun& run, const std::string& object, long frame) {
  const nlohmann::json d = Dump(run, "text", object, frame);
  return d.is_null() ? "(no dump)" : d["text"].get<std::string>();
}

// -1 lies outside the range of a volume, so a missing dump or a null value cannot pass for
// silence.
double DeviceVolume(const GameRun& run, const std::string& object, long frame) {
  const nlohmann::json d = Dump(run, "field", object, frame);
  return d.is_null() || d["value"].is_null() ? -1.0 : d["value"].get<double>();
}

// One row is a settings file, a list of operations and the result on the device and on the screen.
// The music and effects columns are products with the master volume, while the texts show each
// setting alone.
struct VolumeCase {
  std::string name;
  std::string settings;     // settings.ini before the run ("" for none)
  std::string operations;   // calls at frame 3, in order
  double music, effects;    // what the device plays the music and an effect at
  std::string master, musicText;
};

// GoogleTest finds this overload by the argument's type and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const VolumeCase& c, std::ostream* out) { *out << c.name; }

class Volumes : public ::testing::TestWithParam<VolumeCase> {};

// The volumes are checked twice: two frames after the calls, and in a second run that makes no
// call and so can only have them from what was saved.
TEST_P(Volumes, ReachTheAudioDeviceAtOnceAndAreKept) {
  const VolumeCase& c = GetParam();
  TempFolder folder;
  const fs::path data = folder / "data";
  if (!c.settings.empty()) folder.Write("data/settings.ini", c.settings);
  std::string script = "2 dump prefs\n2" + kCall + "OpenSound\n";
  // Splits the operations at single spaces. In "MasterDown MasterDown" the first space is at 10,
  // so the first name is characters 0 to 9 and the next starts at 11. For the last name find
  // returns npos, and substr cuts the oversized length at the end of the text. An empty list skips
  // the loop.
  for (std::size_t at = 0; at < c.operations.size();) {
    const std::size_t space = c.operations.find(' ', at);
    script += "3" + kCall + c.operations.substr(at, space - at) + "\n";
    at = space == std::string::npos ? c.operations.size() : space + 1;
  }
  // The effects sample plays on the options' own source, which has no clip: an effect.
  script += "3" + kCall + "EffectsDown\n3" + kCall + "EffectsUp\n";
  // The effects volume was moved down and then up, which leaves it where it was. The other order
  // would not: at 100 the step up is stopped, and the step down would then leave 95.
  script += "5 dump field Music/AudioSource deviceVolume\n5 dump field Options/AudioSource deviceVolume\n"
            "5 dump text MasterText\n5 dump text MusicVolumeText\n5 dump prefs\n";
  GameRun run = RunMenu(data, script, folder);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps("prefs").size(), 2u);
  // The dumps of frames 2 and 5, before and after the changes.
  EXPECT_EQ(run.dumps("prefs")[1]["prefs"], run.dumps("prefs")[0]["prefs"]) << "nothing of this in prefs.sqlite";
  EXPECT_NEAR(DeviceVolume(run, "Music", 5), c.music, 1e-5) << run.out;
  EXPECT_NEAR(DeviceVolume(run, "Options", 5), c.effects, 1e-5) << run.out;
  EXPECT_EQ(Text(run, "MasterText", 5), c.master);
  EXPECT_EQ(Text(run, "MusicVolumeText", 5), c.musicText);

  // The next start plays at the same volumes.
  GameRun again = RunMenu(data, "3 dump field Music/AudioSource deviceVolume\n", folder);
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NEAR(DeviceVolume(again, "Music", 3), c.music, 1e-5) << again.out;
}

// A step is 5 %. From a master of 5 the first step reaches 0 and the second stays there, which
// silences the music although its own setting is still 100. A hand-written 42 goes up to 45, the
// next multiple of 5, not to 47.
INSTANTIATE_TEST_SUITE_P(
    Options, Volumes,
    ::testing::Values(
        VolumeCase{"Untouched", "", "", 1.0, 1.0, "MASTER  100 %", "MUSIC  100 %"},
        VolumeCase{"MasterScalesBoth", "", "MasterDown MasterDown", 0.9, 0.9, "MASTER  90 %", "MUSIC  100 %"},
        VolumeCase{"MusicOnly", "", "MusicDown MusicDown MusicDown MusicDown", 0.8, 1.0, "MASTER  100 %",
                   "MUSIC  80 %"},
        VolumeCase{"EffectsOnly", "", "EffectsDown EffectsDown", 1.0, 0.9, "MASTER  100 %", "MUSIC  100 %"},
        VolumeCase{"StopsAtZeroAndAtFull", "[audio]\nmaster_volume = 5\nmusic_volume = 100\n",
                   "MasterDown MasterDown MusicUp", 0.0, 0.0, "MASTER  0 %", "MUSIC  100 %"},
        VolumeCase{"AHandEditedValueSnapsToTheSteps", "[audio]\nmusic_volume = 42\n", "MusicUp", 0.45, 1.0,
                   "MASTER  100 %", "MUSIC  45 %"}),
    [](const auto& info) { return info.param.name; });

// The player's own file: comments, a line the game does not know, keys in their order.
const std::string kPlayersFile =
    "# my settings, keep this comment\n"
    "[keyboard]\n"
    "# L boosts, I am used to it\n"
    "boost   =  L\n"
    "reverse_push = J\n"
    "throttle = Up, W\n"
    "\n"
    "[controller]\n"
    "boost = rightshoulder\n"
    "reverse_push = leftshoulder\n"
    "# end of my file\n";

// The expected text is the complete file, so a lost comment, a moved line or changed spacing
// around an equals sign fails the case.
struct RebindCase {
  std::string name;
  std::string operation;  // RebindKey or RebindButton
  std::string press;      // what the player presses
  std::string expected;   // the player's file after the run
  std::string note;       // what the screen says
};

void PrintTo(const RebindCase& c, std::ostream* out) { *out << c.name; }

class Rebinding : public ::testing::TestWithParam<RebindCase> {};

// In the player's file L is boost and J is reverse push. Binding boost to J must hand L to reverse
// push, so that no action is left without a key and no key serves two; the controller case does
// the same with the shoulder buttons.
TEST_P(Rebinding, SwapsAConflictingBindingAndSurvivesARestartWithTheFileKept) {
  const RebindCase& c = GetParam();
  TempFolder folder;
  const fs::path data = folder / "data";
  folder.Write("data/settings.ini", kPlayersFile);
  // Boost is the fifth action: steer left, steer right, tilt left, tilt right, boost.
  std::string script = "2" + kCall + "OpenControls\n";
  // The four calls share a frame and each of them counts, so the selection moves from the first
  // action to the fifth. Adding or reordering actions changes this number, and the BOOST check at
  // frame 4 reports it.
  for (int i = 0; i < 4; ++i) script += "3" + kCall + "ActionNext\n";
  script += "4 dump text ActionText\n5" + kCall + c.operation + "\n6 dump text KeyText\n6 dump text PadText\n";
  // The press comes three frames after the rebind call, when the screen is already waiting for
  // input, and is released one frame later.
  script += "8 keydown \"" + c.press + "\"\n9 keyup \"" + c.press + "\"\n";
  script += "10 dump text KeyText\n10 dump text PadText\n10 dump text ControlsNote\n";
  GameRun run = RunMenu(data, script, folder);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Text(run, "ActionText", 4), "BOOST");
  EXPECT_EQ(Text(run, "ControlsNote", 10), c.note);
  EXPECT_EQ(ReadFile(data / "settings.ini"), c.expected) << "only the two lines change";
  EXPECT_TRUE(fs::is_regular_file(data / "settings.ini"));
  for (const auto& entry : fs::directory_iterator(data))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << "no side file left";

  // At the next start the screen shows what the file says.
  std::string next = "2" + kCall + "OpenControls\n";
  for (int i = 0; i < 4; ++i) next += "3" + kCall + "ActionNext\n";
  next += "4 dump text KeyText\n4 dump text PadText\n5" + kCall + "ActionNext\n6 dump text KeyText\n6 dump text PadText\n";
  GameRun again = RunMenu(data, next, folder);
  ASSERT_EQ(again.exitCode, 0) << again.err;
  // Only the device that was rebound is checked. Boost is shown at frame 4 and the action after
  // it, reverse push, at frame 6, so the key case expects J and then L.
  const bool keys = c.operation == "RebindKey";
  EXPECT_EQ(Text(again, keys ? "KeyText" : "PadText", 4), keys ? "KEY  J" : "PAD  LEFTSHOULDER");
  EXPECT_EQ(Text(again, keys ? "KeyText" : "PadText", 6), keys ? "KEY  L" : "PAD  RIGHTSHOULDER");
}

// Changes the first match only, in a copy. The searched text must occur: otherwise find returns
// npos and replace throws. The wide spacing of the keyboard's boost line keeps "boost =
// rightshoulder" from matching it.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// The key is pressed as j and written as J, the spelling the file uses. Each row builds its
// expected file with two replacements, one for the action that gains the binding and one for the
// action that gives it up.
INSTANTIATE_TEST_SUITE_P(
    Options, Rebinding,
    ::testing::Values(
        RebindCase{"KeyOfAnotherAction", "RebindKey", "j",
                   Replaced(Replaced(kPlayersFile, "boost   =  L", "boost   =  J"), "reverse_push = J",
                            "reverse_push = L"),
                   "J FOR BOOST; REVERSE PUSH NOW L"},
        RebindCase{"ControllerButtonOfAnotherAction", "RebindButton", "pad:leftshoulder",
                   Replaced(Replaced(kPlayersFile, "boost = rightshoulder", "boost = leftshoulder"),
                            "reverse_push = leftshoulder", "reverse_push = rightshoulder"),
                   "LEFTSHOULDER FOR BOOST; REVERSE PUSH NOW RIGHTSHOULDER"}),
    [](const auto& info) { return info.param.name; });

// The player's file already holds the defaults for the lines it has, so after boost is changed to
// K a reset must give back the original text.
TEST(Options, ResetControlsPutsTheDefaultsBackInTheirLinesOnly) {
  TempFolder folder;
  const fs::path data = folder / "data";
  const std::string changed = Replaced(kPlayersFile, "boost   =  L", "boost   =  K");
  folder.Write("data/settings.ini", changed);
  GameRun run = RunMenu(data, "2" + kCall + "OpenControls\n3" + kCall + "ResetControls\n4 dump text ControlsNote\n", folder);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Text(run, "ControlsNote", 4), "CONTROLS RESET TO THE DEFAULTS");
  const std::string after = ReadFile(data / "settings.ini");
  // The comparison leaves out the final newline and looks no further, so lines that come after the
  // player's text do not fail the test.
  EXPECT_EQ(after.substr(0, kPlayersFile.size() - 1), kPlayersFile.substr(0, kPlayersFile.size() - 1))
      << "the player's lines are as they were, boost back at L:\n" << after;
}

// The stick is held at 0.5 for the whole run, so the shown result changes only through the
// settings.
TEST(Options, TheStickPreviewFollowsTheDeadZoneAndSensitivityAsTheyChange) {
  TempFolder folder;
  const fs::path data = folder / "data";
  GameRun run = RunMenu(data,
                        "1 axis \"Controller stick\" 0.5\n2" + kCall + "OpenControls\n3 dump text StickText\n" + "4" +
                            kCall + "DeadZoneUp\n4" + kCall + "DeadZoneUp\n5 dump text StickText\n5 dump text DeadZoneText\n" +
                            "6" + kCall + "SensitivityUp\n7 dump text StickText\n7 dump text SensitivityText\n",
                        folder);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // What lies beyond the dead zone is stretched to the full range: (0.5 - 0.15) / (1 - 0.15) is
  // 0.41. Two steps up make the dead zone 0.25, and 0.25 / 0.75 gives 0.33. The sensitivity
  // multiplies that result, 0.333 times 1.10, which rounds to 0.37.
  EXPECT_EQ(Text(run, "StickText", 3), "STICK 0.50 > 0.41");  // the default dead zone 0.15
  EXPECT_EQ(Text(run, "DeadZoneText", 5), "DEAD ZONE  0.25");
  EXPECT_EQ(Text(run, "StickText", 5), "STICK 0.50 > 0.33");
  EXPECT_EQ(Text(run, "SensitivityText", 7), "SENSITIVITY  1.10");
  EXPECT_EQ(Text(run, "StickText", 7), "STICK 0.50 > 0.37");
}

}  // namespace
}  // namespace tr::test
