#pragma once
// A games service that works offline: the player is the computer's account, and the
// leaderboards and achievements live in one file of the service's own in the game's data
// folder (games_services.json; its format is described in local_services_record.h).
//
// - Sign-in always succeeds once the service is initialised; the player is never underage.
// - A leaderboard keeps each player's best score: a higher score replaces it, a lower or
//   equal one is accepted and changes nothing.
// - Progress of 100 unlocks an achievement for good; progress never goes down. Steps are
//   counted; with no step goal known here they do not unlock anything.
// - Every change is saved at once (atomically). A change that cannot be saved is not
//   kept and its callback says so; the reason goes to the log once until a save works.
// - Only a regular file (or a link to one: saves go to the file it links to) of at most
//   kMostFileBytes is read; a pipe, a device or a larger file is reported once, left
//   alone, and nothing is saved this run.
// - A damaged file is reported once, kept aside as games_services.json.damaged (or
//   .damaged-2, ...) and the service starts afresh. A file that cannot be read or moved
//   aside is left alone and nothing is saved this run.
// - The screens are data for now: ShowLeaderboardUI / ShowAchievementsUI note which
//   screen is open, and the rows to draw come from LeaderboardRows / AchievementRows.
//
// Callbacks come before the call returns.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/game_services.h"
#include "platform/services/local_player.h"
#include "platform/services/local_services_record.h"

namespace tr {

struct LocalGameServicesOptions {
  std::string userName = LocalAccountName();
  std::function<std::chrono::system_clock::time_point()> clock = [] { return std::chrono::system_clock::now(); };
};

struct LeaderboardRow {
  int rank = 0;  // 1 for the best; equal scores share a rank
  std::string userName;
  std::int64_t score = 0;
  bool localPlayer = false;
  friend bool operator==(const LeaderboardRow&, const LeaderboardRow&) = default;
};

struct AchievementRow {
  std::string achievementId;
  bool unlocked = false;
  double progress = 0;  // percent
  std::int64_t steps = 0;
  std::string unlockedAt;  // UTC; empty while locked
};

enum class ServiceScreen { None, Leaderboard, Achievements };

class LocalGameServices final : public GameServices {
 public:
  static constexpr const char* kFileName = "games_services.json";
  // Room for a few hundred thousand leaderboard entries.
  static constexpr std::size_t kMostFileBytes = 64 * 1024 * 1024;

  LocalGameServices(const std::filesystem::path& dataFolder, Log& log, LocalGameServicesOptions options = {});

  GameServicesConfiguration DefaultConfiguration() override;
  // Reads the service's file the first time; later calls keep what is loaded.
  void Initialise(const GameServicesConfiguration& configuration) override;
  void Activate() override { active_ = true; }
  bool IsActive() const override { return active_; }
  // Fails before Initialise.
  void AuthenticateLocalPlayer(Callback done) override;
  std::string LocalUserName() const override;
  std::string LocalUserId() const override;
  bool LocalUserUnderage() const override { return false; }
  // These fail while nobody is signed in, and for an empty identifier.
  void ReportScore(std::int64_t score, const std::string& leaderboardId, Callback done) override;
  void ReportProgress(const std::string& achievementId, double progress, Callback done) override;
  // Fails for steps below 1.
  void IncrementAchievement(const std::string& achievementId, int steps, Callback done) override;
  void ShowLeaderboardUI(const std::string& leaderboardId) override;
  void ShowAchievementsUI() override;

  // The screen the service shows over the game.
  ServiceScreen screen() const { return screen_; }
  const std::string& screenLeaderboardId() const { return screenLeaderboard_; }
  void CloseScreen();
  // Best first.
  std::vector<LeaderboardRow> LeaderboardRows(const std::string& leaderboardId) const;
  // The signed-in player's achievements, by id; empty while signed out.
  std::vector<AchievementRow> AchievementRows() const;

  bool signedIn() const { return signedIn_; }
  const std::filesystem::path& file() const { return file_; }
  const LocalServicesRecord& record() const { return record_; }

 private:
  void Load();
  void KeepAside(const std::string& reason);
  // Saves `next` and makes it the record; false (the record unchanged) when it cannot be saved.
  bool Commit(LocalServicesRecord next);
  PlayerRecord& Me(LocalServicesRecord& record) const;
  const AchievementRecord* FindMine(const std::string& achievementId) const;
  std::string Now() const;

  std::filesystem::path file_;
  Log& log_;
  LocalGameServicesOptions options_;
  std::string userId_;
  bool initialised_ = false;
  bool active_ = false;
  bool signedIn_ = false;
  bool saving_ = true;  // false when the file on disk must not be replaced
  bool saveFailureReported_ = false;
  LocalServicesRecord record_;
  ServiceScreen screen_ = ServiceScreen::None;
  std::string screenLeaderboard_;
};

}  // namespace tr
