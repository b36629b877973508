#pragma once
// The games service's identifiers for this game's leaderboard and achievements.
//
// The values are settings: section [games_service] of the engine's settings file
// (settings.ini in the data folder), one key per constant, each defaulting to the value
// below. A run registers the ones it read on the engine; GameServicesIdsOf gives them
// back, or the defaults when the run registered none.

#include <filesystem>
#include <string>

namespace tr {

class Engine;
class Log;
class SettingsFile;

struct GameServicesIds {
  std::string achievement_hill_city = "CgkI7rider0004hill";        // course of scene 4
  std::string achievement_green_valley = "CgkI7rider0002vale";     // course of scene 2
  std::string leaderboard_best_players = "CgkI7rider0000best";     // lifetime coins
  std::string achievement_easy_trail = "CgkI7rider0001easy";       // course of scene 1
  std::string achievement_rocky_moountain = "CgkI7rider0003rock";  // course of scene 3
};

inline constexpr const char* kGameServicesSettingsSection = "games_service";

// Declares the [games_service] section and its five keys on a settings file.
void DeclareGameServicesIds(SettingsFile& settings);
// Reads them back after Load.
GameServicesIds ReadGameServicesIds(const SettingsFile& settings);

// The identifiers from an existing settings file, or the defaults when there is none (the
// file is never created or rewritten here). Problems of the [games_service] lines, and a
// file that cannot be read, are logged as "FILE:LINE: message"; the other sections belong
// to other readers and are not judged here.
GameServicesIds LoadGameServicesIds(const std::filesystem::path& settingsFile, Log& log);

// The identifiers registered on the engine (Engine::SetService<GameServicesIds>), or the defaults.
const GameServicesIds& GameServicesIdsOf(const Engine& engine);

}  // namespace tr
