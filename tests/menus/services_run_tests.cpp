// The games service in a real headless run: sign-in on the scene's GameServicesScript and
// the service's file in the data folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "platform/services/local_game_services.h"
#include "run_game.h"

namespace tr::test {
namespace {

namespace fs = std::filesystem;

// The player the child process signs in as.
class ServicesRunTest : public ::testing::Test {
 protected:
  // Keeps the USER of the test process, because setenv changes this process and the child inherits
  // it. If USER was not set, savedUser_ stays empty, which tells TearDown to unset it again
  // instead of leaving an empty string.
  void SetUp() override {
    if (const char* user = std::getenv("USER")) savedUser_ = user;
    setenv("USER", "trail-tester", 1);
  }
  void TearDown() override {
    if (savedUser_)
      setenv("USER", savedUser_->c_str(), 1);
    else
      unsetenv("USER");
  }
  GameRun Run() {
    // The data folder lies inside the test's own TempFolder, so a run finds no record there unless
    // the test wrote one first.
    return RunGame({"--headless", "--flow", FixturePath("services/list.json").string(), "--data-dir", data.string(),
                    "--frames", "3"});
  }

  TempFolder folder;
  fs::path data = folder / "data";
  fs::path file = data / LocalGameServices::kFileName;

 private:
  std::optional<std::string> savedUser_;
};

TEST_F(ServicesRunTest, TheSceneSignsInAndThePlayersFileIsInTheDataFolder) {
  GameRun run = Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The id is computed from the same name SetUp puts in USER, so the log line and the key in the
  // record must both agree with it.
  const std::string id = LocalUserIdFor("trail-tester");
  EXPECT_NE(run.err.find("Authentication successful\nUsername: trail-tester\nUser ID: " + id + "\nIsUnderage: False\n"),
            std::string::npos)
      << run.err;
  ASSERT_TRUE(fs::exists(file));
  LocalServicesRecord record = RecordFromText(ReadFile(file));
  ASSERT_EQ(record.players.size(), 1u);
  EXPECT_EQ(record.players.at(id).name, "trail-tester");
}

TEST_F(ServicesRunTest, ADamagedFileIsReportedOnceAndKeptAsideByTheRun) {
  const std::string damaged = "{\"format\": 1, \"players\": ";
  folder.Write("data/games_services.json", damaged);
  GameRun run = Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::istringstream err(run.err);
  int reports = 0;
  // starts_with gives 0 or 1, so the sum counts the lines that begin with the file's path; a
  // mention later in a line does not count.
  for (std::string line; std::getline(err, line);) reports += line.starts_with(file.string() + ": damaged (");
  EXPECT_EQ(reports, 1) << run.err;
  EXPECT_EQ(ReadFile(data / "games_services.json.damaged"), damaged);
  EXPECT_EQ(RecordFromText(ReadFile(file)).players.size(), 1u) << "a fresh file for the signed-in player";
}

}  // namespace
}  // namespace tr::test
