// The pictures that sell the courses show the courses: each of the menu's five previews
// is the film of its own place, and the cabinet's attract films are those of the easy
// and normal courses it plays. Through the game binary on the real scenes.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "run_game.h"

namespace tr::test {
namespace {

std::vector<std::string> Pictures(const std::string& flow, const std::vector<std::string>& objects) {
  TempFolder data;
  std::string script;
  for (const std::string& o : objects) script += "2 dump field " + o + "/UiImage picture\n";
  const auto file = data.Write("pictures.scenario", script);
  GameRun run =
      RunGame({"--headless", "--flow", flow, "--data-dir", (data / "data").string(), "--script", file.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> names;
  for (const auto& d : run.dumps("field")) names.push_back(d.value("value", std::string()));
  return names;
}

TEST(CoursePictures, EveryMenuPreviewIsTheFilmOfItsOwnCourse) {
  const std::vector<std::string> names =
      Pictures("phone", {"Level1Preview", "Level2Preview", "Level3Preview", "Level4Preview", "Level5Preview"});
  const std::vector<std::string> expected = {"film-meadow", "film-valley", "film-mountain", "film-village",
                                             "film-city"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 5u) << "two courses share a picture";
}

TEST(CoursePictures, TheAttractFilmsAreTheCabinetsOwnCourses) {
  EXPECT_EQ(Pictures("cabinet", {"Film1", "Film2"}), (std::vector<std::string>{"film-meadow", "film-valley"}));
}

}  // namespace
}  // namespace tr::test
