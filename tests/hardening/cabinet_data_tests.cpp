// A damaged cabinet bookkeeping database: the game and --bookkeeping each say so in one
// line naming the file and the reason, exit with status 2, and leave the file exactly as
// it was.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "run_game.h"

namespace tr::test {
namespace {

namespace fs = std::filesystem;

// Changes one row of a book the game made, as an outside tool (or a bad disk) might.
void Rewrite(const fs::path& file, const std::string& sql, const std::string& name, const std::string& value) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_bind_text(s, 1, value.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(s, 2, name.c_str(), -1, SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(s), SQLITE_DONE) << sqlite3_errmsg(db);
  sqlite3_finalize(s);
  // Folded back into the file, so that the file alone holds the damage.
  sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

struct Damage {
  const char* name;
  std::function<void(const fs::path& book)> apply;
  const char* reason;
};

TEST(BadInput, ADamagedCabinetBookIsReportedInOneLineAndKept) {
  const char* kUpdate =
      "INSERT INTO counters (name, value) VALUES (?2, CAST(?1 AS INTEGER)) ON CONFLICT (name) DO UPDATE SET value = "
      "excluded.value";
  const Damage cases[] = {
      {"not a database", [](const fs::path& b) { fs::remove(b); std::ofstream(b) << "coins: lots\n"; },
       "not a Trail Rider cabinet bookkeeping database"},
      {"a price the menu never sets",
       [&](const fs::path& b) { Rewrite(b, kUpdate, "setting.coins_per_credit", "12"); },
       "\"setting.coins_per_credit\" holds 12, which the cabinet never stores"},
      {"a count that is not a number",
       [](const fs::path& b) { Rewrite(b, "UPDATE counters SET value = ?1 WHERE name = ?2", "coins", "many"); },
       "\"coins\" holds text, not a whole number"},
      {"more credits used than given",
       [&](const fs::path& b) { Rewrite(b, kUpdate, "credits_used", "7"); }, "more credits used than given"},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder temp;
    const fs::path data = temp / "data";
    // A book with a coin, a start and a price, as an evening leaves it.
    const auto evening = temp.Write("e.scenario",
                                    "1 call ServiceMenu CabinetServiceMenu CoinsPerCreditUp\n"
                                    "2 call ServiceMenu CabinetServiceMenu CoinsPerCreditDown\n"
                                    "3 keydown \"joystick button 0\"\n4 keyup \"joystick button 0\"\n");
    ASSERT_EQ(RunGame({"--headless", "--flow", "cabinet", "--scene", "7", "--data-dir", data.string(), "--script",
                       evening.string()})
                  .exitCode,
              0);
    const fs::path book = data / "cabinet.sqlite";
    c.apply(book);
    const std::string before = ReadFile(book);
    const bool logBefore = fs::exists(data / "cabinet.sqlite-wal");

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--flow", "cabinet", "--frames", "2", "--data-dir", data.string()},
          std::vector<std::string>{"--flow", "cabinet", "--data-dir", data.string(), "--bookkeeping"}}) {
      GameRun run = RunGame(args);
      EXPECT_EQ(run.exitCode, 2) << run.err;
      EXPECT_EQ(run.out, "");
      ASSERT_FALSE(run.err.empty());
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
      EXPECT_EQ(run.err.rfind(book.string() + ": ", 0), 0u) << run.err;
      EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
      EXPECT_TRUE(ReadFile(book) == before) << "the book was changed";
      EXPECT_EQ(fs::exists(data / "cabinet.sqlite-wal"), logBefore) << "a log was left beside it";
    }
  }
}

}  // namespace
}  // namespace tr::test
