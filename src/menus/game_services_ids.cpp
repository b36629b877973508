/*
 * Ties settings keys to the GameServicesIds members through one table, which both declaring and
 * reading walk, so the two cannot drift apart. LoadGameServicesIds hands both steps to
 * ReadSettingsSection for a given file, and GameServicesIdsOf later looks up the set registered on
 * the engine.
 */
#include "menus/game_services_ids.h"

#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/settings_file.h"

namespace tr {

namespace {

namespace fs = std::filesystem;

// The pointer to member lets the loops reach a field by its row. A new identifier needs a row as
// well as a member, or it keeps its default whatever the file says.
struct IdSetting {
  const char* key;
  std::string GameServicesIds::*member;
  const char* comment;
};

// In the order the constants are declared.
constexpr IdSetting kIdSettings[] = {
    {"achievement_hill_city", &GameServicesIds::achievement_hill_city,
     "Achievement for winning the course of scene 4."},
    {"achievement_green_valley", &GameServicesIds::achievement_green_valley,
     "Achievement for winning the course of scene 2."},
    {"leaderboard_best_players", &GameServicesIds::leaderboard_best_players,
     "The leaderboard of lifetime coins, posted from the main menu."},
    {"achievement_easy_trail", &GameServicesIds::achievement_easy_trail,
     "Achievement for winning the course of scene 1."},
    {"achievement_rocky_moountain", &GameServicesIds::achievement_rocky_moountain,
     "Achievement for winning the course of scene 3."},
};

}  // namespace

void DeclareGameServicesIds(SettingsFile& settings) {
  settings.DescribeSection(kGameServicesSettingsSection,
                           "The games service's identifiers for this game's leaderboard and achievements.\n"
                           "Change them only to match the entries the games service issued for the game.");
  // A default-constructed set supplies the defaults, so they are written only once, in the struct.
  const GameServicesIds defaults;
  for (const IdSetting& s : kIdSettings)
    settings.Declare(kGameServicesSettingsSection, s.key, defaults.*s.member, s.comment);
}

GameServicesIds ReadGameServicesIds(const SettingsFile& settings) {
  GameServicesIds ids;
  for (const IdSetting& s : kIdSettings) ids.*s.member = settings.GetString(kGameServicesSettingsSection, s.key);
  return ids;
}

GameServicesIds LoadGameServicesIds(const fs::path& settingsFile, Log& log) {
  // Starts as the defaults and is replaced only if the reading callback runs.
  GameServicesIds ids;
  ReadSettingsSection(
      settingsFile, kGameServicesSettingsSection, DeclareGameServicesIds,
      [&ids](const SettingsFile& settings) { ids = ReadGameServicesIds(settings); }, log);
  return ids;
}

const GameServicesIds& GameServicesIdsOf(const Engine& engine) {
  // Static, because the function returns a reference that must stay valid after the call.
  static const GameServicesIds kDefaults;
  const GameServicesIds* ids = engine.FindService<GameServicesIds>();
  return ids ? *ids : kDefaults;
}

}  // namespace tr
