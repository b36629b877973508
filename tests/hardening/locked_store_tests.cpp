// Another program holding a write transaction on prefs.sqlite (a backup tool, a player's
// sqlite3 shell): the game plays on without waiting for it, keeps the changes it could
// not store in memory, stores them once the lock is gone, and a run that ends with
// changes still unstored says so and ends with status 1.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

#include "game_process.h"
#include "run_game.h"
#include "stored_state.h"

namespace tr::test {
namespace {

namespace fs = std::filesystem;

// A second connection that takes the database's write lock and keeps it until released.
class OtherProgram {
 public:
  explicit OtherProgram(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  }
  ~OtherProgram() {
    Release();
    sqlite3_close(db_);
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  void Release() {
    if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    held_ = false;
  }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = true;
};

class LockedStore : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path seed = folder.Write("seed.scenario", "0 pref int Coins 1000\n");
    GameRun run = RunGame(Menu({"--frames", "2", "--script", seed.string()}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  std::vector<std::string> Menu(std::vector<std::string> more) const {
    std::vector<std::string> args{"--headless", "--data-dir", data.string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  static long long Dumped(const nlohmann::json& dump, const std::string& key) {
    return dump["prefs"].contains(key) ? dump["prefs"][key]["value"].get<long long>() : -1;
  }

  TempFolder folder;
  fs::path data = folder / "data";
  fs::path file = data / "prefs.sqlite";
};

TEST_F(LockedStore, PurchasesUnderALockStayInMemoryAndARunEndingWithThemUnstoredSaysSoWithStatusOne) {
  const fs::path script = folder.Write("buy.scenario",
                                       "2 call MainMenu MenuGlowne BuyEnergy\n"
                                       "4 call MainMenu MenuGlowne BuyEnergy\n"
                                       "6 dump prefs\n");
  GameRun run;
  {
    OtherProgram other(file);
    run = RunGameWithin(Menu({"--frames", "8", "--script", script.string()}), 120);
  }
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const auto dumps = run.dumps("prefs");
  ASSERT_EQ(dumps.size(), 1u) << run.out;
  EXPECT_EQ(Dumped(dumps[0], "Coins"), 800) << "both purchases went through: " << dumps[0].dump();
  EXPECT_EQ(Dumped(dumps[0], "LiczbaBoostow"), 6);
  EXPECT_NE(run.err.find(file.string() + ": the settings database is locked by another program"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(file.string() + ": cannot store \"Coins\", \"LiczbaBoostow\" (database is locked); the run "
                                         "ends with these changes not stored"),
            std::string::npos)
      << run.err;
  const StoredState stored = ReadStoredState(data);
  EXPECT_EQ(stored.Int("Coins"), 1000) << "nothing half stored";
  EXPECT_FALSE(stored.Has("LiczbaBoostow"));
}

TEST_F(LockedStore, ChangesKeptDuringALockAreStoredWithALaterFrameOnceItIsGone) {
  // Dumps every frame: the game runs ahead only as far as the output pipe lets it.
  std::string text = "2 call MainMenu MenuGlowne BuyEnergy\n";
  for (int f = 3; f < 3000; ++f) text += std::to_string(f) + " dump prefs\n";
  text += "1500 call MainMenu MenuGlowne BuyEnergy\n";
  const fs::path script = folder.Write("buy.scenario", text);
  OtherProgram other(file);
  GameProcess game(Menu({"--script", script.string()}), "", folder / "err");
  std::optional<std::string> line = game.ReadLine();
  ASSERT_TRUE(line) << ReadFile(folder / "err");
  EXPECT_EQ(Dumped(nlohmann::json::parse(*line), "Coins"), 900) << *line;
  EXPECT_EQ(ReadStoredState(data).Int("Coins"), 1000) << "not stored while the lock is held";
  other.Release();
  std::string last;
  while ((line = game.ReadLine())) last = *line;
  EXPECT_EQ(game.Wait(), 0) << ReadFile(folder / "err");
  EXPECT_EQ(Dumped(nlohmann::json::parse(last), "Coins"), 800) << last;
  const StoredState stored = ReadStoredState(data);
  EXPECT_EQ(stored.Int("Coins"), 800);
  EXPECT_EQ(stored.Int("LiczbaBoostow"), 6);
  EXPECT_NE(ReadFile(folder / "err").find(file.string() + ": stored again"), std::string::npos)
      << ReadFile(folder / "err");
}

}  // namespace
}  // namespace tr::test
