#pragma once
// The games service: sign-in, one leaderboard, achievements, and the service's own
// leaderboard and achievement screens. The game ignores every outcome except the
// sign-in flag it logs.
//
// A run registers its games service on the engine (Engine::SetService<GameServices>);
// the game's glue initialises and activates it. Only an activated service takes the
// generic score, achievement and screen calls, so a run whose scenes never connect to
// the service leaves it untouched.
//
// Callbacks may come before the call returns or later; callers must not rely on either.

#include <cstdint>
#include <functional>
#include <string>

namespace tr {

struct GameServicesConfiguration {
  std::string applicationId;  // the service's entry for this game
};

class GameServices {
 public:
  using Callback = std::function<void(bool success)>;
  virtual ~GameServices() = default;

  virtual GameServicesConfiguration DefaultConfiguration() = 0;
  virtual void Initialise(const GameServicesConfiguration& configuration) = 0;
  // Makes this the platform's social service: the score, achievement and screen calls
  // of the game go to it from now on.
  virtual void Activate() = 0;
  virtual bool IsActive() const = 0;
  virtual void AuthenticateLocalPlayer(Callback done) = 0;
  // Meaningful after a successful sign-in.
  virtual std::string LocalUserName() const = 0;
  virtual std::string LocalUserId() const = 0;
  virtual bool LocalUserUnderage() const = 0;
  virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, Callback done) = 0;
  // Progress in percent; 100 unlocks.
  virtual void ReportProgress(const std::string& achievementId, double progress, Callback done) = 0;
  virtual void IncrementAchievement(const std::string& achievementId, int steps, Callback done) = 0;
  virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;
  virtual void ShowAchievementsUI() = 0;
};

}  // namespace tr
