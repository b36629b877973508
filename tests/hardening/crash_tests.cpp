// Progress survives a killed game: rides that earn and spend coins are killed with
// SIGKILL at random moments, and each time the data folder must hold a whole database
// whose values are ones the game writes, with "Coinpoints" - "Coins" equal to what the
// stored purchases cost; the game must then start again on that folder.
//
// The cabinet the same way: coins and starts at random moments, killed at random; its
// bookkeeping must balance after every kill (no coin or credit lost or made), and the
// cabinet started again must offer exactly the credits the bookkeeping says are left.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <csignal>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "game_process.h"
#include "run_game.h"
#include "stored_state.h"

namespace tr::test {
namespace {

constexpr long long kSeedCoins = 10'000'000;

// Prices of the main menu's shop (content/scenes/menu.json).
constexpr long long kTopSpeedCost = 500, kTractionCost = 400, kEnergyCost = 100, kFreeTimeCost = 80,
                    kExtraResetCost = 60, kLevel2Cost = 250, kLevel3Cost = 500, kLevel4Cost = 750;
constexpr long long kFreeTimeSeconds = 30;

using Check = std::function<bool(const StoredEntry&)>;

Check OneOf(std::initializer_list<long long> values) {
  std::vector<long long> allowed(values);
  return [allowed](const StoredEntry& e) {
    return std::find(allowed.begin(), allowed.end(), e.intValue) != allowed.end();
  };
}
Check AtLeast(long long low) {
  return [low](const StoredEntry& e) { return e.intValue >= low; };
}
Check FloatZero() {
  return [](const StoredEntry& e) { return e.floatValue == 0.0; };
}
// A lifetime total that only grows: the distance, the calories.
Check RunningTotal() {
  return [](const StoredEntry& e) { return std::isfinite(e.floatValue) && e.floatValue >= 0.0; };
}

struct KnownKey {
  std::string type;
  Check valid;
};

// Every key the phone flow writes, with the values it can hold in these runs.
const std::map<std::string, KnownKey>& KnownKeys() {
  static const std::map<std::string, KnownKey> keys = {
      {"Coins", {"int", AtLeast(0)}},
      {"Coinpoints", {"int", AtLeast(kSeedCoins)}},
      {"TopSpeed", {"int", OneOf({76, 82})}},
      {"Traction", {"int", OneOf({1, 3})}},
      {"FirstTime", {"int", OneOf({1})}},
      {"Level2", {"int", OneOf({2})}},
      {"Level3", {"int", OneOf({2})}},
      {"Level4", {"int", OneOf({2})}},
      {"Level5", {"int", OneOf({2})}},
      {"LiczbaBoostow", {"int", AtLeast(0)}},
      {"TypSterowania", {"int", OneOf({0, 1})}},
      {"NumerPojazdu", {"int", OneOf({0, 1})}},
      {"Muzyka", {"int", OneOf({0, 1})}},
      {"FreeTime", {"int", OneOf({0, kFreeTimeSeconds})}},
      {"ExtraReset", {"int", AtLeast(0)}},
      {"Licznikdoreklamy", {"int", AtLeast(0)}},
      {"kalorie", {"float", RunningTotal()}},
      {"przejechaneflofull", {"float", RunningTotal()}},
      {"licznik", {"float", FloatZero()}},
      {"wybortrudnosci", {"float", FloatZero()}},
  };
  return keys;
}

// What the permanent purchases cost, from their stored marks.
long long PermanentSpent(const StoredState& s) {
  return (s.Int("TopSpeed") == 82 ? kTopSpeedCost : 0) + (s.Int("Traction") == 3 ? kTractionCost : 0) +
         (s.Has("Level2") ? kLevel2Cost : 0) + (s.Has("Level3") ? kLevel3Cost : 0) +
         (s.Has("Level4") ? kLevel4Cost : 0);
}

struct Ride {
  std::string name;
  std::string script;
  std::vector<std::string> args;
  // The coins spent, worked out from what is stored.
  std::function<long long(const StoredState&, std::vector<std::string>&)> spent;
};

std::string Seed() { return "0 pref int Coins " + std::to_string(kSeedCoins) + "\n0 pref int Coinpoints " +
                            std::to_string(kSeedCoins) + "\n"; }

std::string PermanentPurchases(int frame) {
  std::string s;
  for (const char* op : {"MaxSpeedUpgrade", "TractionUpgrade", "Level2start", "Level3start", "Level5start",
                         "Level4start"}) {
    s += std::to_string(frame++) + " call MainMenu MenuGlowne " + op + "\n";
  }
  return s;
}

// The shop without a ride: a purchase every frame, so that most of the run is spent
// committing purchases.
Ride ShopRide() {
  std::string script = Seed() + "2 call MainMenu MenuGlowne FreetimeStart\n" + PermanentPurchases(3);
  for (int f = 10; f < 8000; ++f) {
    script += std::to_string(f) + (f % 2 ? " call MainMenu MenuGlowne BuyEnergy\n"
                                         : " call MainMenu MenuGlowne ExtraResetStart\n");
  }
  return {"shop", script, {},
          [](const StoredState& s, std::vector<std::string>& problems) {
            const long long cans = s.Int("LiczbaBoostow");
            if (cans % 3 != 0) problems.push_back("LiczbaBoostow " + std::to_string(cans) + " is not 3 per purchase");
            return PermanentSpent(s) + cans / 3 * kEnergyCost + s.Int("ExtraReset") * kExtraResetCost +
                   (s.Int("FreeTime") == kFreeTimeSeconds ? kFreeTimeCost : 0);
          }};
}

// Permanent purchases, then course 1 ridden by the autopilot again and again: checkpoint
// rewards and course rewards go into both balances.
Ride CourseRide() {
  std::string script = Seed() + "1 set Autopilot/Autopilot rideAgain 1\n" + PermanentPurchases(5);
  return {"course", script, {"--autopilot", "--seconds", "3000"},
          [](const StoredState& s, std::vector<std::string>&) { return PermanentSpent(s); }};
}

std::vector<std::string> CheckState(const StoredState& s, const Ride& ride) {
  std::vector<std::string> problems;
  if (!s.error.empty()) return {"cannot read the database: " + s.error};
  if (!s.exists) return problems;  // killed before the database was made
  if (s.integrity != "ok") problems.push_back("integrity_check: " + s.integrity);
  for (const auto& [key, entry] : s.entries) {
    auto known = KnownKeys().find(key);
    if (known == KnownKeys().end()) {
      problems.push_back("unknown key \"" + key + "\"");
      continue;
    }
    if (entry.type != known->second.type || entry.isInteger != (entry.type == "int")) {
      problems.push_back("\"" + key + "\" stored as " + entry.type);
    } else if (!known->second.valid(entry)) {
      std::ostringstream v;
      v << (entry.isInteger ? static_cast<double>(entry.intValue) : entry.floatValue);
      problems.push_back("\"" + key + "\" holds " + v.str());
    }
  }
  // The seed writes both balances in one frame.
  if (s.Has("Coins") != s.Has("Coinpoints")) problems.push_back("only one of Coins and Coinpoints is stored");
  if (s.Has("FirstTime") && !(s.Has("TopSpeed") && s.Has("Traction")))
    problems.push_back("FirstTime is stored without TopSpeed and Traction");
  if (s.Has("Coins")) {
    const long long spent = ride.spent(s, problems);
    const long long difference = s.Int("Coinpoints") - s.Int("Coins");
    if (difference != spent)
      problems.push_back("Coinpoints - Coins is " + std::to_string(difference) + " but the stored purchases cost " +
                         std::to_string(spent));
  }
  return problems;
}

struct Tally {
  std::mutex lock;
  int kills = 0;
  int endedEarly = 0;
  int beforeDatabase = 0;  // killed before the database existed
  int afterPurchases = 0;  // killed with purchases stored
  int afterEarnings = 0;   // killed with course earnings stored
  std::map<std::string, int> leftBehind;  // files other than the game's own, by kind
  std::vector<std::string> failures;
};

// The files a data folder holds; anything else was left behind by a killed game.
bool GameFile(const std::string& name) {
  for (const char* known : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm", "trailrider.lock",
                            "games_services.json", "settings.ini", "cabinet.sqlite", "cabinet.sqlite-wal",
                            "cabinet.sqlite-shm"}) {
    if (name == known) return true;
  }
  return false;
}

void KillOnce(const Ride& ride, std::chrono::milliseconds after, Tally& tally) {
  TempFolder folder;
  const auto script = folder.Write("run.scenario", ride.script);
  const auto data = folder / "data";
  std::vector<std::string> args{"--headless", "--data-dir", data.string(), "--script", script.string()};
  args.insert(args.end(), ride.args.begin(), ride.args.end());

  GameProcess game(args, folder / "out", folder / "err");
  std::this_thread::sleep_for(after);
  game.Kill();
  const int status = game.Wait();
  const std::string where = ride.name + " ride killed after " + std::to_string(after.count()) + " ms: ";

  std::vector<std::string> problems;
  const bool killed = status == 128 + SIGKILL;
  if (!killed && status != 0) problems.push_back("ended with status " + std::to_string(status) + ": " +
                                                 ReadFile(folder / "err").substr(0, 300));
  const StoredState before = ReadStoredState(data);
  for (auto& p : CheckState(before, ride)) problems.push_back(p);

  // The game starts again on what was left, and keeps what it finds.
  GameRun again = RunGame({"--headless", "--frames", "30", "--data-dir", data.string()});
  if (again.exitCode != 0) problems.push_back("restart: status " + std::to_string(again.exitCode) + ": " + again.err);
  const StoredState restarted = ReadStoredState(data);
  if (restarted.integrity != "ok") problems.push_back("after the restart, integrity_check: " + restarted.integrity);
  for (const char* key : {"Coins", "Coinpoints", "TopSpeed", "Traction", "Level2", "Level3", "Level4", "Level5",
                          "LiczbaBoostow"}) {
    if (before.Has(key) && restarted.Int(key) != before.Int(key))
      problems.push_back(std::string("the restart changed \"") + key + "\"");
  }

  std::vector<std::string> strays;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(data, ec)) {
    const std::string name = entry.path().filename().string();
    if (GameFile(name)) continue;
    strays.push_back(name.substr(0, name.find_last_of('-')));
    // The settings database clears its own half-made files when it opens.
    if (name.rfind("prefs.sqlite", 0) == 0) problems.push_back("left behind after the restart: " + name);
  }

  std::lock_guard guard(tally.lock);
  if (killed) {
    ++tally.kills;
  } else {
    ++tally.endedEarly;
  }
  if (!before.exists) ++tally.beforeDatabase;
  if (PermanentSpent(before) > 0 || before.Int("LiczbaBoostow") > 0) ++tally.afterPurchases;
  if (before.Int("Coinpoints") > kSeedCoins) ++tally.afterEarnings;
  for (const auto& s : strays) ++tally.leftBehind[s];
  for (auto& p : problems) tally.failures.push_back(where + p);
}

TEST(CrashSafety, ProgressSurvivesKillsAtRandomMoments) {
  const std::vector<Ride> rides = {ShopRide(), CourseRide()};
  constexpr int kKills = 60;       // during the shop and the rides
  constexpr int kEarlyKills = 10;  // while the game starts and makes its database
  constexpr int kWorkers = 3;
  const unsigned seed = std::random_device{}();
  std::cout << "random seed " << seed << "\n";
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay(50, 1500), early(2, 50);
  std::vector<std::chrono::milliseconds> delays;
  for (int i = 0; i < kKills; ++i) delays.emplace_back(delay(random));
  for (int i = 0; i < kEarlyKills; ++i) delays.emplace_back(early(random));

  Tally tally;
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      for (std::size_t i = w; i < delays.size(); i += kWorkers) KillOnce(rides[i % rides.size()], delays[i], tally);
    });
  }
  for (auto& t : workers) t.join();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::cout << "kills " << tally.kills << " (before the database existed " << tally.beforeDatabase
            << ", with purchases stored " << tally.afterPurchases << ", with course earnings stored "
            << tally.afterEarnings << "), runs that ended before their kill " << tally.endedEarly << ", failures "
            << tally.failures.size() << ", wall " << wall << " s\n";
  for (const auto& [kind, count] : tally.leftBehind) {
    std::cout << "left behind in " << count << " data folders: " << kind << "-*\n";
  }
  for (const auto& f : tally.failures) ADD_FAILURE() << f;
  EXPECT_GE(tally.kills, kKills * 5 / 6) << "most runs must still be going when they are killed";
}

// The cabinet: coins and starts at random frames over a long evening, with a return to
// the attract screen now and then (a won ride waits on its panel until someone leaves it).
constexpr int kServiceScene = 7;  // in content/cabinet.json

struct CabinetEvening {
  std::string script;
  long long coins = 0;
};

// Long enough that a run is still going at the latest kill however fast the game gets.
constexpr long kEveningFrames = 200000;

CabinetEvening MakeCabinetEvening(std::mt19937& random) {
  CabinetEvening e;
  std::uniform_int_distribution<int> coinGap(1, 300), startGap(1, 200);
  std::ostringstream s;
  for (long f = 1 + coinGap(random); f < kEveningFrames; f += coinGap(random)) {
    s << f << " keydown \"joystick button 0\"\n" << f + 1 << " keyup \"joystick button 0\"\n";
    ++e.coins;
    f += 1;
  }
  for (long f = 1 + startGap(random); f < kEveningFrames; f += startGap(random)) {
    s << f << " keydown \"joystick button 3\"\n" << f + 1 << " keyup \"joystick button 3\"\n";
    f += 1;
  }
  for (long f = 2500; f < kEveningFrames; f += 2500) s << f << " load 0\n";
  e.script = s.str();
  return e;
}

std::int64_t Count(const nlohmann::json& book, const char* key) {
  return book.contains(key) && book[key].is_number_integer() ? book[key].get<std::int64_t>() : -1;
}

// The bookkeeping's balance; problems found, none when it holds.
std::vector<std::string> CheckCabinetBook(const nlohmann::json& book, long long coinsInScript) {
  std::vector<std::string> problems;
  const auto coins = Count(book, "coins"), given = Count(book, "credits_given"), used = Count(book, "credits_used"),
             left = Count(book, "credits_left"), shortOf = Count(book, "coins_short"),
             price = Count(book, "coins_per_credit"), started = Count(book, "games_started"),
             free = Count(book, "free_games"), won = Count(book, "games_won"), lost = Count(book, "games_lost");
  const std::string figures = " (" + book.dump() + ")";
  if (coins != given * price + shortOf) problems.push_back("coins != credits given x coins per credit + coins short" + figures);
  if (coins != Count(book, "coins_for_credits") + shortOf)
    problems.push_back("coins != coins for credits + coins short" + figures);
  if (shortOf < 0 || shortOf >= price) problems.push_back("coins short of a credit out of range" + figures);
  if (given != used + left) problems.push_back("credits given != credits used + credits left" + figures);
  if (left < 0) problems.push_back("credits left below 0" + figures);
  if (started != used + free) problems.push_back("games started != credits used + free games" + figures);
  if (won + lost > started) problems.push_back("more rides ended than games started" + figures);
  if (coins > coinsInScript) problems.push_back("more coins counted than were inserted" + figures);
  if (price != 2) problems.push_back("the price set in the service menu was not kept" + figures);
  if (book.value("since_reset", nlohmann::json()) .value("coins", -1) != coins)
    problems.push_back("the since-reset coins differ without a reset" + figures);
  return problems;
}

nlohmann::json ReadBookkeeping(const std::filesystem::path& data, std::vector<std::string>& problems) {
  GameRun run = RunGame({"--flow", "cabinet", "--data-dir", data.string(), "--bookkeeping"});
  if (run.exitCode != 0) {
    problems.push_back("--bookkeeping: status " + std::to_string(run.exitCode) + ": " + run.err);
    return {};
  }
  nlohmann::json book = nlohmann::json::parse(run.out, nullptr, false);
  if (book.is_discarded()) problems.push_back("--bookkeeping printed no JSON: " + run.out);
  return book;
}

void KillCabinetOnce(const CabinetEvening& evening, std::chrono::milliseconds after, Tally& tally) {
  TempFolder folder;
  const auto script = folder.Write("evening.scenario", evening.script);
  const auto data = folder / "data";
  std::vector<std::string> problems;
  // The operator sets the price to two coins a credit in the service menu first.
  const auto price = folder.Write("price.scenario", "1 call ServiceMenu CabinetServiceMenu CoinsPerCreditUp\n");
  GameRun priced = RunGame({"--headless", "--flow", "cabinet", "--scene", std::to_string(kServiceScene), "--data-dir",
                            data.string(), "--script", price.string()});
  if (priced.exitCode != 0) problems.push_back("setting the price: " + priced.err);
  GameProcess game({"--headless", "--flow", "cabinet", "--frame-dt", "0.05", "--data-dir", data.string(), "--script",
                    script.string()},
                   folder / "out", folder / "err");
  std::this_thread::sleep_for(after);
  game.Kill();
  const int status = game.Wait();
  const std::string where = "cabinet evening killed after " + std::to_string(after.count()) + " ms: ";

  const bool killed = status == 128 + SIGKILL;
  if (!killed && status != 0)
    problems.push_back("ended with status " + std::to_string(status) + ": " + ReadFile(folder / "err").substr(0, 300));
  const nlohmann::json book = ReadBookkeeping(data, problems);
  if (book.is_object())
    for (auto& p : CheckCabinetBook(book, evening.coins)) problems.push_back(p);

  // Started again, the cabinet offers the credits that were left, and counts nothing new.
  const auto check = folder.Write("restart.scenario", "20 dump field GlobalControl/GlobalControl licznik\n");
  GameRun again = RunGame({"--headless", "--flow", "cabinet", "--data-dir", data.string(), "--script", check.string()});
  if (again.exitCode != 0) problems.push_back("restart: status " + std::to_string(again.exitCode) + ": " + again.err);
  const auto fields = again.dumps("field");
  if (book.is_object() && (fields.size() != 1 || fields[0].value("value", -1.0) != static_cast<double>(Count(book, "credits_left"))))
    problems.push_back("the restarted cabinet offers " + (fields.empty() ? std::string("nothing") : fields[0].dump()) +
                       " but the bookkeeping says " + std::to_string(Count(book, "credits_left")) + " credits are left");
  const nlohmann::json restarted = ReadBookkeeping(data, problems);
  if (book.is_object() && restarted != book)
    problems.push_back("the restart changed the bookkeeping: " + restarted.dump());
  const StoredState prefs = ReadStoredState(data);
  if (prefs.exists && prefs.integrity != "ok") problems.push_back("prefs integrity_check: " + prefs.integrity);

  std::lock_guard guard(tally.lock);
  if (killed) {
    ++tally.kills;
  } else {
    ++tally.endedEarly;
  }
  if (Count(book, "coins") > 0) ++tally.afterEarnings;
  if (Count(book, "games_started") > 0) ++tally.afterPurchases;
  for (auto& p : problems) tally.failures.push_back(where + p);
}

TEST(CrashSafety, CabinetCoinsAndCreditsBalanceAfterKillsAtRandomMoments) {
  constexpr int kKills = 30;
  constexpr int kWorkers = 3;
  const unsigned seed = std::random_device{}();
  std::cout << "random seed " << seed << "\n";
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay(30, 2500);
  std::vector<std::pair<CabinetEvening, std::chrono::milliseconds>> runs;
  for (int i = 0; i < kKills; ++i) runs.emplace_back(MakeCabinetEvening(random), delay(random));

  Tally tally;
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      for (std::size_t i = w; i < runs.size(); i += kWorkers) KillCabinetOnce(runs[i].first, runs[i].second, tally);
    });
  }
  for (auto& t : workers) t.join();

  std::cout << "kills " << tally.kills << " (with coins counted " << tally.afterEarnings << ", with games started "
            << tally.afterPurchases << "), runs that ended before their kill " << tally.endedEarly << ", failures "
            << tally.failures.size() << "\n";
  for (const auto& f : tally.failures) ADD_FAILURE() << f;
  EXPECT_GE(tally.kills, kKills * 5 / 6) << "most runs must still be going when they are killed";
  EXPECT_GE(tally.afterPurchases, kKills / 3) << "most kills must come after games were started";
}

}  // namespace
}  // namespace tr::test
