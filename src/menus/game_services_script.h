#pragma once
// Connects the game to the games service when created, and offers the operations the
// menu and the course timer call without holding the component. "Static" here means
// they need only the engine: the active service is the one the creation step
// activated on it.
//
// Before any games service is active (no GameServicesScript has been created in this
// run, or the run has no games service), the static operations throw MissingReference:
// the calling handler ends there, as for any other missing reference.

#include <cstdint>
#include <string>

#include "platform/core/component.h"

namespace tr {

class Engine;

class GameServicesScript : public ComponentOf<GameServicesScript> {
 public:
  static constexpr std::string_view kTypeName = "GameServicesScript";

  static void UnlockAchievement(Engine& engine, const std::string& id);
  static void IncrementAchievement(Engine& engine, const std::string& id, int stepsToIncrement);
  static void AddScoreToLeaderboard(Engine& engine, const std::string& leaderboardId, std::int64_t score);
  static void ShowLeaderboardsUI(Engine& engine);
  static void ShowAchievementsUI(Engine& engine);

  // Initialises and activates the run's games service, then signs the player in and logs
  // the outcome. Without a games service on the engine it ends as a missing reference.
  void OnCreate() override;
};

}  // namespace tr
