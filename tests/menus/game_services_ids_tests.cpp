// The games service's identifiers: defaults and the [games_service] settings.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "menus/game_services_ids.h"
#include "platform/core/engine.h"
#include "platform/core/settings_file.h"
#include "run_game.h"

namespace tr {
namespace {

// Puts the five identifiers in declaration order, so that whole sets compare in one check. An
// identifier added to the struct has to be added here too, or these tests will not notice it.
std::vector<std::string> All(const GameServicesIds& ids) {
  return {ids.achievement_hill_city, ids.achievement_green_valley, ids.leaderboard_best_players,
          ids.achievement_easy_trail, ids.achievement_rocky_moountain};
}

TEST(GameServicesIds, DefaultsAreFiveDistinctEighteenCharacterIdsWrittenInDeclarationOrder) {
  const GameServicesIds ids;
  const auto all = All(ids);
  for (const std::string& id : all) EXPECT_EQ(id.size(), 18u) << id;
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 5u);

  SettingsFile settings("unused.ini");
  DeclareGameServicesIds(settings);
  const std::string text = settings.DefaultText();
  // The search starts at the section's own header, so a key of the same name in an earlier section
  // cannot count.
  std::size_t at = text.find("[games_service]");
  ASSERT_NE(at, std::string::npos) << text;
  for (const char* key : {"achievement_hill_city", "achievement_green_valley", "leaderboard_best_players",
                          "achievement_easy_trail", "achievement_rocky_moountain"}) {
    // Each search starts where the previous key was found, so a key written too early is not seen.
    // After one miss the position is npos and the later searches fail as well, so the first
    // failure is the one to read.
    std::size_t next = text.find(std::string(key) + " = ", at);
    EXPECT_NE(next, std::string::npos) << key << " missing or out of order";
    at = next;
  }
  // Nothing has been loaded here, only declared, so reading back must give the built-in values.
  EXPECT_EQ(All(ReadGameServicesIds(settings)), all);
}

TEST(GameServicesIds, WithoutASettingsFileTheDefaultsAreUsedAndNoFileIsMade) {
  test::TempFolder folder;
  std::ostringstream text;
  Log log(text);
  // A missing file is a normal start: it gives no log line and is not created on the way.
  EXPECT_EQ(All(LoadGameServicesIds(folder / "settings.ini", log)), All(GameServicesIds{}));
  EXPECT_FALSE(std::filesystem::exists(folder / "settings.ini"));
  EXPECT_TRUE(log.recent().empty());
}

TEST(GameServicesIds, AreReadFromTheSharedSettingsFileAndOnlyTheirOwnProblemsAreReported) {
  test::TempFolder folder;
  const std::string content =
      "[keyboard]\n"                                     // 1: another reader's section
      "throttle = Up\n"                                  // 2
      "[games_service]\n"                                // 3
      "leaderboard_best_players = CgkI7configured01b\n"  // 4
      "achievement_easy_trails = CgkI7typo000000001\n"   // 5: not one of ours
      "# achievement_hill_city = commented out\n"        // 6
      "[tilt]\n"                                         // 7
      "bogus\n";                                         // 8: another reader's problem
  const auto file = folder.Write("settings.ini", content);
  std::ostringstream text;
  Log log(text);
  GameServicesIds ids = LoadGameServicesIds(file, log);
  EXPECT_EQ(ids.leaderboard_best_players, "CgkI7configured01b");
  // The misspelled key does not reach the similar real one, which keeps its default, and a
  // commented-out key counts as absent.
  EXPECT_EQ(ids.achievement_easy_trail, GameServicesIds{}.achievement_easy_trail);
  EXPECT_EQ(ids.achievement_hill_city, GameServicesIds{}.achievement_hill_city);
  // One line only: the [keyboard] section and the stray word under [tilt] are left for their own
  // readers to report.
  ASSERT_EQ(log.recent().size(), 1u) << text.str();
  EXPECT_EQ(log.recent()[0], file.string() + ":5: unknown setting \"achievement_easy_trails\" in [games_service]");
  EXPECT_EQ(test::ReadFile(file), content) << "the player's file is never rewritten";
}

TEST(GameServicesIds, TheEngineGivesTheRunsIdentifiersOrTheDefaults) {
  Engine engine;
  EXPECT_EQ(All(GameServicesIdsOf(engine)), All(GameServicesIds{}));
  GameServicesIds configured;
  configured.achievement_easy_trail = "CgkI7configured01e";
  // Identifiers are looked up by type on the engine, and a registered set takes the place of the
  // defaults.
  engine.SetService<GameServicesIds>(&configured);
  EXPECT_EQ(GameServicesIdsOf(engine).achievement_easy_trail, "CgkI7configured01e");
}

}  // namespace
}  // namespace tr
