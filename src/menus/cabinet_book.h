#pragma once
// The cabinet's bookkeeping and operator settings, kept in cabinet.sqlite in the data
// folder (never in prefs.sqlite, whose keys are exactly the game's).
//
// Every coin the cabinet accepts, on any screen and during rides, goes through
// CoinInserted; each start through GameStarted; each ride's outcome through RideEnds.
// The counts are kept twice, since the machine was set up and since the last reset.
// Coins, credits and games are counted in memory at once and stored together with the
// frame they happened in (CommitChanges), so a killed game loses at most that frame,
// and what is stored always balances:
//   coins = credits given x coins per credit + coins short of a credit  (at one price)
//   coins = coins for credits + coins short of a credit                   (at any price)
//   credits given = credits used + credits left
// The credits left are stored too, so a cabinet switched off keeps what was paid for.
//
// Reached by components through the engine's services; absent in runs that build
// scenes by hand, where the cabinet screens count nothing.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/store/counter_file.h"

namespace tr {

class Engine;

class CabinetBook {
 public:
  static constexpr std::string_view kFileName = "cabinet.sqlite";
  static constexpr int kMinCoinsPerCredit = 1;
  static constexpr int kMaxCoinsPerCredit = 9;

  struct Settings {
    int coinsPerCredit = 1;
    bool freePlay = false;     // a start needs no credit; counted as a free game
    bool attractSound = true;  // the attract screen's prompt and music
    int firstDifficulty = 0;   // offered on each new visit: 1 easy, -1 normal, 0 the last rider's choice
  };

  // Reads DATAFOLDER/cabinet.sqlite; without one the machine is new. Throws StoreError
  // ("FILE: reason") for a file that is not ours or holds values the cabinet never writes.
  static CabinetBook Open(const std::filesystem::path& dataFolder);

  // The run's book, or null where the run has none.
  static CabinetBook* Of(Engine& engine);
  // For the cabinet screens, which also run without a book: the credits a coin makes
  // (one without a book), and the settings (the Parts' behaviour without a book).
  static int AcceptCoin(Engine& engine);
  static bool FreePlayOn(Engine& engine);
  static bool AttractSoundOn(Engine& engine);
  // A coin outside the attract and start screens (a ride, the service menu): counted,
  // and its credit put into GlobalControl for the next start screen. Does nothing
  // outside the cabinet flow (no GlobalControl).
  static void CoinElsewhere(Engine& engine);

  // A coin was accepted; returns the credits it made (0, or 1 once enough coins are in).
  int CoinInserted();
  // A start was accepted with the stick's choice (below 0 normal, else easy): it uses a
  // credit, or counts a free game on free play.
  void GameStarted(float choice);
  // The course of a started game begins, and ends won or lost (game time in seconds).
  // Only the first end of each started game counts.
  void RideBegins(double now);
  void RideEnds(bool won, double now);
  // Clears the since-reset counts; the credits and coins waiting are carried over.
  void ResetBookkeeping();

  const Settings& settings() const { return settings_; }
  // Clamped to 1..9. Coins waiting that pay for credits at the new price make them:
  // returns how many.
  int SetCoinsPerCredit(int coins);
  void SetFreePlay(bool on);
  void SetAttractSound(bool on);
  void SetFirstDifficulty(int choice);  // -1, 0 or 1

  std::int64_t Total(std::string_view counter) const;       // "coins", "games_won", ...
  std::int64_t SinceReset(std::string_view counter) const;  // the same, since the last reset
  std::int64_t creditsLeft() const;
  std::int64_t coinsShort() const;
  bool gameUnderWay() const { return gamePending_; }
  // True once a run: the first cabinet screen takes the stored credits into the holder.
  bool ClaimStoredCredits() { return !std::exchange(creditsClaimed_, true); }

  // The start screen's price line: "1 COIN 1 CREDIT", "2 COINS 1 CREDIT", "FREE PLAY".
  std::string PriceText() const;
  // Everything, as the --bookkeeping command prints it.
  nlohmann::json Json() const;

  // Stores what changed since the last call in one transaction. A refusal is logged
  // (the first and then every hundredth) and the changes wait for the next call.
  void CommitChanges(Log& log);
  std::int64_t refusedCommits() const { return refused_; }
  bool hasUnstoredChanges() const { return !pending_.empty(); }

 private:
  explicit CabinetBook(CounterFile file);
  std::int64_t Get(std::string_view name) const;
  void Set(const std::string& name, std::int64_t value);
  void Add(std::string_view counter, std::int64_t amount);  // total and since reset
  nlohmann::json Section(std::string_view prefix) const;

  CounterFile file_;
  CounterFile::Values values_;   // what the book holds now
  CounterFile::Values pending_;  // changed since the last commit
  Settings settings_;
  bool gamePending_ = false;  // a game was started and has not ended
  bool rideRunning_ = false;  // ... and its course has begun
  bool creditsClaimed_ = false;
  double rideStart_ = 0;
  std::int64_t refused_ = 0;
};

}  // namespace tr
