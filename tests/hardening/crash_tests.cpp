// Progress survives a killed game: rides that earn and spend coins are killed with
// SIGKILL at random moments, and each time the data folder must hold a whole database
// whose values are ones the game writes, with "Coinpoints" - "Coins" equal to what the
// stored purchases cost; the game must then start again on that folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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
                            "games_services.json", "settings.ini"}) {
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

}  // namespace
}  // namespace tr::test
