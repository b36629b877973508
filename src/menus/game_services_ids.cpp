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

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return out;
}

// The section each line of the text belongs to ("" before the first header).
std::vector<std::string> SectionOfEachLine(std::string_view text) {
  std::vector<std::string> sections;
  std::string current;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // as the settings reader skips it
  while (true) {
    const auto nl = text.find('\n');
    const std::string_view line = Trim(text.substr(0, nl));
    if (line.starts_with('[')) current = line.ends_with(']') ? Lower(Trim(line.substr(1, line.size() - 2))) : "";
    sections.push_back(current);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return sections;
}

}  // namespace

void DeclareGameServicesIds(SettingsFile& settings) {
  settings.DescribeSection(kGameServicesSettingsSection,
                           "The games service's identifiers for this game's leaderboard and achievements.\n"
                           "Change them only to match the entries the games service issued for the game.");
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
  std::error_code error;
  if (!fs::exists(fs::status(settingsFile, error))) return {};
  SettingsFile settings(settingsFile);
  DeclareGameServicesIds(settings);
  const std::vector<SettingsProblem> problems = settings.Load();

  std::ifstream in(settingsFile, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::vector<std::string> sections = SectionOfEachLine(text.str());
  for (const SettingsProblem& problem : problems) {
    const auto line = static_cast<std::size_t>(problem.line);
    const bool ours = line == 0 || (line <= sections.size() && sections[line - 1] == kGameServicesSettingsSection);
    if (ours) log.Line(problem.ToString());
  }
  return ReadGameServicesIds(settings);
}

const GameServicesIds& GameServicesIdsOf(const Engine& engine) {
  static const GameServicesIds kDefaults;
  const GameServicesIds* ids = engine.FindService<GameServicesIds>();
  return ids ? *ids : kDefaults;
}

}  // namespace tr
