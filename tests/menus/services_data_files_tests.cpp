// The games service's files in the data folder as a player's machine may have them: text
// that is not UTF-8, files that are not files, links, and keys of a newer version. Each
// case is a real headless run of the phone menu that posts the lifetime coins.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "menus/game_services_ids.h"
#include "platform/services/local_game_services.h"
#include "run_game.h"

namespace tr::test {
namespace {

namespace fs = std::filesystem;

const std::string kPost =
    "1 pref int Coinpoints 345\n"
    "3 call MainMenu MenuGlowne UIButtonActivateLeaderboard\n";

// Runs the phone menu as USER `user`; the child is stopped after half a minute so that a
// run that hangs fails instead of holding the suite.
class ServicesDataFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* user = std::getenv("USER")) savedUser_ = user;
  }
  void TearDown() override {
    if (savedUser_)
      setenv("USER", savedUser_->c_str(), 1);
    else
      unsetenv("USER");
  }
  GameRun Run(const std::string& user = "trail-tester") {
    setenv("USER", user.c_str(), 1);
    const fs::path script = folder.Write("post.scenario", kPost);
    return RunGameWithin({"--headless", "--data-dir", data.string(), "--script", script.string(), "--frames", "5"}, 30);
  }
  nlohmann::json Record() const { return nlohmann::json::parse(ReadFile(file)); }
  // The scores on the default leaderboard: user id -> score.
  std::map<std::string, long long> Scores() const {
    std::map<std::string, long long> scores;
    const nlohmann::json record = Record();
    const auto board = record["leaderboards"].find(GameServicesIds{}.leaderboard_best_players);
    if (board == record["leaderboards"].end()) return scores;
    for (const auto& [uid, entry] : board->items()) scores[uid] = entry["score"].get<long long>();
    return scores;
  }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  TempFolder folder;
  fs::path data = folder / "data";
  fs::path file = data / LocalGameServices::kFileName;
  fs::path settings = data / "settings.ini";

 private:
  std::optional<std::string> savedUser_;
};

TEST_F(ServicesDataFiles, ASettingThatIsNotUtf8IsReportedAtItsLineAndTheScoreIsStillSaved) {
  folder.Write("data/settings.ini", "[games_service]\n# mine\nleaderboard_best_players = caf\xe9\n");
  GameRun run = Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Count(run.err, settings.string() + ":3: [games_service] leaderboard_best_players = caf\\xe9: not UTF-8"),
            1)
      << run.err;
  EXPECT_EQ(run.err.find("error in a game handler"), std::string::npos) << run.err;
  EXPECT_EQ(Scores(), (std::map<std::string, long long>{{LocalUserIdFor("trail-tester"), 345}}));
}

TEST_F(ServicesDataFiles, AUserNameThatIsNotUtf8IsShownWithReplacementCharactersAndSaved) {
  GameRun run = Run("\xe9ric");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string shown = "\xEF\xBF\xBDric";
  EXPECT_NE(run.err.find("Authentication successful\nUsername: " + shown + "\n"), std::string::npos) << run.err;
  ASSERT_TRUE(fs::is_regular_file(file)) << run.err;
  const nlohmann::json record = Record();
  ASSERT_EQ(record["players"].size(), 1u) << record.dump();
  EXPECT_EQ(record["players"].begin().value()["name"], shown);
  EXPECT_EQ(Scores().size(), 1u) << record.dump();
}

// A file that is not a regular file of a sane size: one line naming it and the reason,
// and the game plays on with the defaults.
struct OddFile {
  std::string name;
  std::string file;    // in the data folder
  std::string make;    // "fifo", "zero" (a link to /dev/zero) or "huge" (a sparse file)
  std::string reason;  // part of the one line
};

void PrintTo(const OddFile& c, std::ostream* out) { *out << c.name; }

class OddDataFile : public ServicesDataFiles, public ::testing::WithParamInterface<OddFile> {};

TEST_P(OddDataFile, IsReportedInOneLineAndTheGameStartsWithDefaults) {
  const OddFile& c = GetParam();
  fs::create_directories(data);
  const fs::path path = data / c.file;
  if (c.make == "fifo") {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  } else if (c.make == "zero") {
    fs::create_symlink("/dev/zero", path);
  } else {
    folder.Write("data/" + c.file, "");
    fs::resize_file(path, 512ull * 1024 * 1024);
  }
  GameRun run = Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Count(run.err, path.string() + ": "), 1) << run.err;
  EXPECT_NE(run.err.find(path.string() + ": " + c.reason), std::string::npos) << run.err;
  EXPECT_EQ(fs::symlink_status(path).type(), c.make == "fifo"   ? fs::file_type::fifo
                                             : c.make == "zero" ? fs::file_type::symlink
                                                                : fs::file_type::regular)
      << "left as it is";
}

INSTANTIATE_TEST_SUITE_P(
    Services, OddDataFile,
    ::testing::Values(OddFile{"SettingsPipe", "settings.ini", "fifo", "cannot be read (not a regular file)"},
                      OddFile{"SettingsEndless", "settings.ini", "zero", "cannot be read (not a regular file)"},
                      OddFile{"SettingsHuge", "settings.ini", "huge", "cannot be read (larger than 1 MiB)"},
                      OddFile{"RecordPipe", "games_services.json", "fifo", "cannot be read (not a regular file)"},
                      OddFile{"RecordEndless", "games_services.json", "zero", "cannot be read (not a regular file)"},
                      OddFile{"RecordHuge", "games_services.json", "huge", "cannot be read (larger than 64 MiB)"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ServicesDataFiles, LinkedFilesAreReadAndTheRecordIsWrittenThroughItsLink) {
  const fs::path elsewhere = folder / "synced";
  folder.Write("synced/settings.ini", "[games_service]\nleaderboard_best_players = CgkI7linked0000001\n");
  const std::string before =
      "{\"format\": 1, \"players\": {}, \"leaderboards\": {}, \"cloud\": {\"device\": \"laptop\"}, \"note\": 7}";
  folder.Write("synced/games_services.json", before);
  fs::create_directories(data);
  fs::create_symlink(elsewhere / "settings.ini", settings);
  fs::create_symlink(elsewhere / "games_services.json", file);

  GameRun run = Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(fs::symlink_status(file).type(), fs::file_type::symlink) << "the link is kept";
  const nlohmann::json record = nlohmann::json::parse(ReadFile(elsewhere / "games_services.json"));
  EXPECT_EQ(record["leaderboards"]["CgkI7linked0000001"][LocalUserIdFor("trail-tester")]["score"], 345)
      << "the linked settings were read: " << record.dump();
  EXPECT_EQ(record["cloud"], (nlohmann::json{{"device", "laptop"}})) << "keys of another version are kept";
  EXPECT_EQ(record["note"], 7);
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 2)
      << "no side file left behind";
}

}  // namespace
}  // namespace tr::test
