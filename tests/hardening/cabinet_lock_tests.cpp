// Another program holding a write lock on the cabinet's bookkeeping: the cabinet plays
// on, keeps the coins in memory and stores them once the lock is gone; none is lost.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>

#include "game_process.h"
#include "run_game.h"

namespace tr::test {
namespace {

TEST(CabinetBookLock, CoinsCountedWhileAnotherProgramHoldsTheBookAreStoredAfterwards) {
  TempFolder temp;
  const auto data = temp / "data";
  const auto first = temp.Write("first.scenario", "1 keydown \"joystick button 0\"\n2 keyup \"joystick button 0\"\n");
  ASSERT_EQ(RunGame({"--headless", "--flow", "cabinet", "--data-dir", data.string(), "--script", first.string()}).exitCode,
            0);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((data / "cabinet.sqlite").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);

  // Ten coins early on, then a long wait in which the lock goes away.
  std::string script;
  for (int f = 10; f < 110; f += 10)
    script += std::to_string(f) + " keydown \"joystick button 0\"\n" + std::to_string(f + 1) + " keyup \"joystick button 0\"\n";
  const auto evening = temp.Write("evening.scenario", script);
  GameProcess game({"--headless", "--flow", "cabinet", "--frame-dt", "0.05", "--seconds", "100000", "--data-dir",
                    data.string(), "--script", evening.string()},
                   temp / "out", temp / "err");
  // Waits (a long while at most, for a slow machine) until `done` holds.
  const auto waitFor = [](const auto& done) {
    for (int i = 0; i < 400 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return done();
  };
  EXPECT_TRUE(waitFor([&] { return ReadFile(temp / "err").find("cabinet.sqlite: cannot store") != std::string::npos; }))
      << "the refusal is logged: " << ReadFile(temp / "err");
  EXPECT_TRUE(game.Running()) << "the cabinet plays on while the book is held";
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  nlohmann::json b;
  EXPECT_TRUE(waitFor([&] {
    GameRun book = RunGame({"--flow", "cabinet", "--data-dir", data.string(), "--bookkeeping"});
    b = nlohmann::json::parse(book.out, nullptr, false);
    return book.exitCode == 0 && b.is_object() && b["coins"] == 11;
  })) << "every coin stored once the lock was gone: " << b.dump();
  EXPECT_EQ(b["credits_given"], 11);
  EXPECT_TRUE(game.Running());
  game.Kill();
  game.Wait();
}

}  // namespace
}  // namespace tr::test
