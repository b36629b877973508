// Headless runs of the foundation fixture through the real command line.

#include <gtest/gtest.h>

#include "run_game.h"

namespace tr::test {
namespace {

// Starts the game headless on a small fixture flow and reads back the JSON lines it prints. Each
// test gives the run a temporary data folder, adds a script or benchmark options to the shared
// arguments, and checks the exit code before looking at the dumps. The dumps are picked out by
// kind and come in the order the script asked for them, so the indexes below follow ride.scenario.
// Stored values live in the data folder, which is how one test carries them from one run to the
// next.
std::vector<std::string> FixtureArgs(const TempFolder& data) {
  return {"--headless", "--flow", FixturePath("foundation/list.json").string(), "--data-dir", data.path().string()};
}

TEST(ScenarioRun, FixtureDumpsWhatTheScriptAsks) {
  TempFolder data;
  auto args = FixtureArgs(data);
  args.insert(args.end(), {"--script", FixturePath("foundation/ride.scenario").string()});
  GameRun run = RunGame(args);
  // Stops here on a failed run and shows its error output; the checks below index into dumps that
  // would not be there.
  ASSERT_EQ(run.exitCode, 0) << run.err;

  auto scenes = run.dumps("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0],
            (nlohmann::json{{"frame", 0}, {"dump", "scene"}, {"index", 0}, {"name", "first"}, {"sequences", 0}}));
  EXPECT_EQ(scenes[1]["index"], 1);
  EXPECT_EQ(scenes[1]["name"], "second");

  auto prefs = run.dumps("prefs");
  ASSERT_EQ(prefs.size(), 2u);
  // A fresh data folder holds only the stock vehicle, stored on the first start of any flow.
  EXPECT_EQ(prefs[0]["prefs"], (nlohmann::json{{"FirstTime", {{"type", "int"}, {"value", 1}}},
                                               {"TopSpeed", {{"type", "int"}, {"value", 76}}},
                                               {"Traction", {{"type", "int"}, {"value", 1}}}}));
  EXPECT_EQ(prefs[1]["prefs"]["Coins"], (nlohmann::json{{"type", "int"}, {"value", 500}}));
  // 1.5 has an exact binary form, so comparing for equality is sound even though the value is
  // stored as a float. The same goes for 2.25 in the restart test.
  EXPECT_EQ(prefs[1]["prefs"]["kalorie"], (nlohmann::json{{"type", "float"}, {"value", 1.5}}));

  auto fields = run.dumps("field");
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0]["value"], 3);
  EXPECT_EQ(fields[0]["frame"], 4);
  // The first holder survives the load with its value; the second scene's copy is gone.
  EXPECT_EQ(fields[1]["value"], 3);
  auto holders = run.dumps("components");
  ASSERT_EQ(holders.size(), 1u);
  EXPECT_EQ(holders[0]["objects"], nlohmann::json::array({"Holder"}));

  auto objects = run.dumps("object");
  ASSERT_EQ(objects.size(), 5u);
  EXPECT_EQ(objects[0]["active"], false);
  EXPECT_EQ(objects[0]["position"], nlohmann::json::array({1, 2, 3}));
  EXPECT_EQ(objects[1]["active"], true);    // pressed
  EXPECT_EQ(objects[2]["live"], true);      // the child is live with its parent
  EXPECT_EQ(objects[2]["position"][0], 2);  // parent turned 90 degrees: local +Z is world +X
  EXPECT_EQ(objects[3]["active"], false);   // released
  // Asking for an object that does not exist is not an error: the run carries on and the dump says
  // `exists` is false, with no position or active state.
  EXPECT_EQ(objects[4], (nlohmann::json{{"frame", 12}, {"dump", "object"}, {"name", "Nothing"}, {"exists", false}}));

  auto texts = run.dumps("text");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]["text"], "first scene");
  EXPECT_EQ(texts[1]["text"], "second scene");
}

TEST(ScenarioRun, StoredValuesSurviveARestart) {
  TempFolder data;
  TempFolder scripts;
  auto write = scripts.Write("write.scenario", "0 pref int Coins 42\n0 pref float przejechaneflofull 2.25\n");
  auto read = scripts.Write("read.scenario", "0 dump prefs\n");
  auto args = FixtureArgs(data);
  args.insert(args.end(), {"--script", write.string()});
  ASSERT_EQ(RunGame(args).exitCode, 0);
  // The arguments are built afresh so the writing script is not passed again. The data folder is
  // the same one, and it is all the two runs share, so the values can only have come from disk.
  args = FixtureArgs(data);
  args.insert(args.end(), {"--script", read.string()});
  GameRun second = RunGame(args);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  auto prefs = second.dumps("prefs");
  ASSERT_EQ(prefs.size(), 1u);
  EXPECT_EQ(prefs[0]["prefs"]["Coins"]["value"], 42);
  EXPECT_EQ(prefs[0]["prefs"]["przejechaneflofull"]["value"], 2.25);
}

TEST(ScenarioRun, BenchmarkPrintsOneJsonLine) {
  TempFolder data;
  auto args = FixtureArgs(data);
  args.insert(args.end(), {"--frames", "120", "--benchmark"});
  GameRun run = RunGame(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto all = run.dumps();
  // No script is given, so the benchmark line is the only JSON the run prints.
  ASSERT_EQ(all.size(), 1u);
  const auto& b = all[0];
  EXPECT_EQ(b["frames"], 120);
  // 120 frames of 1/60 s each make 2 s. This is simulated time, so it does not depend on how fast
  // the machine is.
  EXPECT_NEAR(b["simulated_seconds"].get<double>(), 2.0, 1e-9);
  for (const char* key : {"wall_seconds", "ratio", "peak_memory_kib"}) EXPECT_TRUE(b.contains(key)) << key;
}

TEST(ScenarioRun, ValidateChecksBothSceneLists) {
  GameRun run = RunGame({"--validate"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The exit code alone would not show that the check reported its result, so the message is
  // looked for as well.
  EXPECT_NE(run.out.find("no errors"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tr::test
