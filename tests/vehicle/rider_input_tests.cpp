// The rider's controls: the brake value, the brake squeals, the boost button that spends
// the stored count, and the layouts of the two steering types.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "run_game.h"

namespace tr::test {
namespace {

// Drives the game binary headless on the vehicle fixture and checks the rider's controls from what
// it dumps. Ride turns prefs, timed commands and a watch list into one scenario script, runs it,
// and files each dumped value under its name and frame; the tests then compare chosen frames
// before and after a command. Frames last 0.02 s, so 50 of them make a second. Tests assert the
// exit code before reading values, because a lookup with at() throws on a frame that was not
// dumped.
struct Controls {
  GameRun run;
  std::map<std::string, std::map<long, nlohmann::json>> values;  // field or object name -> frame -> value
};

// Writes one dump line per watched item for each frame in [from, to), so a frame a test reads must
// lie below `to`. Prefs and commands are pasted in unchanged, so each of their lines has to end
// with its own newline.
Controls Ride(const std::string& prefs, const std::string& commands, const std::vector<std::string>& watchFields,
              const std::vector<std::string>& watchObjects, long from, long to) {
  TempFolder folder;
  std::ostringstream s;
  s << "0 pref int TopSpeed 76\n0 pref int Traction 1\n" << prefs << commands;
  for (long f = from; f < to; ++f) {
    for (const auto& w : watchFields) s << f << " dump field " << w << "\n";
    for (const auto& o : watchObjects) s << f << " dump object " << o << "\n";
  }
  auto file = folder.Write("s.scenario", s.str());
  Controls c;
  c.run = RunGame({"--headless", "--flow", FixturePath("vehicle/list.json").string(), "--data-dir",
                   (folder / "data").string(), "--frame-dt", "0.02", "--script", file.string()});
  for (const auto& d : c.run.dumps()) {
    long f = d["frame"].get<long>();
    // The key is the bare field name, without its object and component: "Player/CarUserControl v"
    // is stored as "v", so two watched fields with the same name would overwrite each other. A
    // dump without a value becomes null instead of throwing here.
    if (d["dump"] == "field") c.values[d["field"].get<std::string>()][f] = d.value("value", nlohmann::json());
    if (d["dump"] == "object") c.values[d["name"].get<std::string>()][f] = d["active"];
  }
  return c;
}

TEST(RiderInput, BrakeValueFromTheButtonAndTheLever) {
  // The controls find the vehicle 1 s after they start (frame 50).
  const std::string commands =
      "60 press BrakeTilt\n"                            // on-screen brake: -9
      "80 keydown \"joystick button 1\"\n"              // with the lever as well: -1
      "100 release BrakeTilt\n"                         // lever alone: -1
      "120 keyup \"joystick button 1\"\n"               // nothing: 0
      "140 activate RideGate 0\n150 press BrakeTilt\n"  // gate closed: the value stays
      "170 keydown \"joystick button 1\"\n";            // and the lever does nothing
  Controls c = Ride("", commands, {"Player/CarUserControl v"}, {}, 55, 190);
  ASSERT_EQ(c.run.exitCode, 0) << c.run.err;
  auto v = [&](long f) { return c.values["v"].at(f).get<double>(); };
  EXPECT_EQ(v(58), 0);
  EXPECT_EQ(v(70), -9);
  EXPECT_EQ(v(90), -1);
  EXPECT_EQ(v(110), -1);
  // Back at 0 before the gate closes in frame 140, so the two zeros below show that input is
  // ignored: with the gate open the same button gave -9 and the lever -1.
  EXPECT_EQ(v(130), 0);
  EXPECT_EQ(v(160), 0) << "brake held while the gate is closed keeps the last value";
  EXPECT_EQ(v(185), 0);
}

TEST(RiderInput, HeldLeverAlternatesTheTwoSquealsAbout4Point1SecondsApart) {
  Controls c = Ride("", "100 keydown \"joystick button 1\"\n", {"Player/AudioSource lastOneShot"}, {}, 100, 760);
  ASSERT_EQ(c.run.exitCode, 0) << c.run.err;
  std::vector<std::pair<long, std::string>> squeals;
  long lastFrame = -1;
  for (auto& [f, shot] : c.values["lastOneShot"]) {
    // The field goes on reporting the same cue in later frames, so a cue counts only when its own
    // start frame changes.
    if (shot.is_null() || shot["frame"].get<long>() == lastFrame) continue;
    lastFrame = shot["frame"].get<long>();
    std::string clip = shot["clip"];
    // A prefix test: rfind limited to position 0 matches only at the start of the clip name.
    if (clip.rfind("brake-squeal", 0) == 0) squeals.emplace_back(lastFrame, clip);
  }
  ASSERT_GE(squeals.size(), 3u);
  EXPECT_EQ(squeals[0].second, "brake-squeal-1");
  EXPECT_EQ(squeals[1].second, "brake-squeal-2");
  EXPECT_EQ(squeals[2].second, "brake-squeal-1");
  EXPECT_NEAR(squeals[0].first, 100 + 5, 1) << "0.1 s after the lever goes down";
  // 4.1 s / 0.02 s = 205 frames, so the squeals fall near frames 105, 310 and 515, well inside the
  // window that ends at 760.
  EXPECT_NEAR(squeals[1].first - squeals[0].first, 205, 2);
  EXPECT_NEAR(squeals[2].first - squeals[1].first, 205, 2);
}

TEST(RiderInput, OneStoredBoostIsSpentByOnePressThenTheButtonHides) {
  Controls c = Ride("0 pref int LiczbaBoostow 1\n", "100 press BoostButton\n101 release BoostButton\n",
                    {"Player/CarController power"}, {"BoostButton"}, 95, 140);
  ASSERT_EQ(c.run.exitCode, 0) << c.run.err;
  EXPECT_TRUE(c.values["BoostButton"].at(99).get<bool>()) << "shown while a boost is held";
  EXPECT_FALSE(c.values["BoostButton"].at(101).get<bool>());
  EXPECT_EQ(c.values["power"].at(110).get<double>(), 1.0) << "the boost runs without the throttle";
  // The count display and the store.
  TempFolder folder;
  // A second run is needed because Ride keeps only field and object dumps, not text or prefs. The
  // press in frame 102 comes after the button has hidden and must leave the count at 0.
  auto file =
      folder.Write("s.scenario",
                   "0 pref int LiczbaBoostow 1\n20 dump text BoostCount\n100 press BoostButton\n"
                   "101 release BoostButton\n102 press BoostButton\n110 dump text BoostCount\n110 dump prefs\n");
  GameRun run = RunGame({"--headless", "--flow", FixturePath("vehicle/list.json").string(), "--data-dir",
                         (folder / "data").string(), "--frame-dt", "0.02", "--script", file.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto texts = run.dumps("text");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]["text"], "1");
  EXPECT_EQ(texts[1]["text"], "0");
  EXPECT_EQ(run.dumps("prefs")[0]["prefs"]["LiczbaBoostow"]["value"], 0) << "the hidden button cannot spend again";
}

TEST(RiderInput, NoStoredBoostHidesTheButtonFromTheStart) {
  // No count is written to the prefs, and the data folder belongs to this call alone, so a boost
  // stored by another test cannot show the button.
  Controls c = Ride("", "", {}, {"BoostButton"}, 1, 3);
  ASSERT_EQ(c.run.exitCode, 0) << c.run.err;
  EXPECT_FALSE(c.values["BoostButton"].at(2).get<bool>());
}

TEST(RiderInput, LayoutsOfTheSteeringTypes) {
  struct Case {
    int type;
    bool arrows, brakeTilt, brakeArrows;
  };
  // Type 2 keeps the scene's layout, where everything is shown.
  for (Case k : {Case{0, false, true, false}, Case{1, true, false, true}, Case{2, true, true, true}}) {
    // The window [2, 3) dumps just frame 2, and each case starts its own game with the type stored
    // in frame 0.
    Controls c = Ride("0 pref int TypSterowania " + std::to_string(k.type) + "\n", "", {},
                      {"LeftArrow", "RightArrow", "BrakeTilt", "BrakeArrows"}, 2, 3);
    ASSERT_EQ(c.run.exitCode, 0) << c.run.err;
    EXPECT_EQ(c.values["LeftArrow"].at(2).get<bool>(), k.arrows) << k.type;
    EXPECT_EQ(c.values["RightArrow"].at(2).get<bool>(), k.arrows) << k.type;
    EXPECT_EQ(c.values["BrakeTilt"].at(2).get<bool>(), k.brakeTilt) << k.type;
    EXPECT_EQ(c.values["BrakeArrows"].at(2).get<bool>(), k.brakeArrows) << k.type;
  }
}

TEST(RiderInput, ArrowButtonsSteerAndBothTogetherSteerRight) {
  // LeftArrow is never released, so from frame 100 both arrows are held. The value then goes from
  // -0.6 to 0.6 rather than to 0: right wins, the two do not cancel out.
  Controls c = Ride("0 pref int TypSterowania 1\n", "60 press LeftArrow\n100 press RightArrow\n",
                    {"Player/CarController TouchSteering"}, {}, 55, 120);
  ASSERT_EQ(c.run.exitCode, 0) << c.run.err;
  EXPECT_EQ(c.values["TouchSteering"].at(58).get<double>(), 0.0);
  EXPECT_FLOAT_EQ(c.values["TouchSteering"].at(80).get<float>(), -0.6f);
  EXPECT_FLOAT_EQ(c.values["TouchSteering"].at(110).get<float>(), 0.6f);
}

}  // namespace
}  // namespace tr::test
