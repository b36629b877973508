// Whole rides of the fixture course through the game binary: the autopilot wins it, a
// rider who stays put loses it.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>

#include "run_game.h"

namespace tr::test {
namespace {

constexpr int kCourse = 1;

GameRun Ride(const TempFolder& data, bool autopilot, const std::string& script, double seconds) {
  auto file = data.Write("ride.scenario", "0 pref int TopSpeed 76\n0 pref int Traction 1\n" + script);
  std::vector<std::string> args = {"--headless",
                                   "--flow",
                                   FixturePath("course/list.json").string(),
                                   "--scene",
                                   std::to_string(kCourse),
                                   "--data-dir",
                                   (data / "data").string(),
                                   "--script",
                                   file.string(),
                                   "--seconds",
                                   std::to_string(seconds)};
  if (autopilot) args.push_back("--autopilot");
  return RunGame(args);
}

TEST(CourseRide, TheAutopilotWinsPaysTheRewardsUnlocksTheAchievementAndAddsTheDistance) {
  TempFolder data;
  GameRun run = Ride(data, true,
                     "5999 dump prefs\n5999 dump object youWin\n5999 dump text TimerText\n"
                     "5999 dump text CzekpointText\n5999 dump scene\n",
                     100);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto prefs = run.dumps("prefs").at(0)["prefs"];
  // Two checkpoint rewards of 15 (the third is never paid: the win freezes time first)
  // and the course reward of 150, into both balances.
  EXPECT_EQ(prefs["Coins"]["value"], 180);
  EXPECT_EQ(prefs["Coinpoints"]["value"], 180);
  EXPECT_GT(prefs["przejechaneflofull"]["value"].get<double>(), 0.5) << "the ride's distance, once";
  EXPECT_LT(prefs["przejechaneflofull"]["value"].get<double>(), 0.8);
  EXPECT_TRUE(run.dumps("object").at(0)["active"].get<bool>()) << "the win panel";
  EXPECT_EQ(run.dumps("text").at(1)["text"], "3/3");
  EXPECT_EQ(run.dumps("scene").at(0)["index"], kCourse) << "still on the course, time frozen";
  // The local games service has the course's achievement.
  auto services = nlohmann::json::parse(ReadFile(data / "data" / "games_services.json"));
  bool unlocked = false;
  for (auto& [id, player] : services["players"].items()) {
    for (auto& [achievement, a] : player["achievements"].items()) {
      unlocked = unlocked || (achievement == "CgkI7rider0001easy" && a["progress"].get<double>() == 100.0);
    }
  }
  EXPECT_TRUE(unlocked) << services.dump();
}

TEST(CourseRide, ARiderWhoStaysPutLosesAndIsSentBackToTheMenu) {
  TempFolder data;
  // 0:30 on the clock: the loss comes at 30 s, the menu 11 s later.
  GameRun run =
      Ride(data, false, "1500 dump object endoftime\n1500 dump scene\n2520 dump scene\n2520 dump prefs\n", 43);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto scenes = run.dumps("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]["index"], kCourse);
  EXPECT_EQ(scenes[1]["index"], 0) << "back in the menu";
  auto prefs = run.dumps("prefs").at(0)["prefs"];
  EXPECT_FALSE(prefs.contains("Coins")) << "nothing earned";
}

// The game's own courses, through the real content: the autopilot wins every phone
// course (course 5, the free-ride city, by its three gates) and the cabinet's easy and
// normal courses, with either vehicle, and each win pays its checkpoint and course
// rewards into both balances.
struct OwnCourse {
  const char* flow;
  int scene;
  int vehicle;  // the stored vehicle choice
  int coins;    // two checkpoint rewards and the course reward
};

void PrintTo(const OwnCourse& c, std::ostream* os) { *os << c.flow << " scene " << c.scene << " vehicle " << c.vehicle; }

class OwnCourseRide : public ::testing::TestWithParam<OwnCourse> {};

TEST_P(OwnCourseRide, TheAutopilotWins) {
  const OwnCourse& c = GetParam();
  TempFolder data;
  auto file = data.Write("ride.scenario", "0 pref int TopSpeed 76\n0 pref int Traction 1\n0 pref int NumerPojazdu " +
                                              std::to_string(c.vehicle) +
                                              "\n8999 dump text CzekpointText\n8999 dump object youWin\n"
                                              "8999 dump scene\n8999 dump prefs\n");
  GameRun run = RunGame({"--headless", "--autopilot", "--flow", c.flow, "--scene", std::to_string(c.scene), "--data-dir",
                         (data / "data").string(), "--script", file.string(), "--seconds", "150"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.dumps("scene").at(0)["index"], c.scene) << "still on the course, time frozen by the win";
  EXPECT_EQ(run.dumps("text").at(0)["text"], "3/3");
  EXPECT_TRUE(run.dumps("object").at(0)["active"].get<bool>()) << "the win panel";
  auto prefs = run.dumps("prefs").at(0)["prefs"];
  EXPECT_EQ(prefs["Coins"]["value"], c.coins);
  EXPECT_EQ(prefs["Coinpoints"]["value"], c.coins);
}

INSTANTIATE_TEST_SUITE_P(Courses, OwnCourseRide,
                         ::testing::Values(OwnCourse{"phone", 1, 0, 180}, OwnCourse{"phone", 2, 0, 290},
                                           OwnCourse{"phone", 3, 0, 400}, OwnCourse{"phone", 4, 0, 510},
                                           OwnCourse{"phone", 5, 0, 620}, OwnCourse{"phone", 4, 1, 510},
                                           OwnCourse{"cabinet", 2, 0, 180}, OwnCourse{"cabinet", 6, 1, 290}));

// The landscape under every course of both lists is pressed flat along exactly the
// route the rider follows, and both vehicles start on that road.
TEST(OwnCourseScenes, TheLandIsFlattenedAlongTheRouteAndTheVehiclesStartOnIt) {
  int courses = 0;
  for (const char* list : {"phone.json", "cabinet.json"}) {
    const auto listPath = FixturePath("../../content/" + std::string(list));
    const auto scenes = nlohmann::json::parse(ReadFile(listPath));
    for (const auto& file : scenes["scenes"]) {
      const auto scenePath = listPath.parent_path() / file.get<std::string>();
      SCOPED_TRACE(scenePath.string());
      const auto scene = nlohmann::json::parse(ReadFile(scenePath));
      nlohmann::json road, route = nlohmann::json::array();
      std::map<std::string, nlohmann::json> starts;
      for (const auto& o : scene["objects"]) {
        for (const auto& c : o.value("components", nlohmann::json::array()))
          if (c["type"] == "Terrain") road = c["fields"]["roadPoints"];
        if (o.value("parent", nlohmann::json()) == "Route") route.push_back(o["position"]);
        if (o.contains("name") && (o["name"] == "Player" || o["name"] == "Player2")) starts[o["name"]] = o["position"];
      }
      if (road.is_null() || route.empty()) continue;  // a screen (the menu has land but no route), not a course
      ++courses;
      EXPECT_EQ(road, route);
      ASSERT_EQ(starts.size(), 2u);
      for (const auto& [name, at] : starts) {
        double best = 1e9, height = 0;
        for (const auto& p : route) {
          const double d = std::hypot(p[0].get<double>() - at[0].get<double>(), p[2].get<double>() - at[2].get<double>());
          if (d < best) {
            best = d;
            height = p[1].get<double>();
          }
        }
        EXPECT_LT(best, 15.0) << name << " starts on the road";
        EXPECT_NEAR(at[1].get<double>(), height + 0.25, 0.3) << name << " starts just above it";
      }
    }
  }
  EXPECT_GE(courses, 7) << "five phone courses and the cabinet's two";
}

}  // namespace
}  // namespace tr::test
