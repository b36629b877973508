#pragma once
// Connects the game to the games service when created, and offers the operations the
// menu and the course timer call without holding the component. "Static" here means
// they need only the engine: the active service is the one the creation step
// activated on it.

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

  void OnCreate() override;
};

}  // namespace tr
