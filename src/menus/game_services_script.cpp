/*
 * Connects the game to the GameServices of the run. OnCreate initialises, activates and then signs
 * the player in; the static functions forward achievements, scores and the service's own screens.
 * They go through ActiveService, so a call made while no service is active throws
 * MissingReference, while the outcome of a report is ignored.
 */
#include "menus/game_services_script.h"

#include "menus/game_services_ids.h"
#include "platform/core/engine.h"
#include "platform/services/game_services.h"

namespace tr {

namespace {

// Stricter than OnCreate, which needs the service only to be present because it activates it
// itself.
GameServices& ActiveService(Engine& engine) {
  GameServices* service = engine.FindService<GameServices>();
  if (!service || !service->IsActive()) throw MissingReference("no active games service");
  return *service;
}

// One callback for every outcome the game ignores, made once and shared.
const GameServices::Callback& IgnoreOutcome() {
  // Static, so the reference handed out stays valid however late a service uses it.
  static const GameServices::Callback kIgnore = [](bool) {};
  return kIgnore;
}

}  // namespace

void GameServicesScript::OnCreate() {
  GameServices* service = engine().FindService<GameServices>();
  if (!service) throw MissingReference("no games service in this run");
  service->Initialise(service->DefaultConfiguration());
  service->Activate();
  // The callback may come after this component is gone, so it holds only what outlives it.
  Log& log = engine().log();
  service->AuthenticateLocalPlayer([&log, service](bool success) {
    // A failed sign-in is only logged: nothing here throws or deactivates the service.
    if (!success) {
      log.Line("Authentication failed");
      return;
    }
    log.Line("Authentication successful");
    log.Line("Username: " + service->LocalUserName() + "\nUser ID: " + service->LocalUserId() +
             "\nIsUnderage: " + (service->LocalUserUnderage() ? "True" : "False"));
  });
}

void GameServicesScript::UnlockAchievement(Engine& engine, const std::string& id) {
  // Unlocking is a report of full progress, 100, in one step.
  ActiveService(engine).ReportProgress(id, 100.0, IgnoreOutcome());
}

void GameServicesScript::IncrementAchievement(Engine& engine, const std::string& id, int stepsToIncrement) {
  ActiveService(engine).IncrementAchievement(id, stepsToIncrement, IgnoreOutcome());
}

void GameServicesScript::AddScoreToLeaderboard(Engine& engine, const std::string& leaderboardId, std::int64_t score) {
  // ReportScore takes the score first, the reverse of this function's order.
  ActiveService(engine).ReportScore(score, leaderboardId, IgnoreOutcome());
}

void GameServicesScript::ShowLeaderboardsUI(Engine& engine) {
  ActiveService(engine).ShowLeaderboardUI(GameServicesIdsOf(engine).leaderboard_best_players);
}

void GameServicesScript::ShowAchievementsUI(Engine& engine) { ActiveService(engine).ShowAchievementsUI(); }

}  // namespace tr
