// Respawns on the game's own courses, through the game binary: every respawn puts the
// rider on the road just behind where it was, facing along the route, on every course
// with either vehicle; every on-screen control acts on the vehicle in use; a vehicle
// that leaves the world (under the ground, far from the road, over the edge fence) is
// brought back to the road at rest, and the edge fence holds a rider who rides off.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "run_game.h"

namespace tr::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Vec {
  double x = 0, y = 0, z = 0;
};

Vec At(const nlohmann::json& object) {
  const auto& p = object["position"];
  return {p[0].get<double>(), p[1].get<double>(), p[2].get<double>()};
}

double Flat(Vec a, Vec b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Heading seen from above, degrees clockwise from +z (the game's yaw).
double Yaw(double dx, double dz) { return std::atan2(dx, dz) * 180.0 / kPi; }

double AngleApart(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

// The course route, as a fine polyline with the route's own distances.
struct Route {
  std::vector<Vec> points;
  std::vector<double> distances;  // at each point; the last is the closing point
  double length = 0;

  struct Place {
    double distance = 0, gap = 0, height = 0, yaw = 0;
  };
  Place Nearest(Vec p) const {
    Place best{0, 1e18, 0, 0};
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const Vec a = points[i], b = points[i + 1];
      const double dx = b.x - a.x, dz = b.z - a.z, flat = dx * dx + dz * dz;
      double t = flat > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / flat : 0;
      t = std::fmin(1.0, std::fmax(0.0, t));
      const double gap = std::hypot(a.x + dx * t - p.x, a.z + dz * t - p.z);
      if (gap < best.gap) best = {distances[i] + (distances[i + 1] - distances[i]) * t, gap, a.y + (b.y - a.y) * t, Yaw(dx, dz)};
    }
    return best;
  }
  // How far `behind` lies behind `ahead` along the loop, in (-length/2, length/2].
  double Behind(double ahead, double behind) const {
    double d = std::fmod(ahead - behind + length * 1.5, length) - length * 0.5;
    return d;
  }
};

nlohmann::json SceneOf(const std::string& flow, int index) {
  const auto list = FixturePath("../../content/" + flow + ".json");
  const auto scenes = nlohmann::json::parse(ReadFile(list));
  return nlohmann::json::parse(ReadFile(list.parent_path() / scenes["scenes"][index].get<std::string>()));
}

// The route runs on a Catmull-Rom curve through the waypoints, and a distance along a
// leg is the same share of the way along the curve between its two waypoints: sampled
// finely here, so the nearest sample is the route point under a place.
Route RouteOf(const nlohmann::json& scene) {
  std::vector<Vec> w;
  for (const auto& o : scene["objects"])
    if (o.value("parent", nlohmann::json()) == "Route") w.push_back(At(o));
  const std::size_t n = w.size();
  Route r;
  double start = 0;
  constexpr int kSamples = 40;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec p0 = w[(i + n - 1) % n], p1 = w[i], p2 = w[(i + 1) % n], p3 = w[(i + 2) % n];
    const double leg = std::sqrt(std::pow(p2.x - p1.x, 2) + std::pow(p2.y - p1.y, 2) + std::pow(p2.z - p1.z, 2));
    for (int k = 0; k < kSamples; ++k) {
      const double t = static_cast<double>(k) / kSamples, t2 = t * t, t3 = t2 * t;
      auto c = [&](double a, double b, double cc, double d) {
        return 0.5 * (2 * b + (cc - a) * t + (2 * a - 5 * b + 4 * cc - d) * t2 + (3 * b - a - 3 * cc + d) * t3);
      };
      r.points.push_back({c(p0.x, p1.x, p2.x, p3.x), c(p0.y, p1.y, p2.y, p3.y), c(p0.z, p1.z, p2.z, p3.z)});
      r.distances.push_back(start + leg * t);
    }
    start += leg;
  }
  r.points.push_back(r.points.front());
  r.distances.push_back(start);
  r.length = start;
  return r;
}

const char* VehicleName(int choice) { return choice == 0 ? "Player" : "Player2"; }

// Riding prefs for a run straight into a course (the menu's first run is skipped).
std::string RidingPrefs(int vehicle) {
  return "0 pref int TopSpeed 76\n0 pref int Traction 1\n0 pref int NumerPojazdu " + std::to_string(vehicle) + "\n";
}

GameRun RideCourse(const std::string& flow, int scene, const std::string& script, long frames, bool autopilot) {
  TempFolder data;
  auto file = data.Write("respawn.scenario", script);
  std::vector<std::string> args = {"--headless", "--flow", flow, "--scene", std::to_string(scene),
                                   "--data-dir", (data / "data").string(), "--script", file.string(),
                                   "--frames", std::to_string(frames)};
  if (autopilot) args.push_back("--autopilot");
  return RunGame(args);
}

// Every frame from `from` to `to`: the vehicle, the respawn point and the notice.
std::string WatchEveryFrame(const std::string& vehicle, long from, long to) {
  std::ostringstream s;
  for (long f = from; f < to; ++f)
    s << f << " dump object " << vehicle << "\n" << f << " dump object RespawnPoint\n" << f << " dump object ResetNotice\n";
  return s.str();
}

struct Watched {
  std::map<long, nlohmann::json> vehicle, point, notice;
};

Watched Collect(const GameRun& run, const std::string& vehicle) {
  Watched w;
  for (const auto& d : run.dumps("object")) {
    const long f = d["frame"].get<long>();
    if (d["name"] == vehicle) w.vehicle[f] = d;
    if (d["name"] == "RespawnPoint") w.point[f] = d;
    if (d["name"] == "ResetNotice") w.notice[f] = d;
  }
  return w;
}

// One respawn as the dumps show it.
struct Respawn {
  long shown = -1;   // first frame whose dump shows the notice
  Vec rider;         // the vehicle when the respawn began
  nlohmann::json point;  // the respawn point while it was pending
  long placed = -1;  // first frame whose dump shows the vehicle on the point
  Vec placedAt;
};

std::optional<Respawn> FirstRespawn(const Watched& w, long from = 0) {
  Respawn r;
  for (const auto& [f, d] : w.notice)
    if (f >= from && d["active"].get<bool>() && w.vehicle.count(f - 1) && w.point.count(f)) {
      r.shown = f;
      break;
    }
  if (r.shown < 0) return std::nullopt;
  r.rider = At(w.vehicle.at(r.shown - 1));
  r.point = w.point.at(r.shown);
  for (const auto& [f, d] : w.vehicle)
    if (f > r.shown && Flat(At(d), At(r.point)) < 0.05 && std::fabs(At(d).y - At(r.point).y) < 0.05) {
      r.placed = f;
      r.placedAt = At(d);
      break;
    }
  return r;
}

// The respawn point is on the road just behind the rider, a little above it, facing
// along the route.
void ExpectBehindTheRiderOnTheRoad(const Route& route, const Respawn& r) {
  const Vec point = At(r.point);
  const Route::Place at = route.Nearest(point);
  const Route::Place rider = route.Nearest(r.rider);
  EXPECT_LT(at.gap, 1.0) << "on the road";
  EXPECT_GT(point.y - at.height, 0.5) << "just above the road";
  EXPECT_LT(point.y - at.height, 3.0) << "not in the air";
  const double behind = route.Behind(rider.distance, at.distance);
  EXPECT_GT(behind, 3.0) << "behind the rider's place on the route";
  EXPECT_LT(behind, 15.0) << "just behind it";
  EXPECT_LT(AngleApart(r.point["rotation"][1].get<double>(), at.yaw), 12.0) << "facing along the route";
  EXPECT_LT(std::fabs(std::remainder(r.point["rotation"][2].get<double>(), 360.0)), 1.0) << "upright";
}

struct Course {
  const char* flow;
  int scene;
  int vehicle;
};

void PrintTo(const Course& c, std::ostream* os) { *os << c.flow << " scene " << c.scene << " vehicle " << c.vehicle; }

class RespawnPlace : public ::testing::TestWithParam<Course> {};

// The autopilot rides 25 s, then the reset button asks for a respawn at speed.
TEST_P(RespawnPlace, TheResetButtonPutsTheChosenVehicleOnTheRoadJustBehindIt) {
  const Course& c = GetParam();
  const std::string vehicle = VehicleName(c.vehicle);
  constexpr long kPress = 1500;
  const std::string script = RidingPrefs(c.vehicle) + "0 pref int ExtraReset 1\n" + std::to_string(kPress) +
                             " press ResetButton\n" + std::to_string(kPress + 2) + " release ResetButton\n" +
                             std::to_string(kPress + 1) + " dump field " + vehicle + "/CarSelfRighting iloscresetu\n" +
                             WatchEveryFrame(vehicle, kPress - 2, kPress + 262);
  GameRun run = RideCourse(c.flow, c.scene, script, kPress + 264, true);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps("field").at(0)["value"], 2) << "the chosen vehicle spent one of its three resets";
  auto respawn = FirstRespawn(Collect(run, vehicle));
  ASSERT_TRUE(respawn) << "no respawn notice";
  EXPECT_EQ(respawn->shown, kPress + 1);
  ASSERT_GT(respawn->placed, 0) << "never placed on the respawn point";
  EXPECT_NEAR(respawn->placed, respawn->shown + 240, 2) << "4 s after the notice, at 60 frames a second";
  const Route route = RouteOf(SceneOf(c.flow, c.scene));
  ExpectBehindTheRiderOnTheRoad(route, *respawn);
  // It starts from rest there, whatever speed the rider had when it asked: a sixth of a
  // second later it has hardly moved, and it rides on along the road.
  const Watched w = Collect(run, vehicle);
  ASSERT_TRUE(w.vehicle.count(respawn->placed + 10));
  const Vec soon = At(w.vehicle.at(respawn->placed + 10));
  EXPECT_LT(std::hypot(Flat(soon, respawn->placedAt), soon.y - respawn->placedAt.y), 1.0) << "from rest";
  EXPECT_LT(route.Nearest(soon).gap, 3.0) << "still on the road";
}

INSTANTIATE_TEST_SUITE_P(EveryCourseBothVehicles, RespawnPlace,
                         ::testing::Values(Course{"phone", 1, 0}, Course{"phone", 1, 1}, Course{"phone", 2, 0},
                                           Course{"phone", 2, 1}, Course{"phone", 3, 0}, Course{"phone", 3, 1},
                                           Course{"phone", 4, 0}, Course{"phone", 4, 1}, Course{"phone", 5, 0},
                                           Course{"phone", 5, 1}, Course{"cabinet", 2, 0}, Course{"cabinet", 6, 1}));

// The other three ways a respawn starts, after a short ride up the start straight and a
// stop on the brake lever (let go before it backs up), each with either vehicle.
struct Trigger {
  const char* what;
  const char* commands;
  long expectedShown;  // -1: whenever the slow count gets there
  int vehicle;
};

void PrintTo(const Trigger& t, std::ostream* os) { *os << t.what << ", vehicle " << t.vehicle; }

class RespawnTrigger : public ::testing::TestWithParam<Trigger> {};

TEST_P(RespawnTrigger, PutsTheRiderOnTheRoadJustBehindWhereItStopped) {
  const Trigger& t = GetParam();
  const std::string vehicle = VehicleName(t.vehicle);
  const std::string script = RidingPrefs(t.vehicle) +
                             "120 press ThrottleButton\n300 release ThrottleButton\n300 keydown \"joystick button 1\"\n"
                             "415 keyup \"joystick button 1\"\n" +
                             t.commands + WatchEveryFrame(vehicle, 300, 1200);
  GameRun run = RideCourse("phone", 1, script, 1200, false);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Watched w = Collect(run, vehicle);
  auto respawn = FirstRespawn(w);
  ASSERT_TRUE(respawn) << "no respawn notice";
  if (t.expectedShown > 0) {
    EXPECT_EQ(respawn->shown, t.expectedShown);
  }
  const Route route = RouteOf(SceneOf("phone", 1));
  EXPECT_GT(route.Nearest(respawn->rider).distance, 30.0) << "the ride went some way up the straight first";
  ASSERT_GT(respawn->placed, 0) << "never placed on the respawn point";
  ExpectBehindTheRiderOnTheRoad(route, *respawn);
}

INSTANTIATE_TEST_SUITE_P(
    Course1, RespawnTrigger,
    ::testing::Values(Trigger{"joystick button 3", "480 keydown \"joystick button 3\"\n481 keyup \"joystick button 3\"\n", 481, 0},
                      Trigger{"joystick button 3", "480 keydown \"joystick button 3\"\n481 keyup \"joystick button 3\"\n", 481, 1},
                      Trigger{"the hurry-up sign while slow", "480 activate bonus 1\n", 480 + 121, 0},
                      Trigger{"the hurry-up sign while slow", "480 activate bonus 1\n", 480 + 121, 1},
                      Trigger{"slow for 250 frames", "", -1, 0}, Trigger{"slow for 250 frames", "", -1, 1}));

// Each on-screen control of the course reaches the vehicle in use, whichever it is.
TEST(CourseControls, EveryOnScreenControlActsOnTheChosenVehicle) {
  for (int choice : {0, 1}) {
    SCOPED_TRACE(choice);
    const std::string v = VehicleName(choice);
    const std::string other = VehicleName(1 - choice);
    std::ostringstream s;
    s << RidingPrefs(choice) << "0 pref int TypSterowania 1\n0 pref int LiczbaBoostow 1\n0 pref int ExtraReset 1\n";
    // name, operation's field, object/component
    struct Control {
      const char* button;
      const char* field;
    } controls[] = {{"ThrottleButton", "CarController Gazwcisniety"}, {"LeftArrow", "CarController Lewo"},
                    {"RightArrow", "CarController Prawo"},             {"BrakeArrows", "CarUserControl Hamulecwcisniety"},
                    {"BoostButton", "CarController boost"},            {"ResetButton", "CarSelfRighting m_showing"}};
    long f = 120;
    for (const Control& c : controls) {
      s << f << " press " << c.button << "\n" << f + 1 << " dump field " << v << "/" << c.field << "\n";
      if (std::string(c.button) != "BoostButton" && std::string(c.button) != "ResetButton")
        s << f + 2 << " release " << c.button << "\n" << f + 3 << " dump field " << v << "/" << c.field << "\n";
      f += 10;
    }
    s << "400 dump object " << v << "\n400 dump object " << other << "\n";
    s << "121 dump field " << other << "/CarController Gazwcisniety\n";
    GameRun run = RideCourse("phone", 1, s.str(), 401, false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::map<std::string, std::vector<nlohmann::json>> values;
    for (const auto& d : run.dumps("field"))
      values[d["object"].get<std::string>() + "/" + d["field"].get<std::string>()].push_back(d["value"]);
    EXPECT_EQ(values[v + "/Gazwcisniety"], (std::vector<nlohmann::json>{true, false}));
    EXPECT_EQ(values[v + "/Lewo"], (std::vector<nlohmann::json>{true, false}));
    EXPECT_EQ(values[v + "/Prawo"], (std::vector<nlohmann::json>{true, false}));
    EXPECT_EQ(values[v + "/Hamulecwcisniety"], (std::vector<nlohmann::json>{true, false}));
    EXPECT_EQ(values[v + "/boost"], (std::vector<nlohmann::json>{true}));
    EXPECT_EQ(values[v + "/m_showing"], (std::vector<nlohmann::json>{true})) << "the reset button";
    EXPECT_EQ(values[other + "/Gazwcisniety"], (std::vector<nlohmann::json>{false})) << "the other variant is left alone";
    for (const auto& d : run.dumps("object")) {
      EXPECT_EQ(d["live"].get<bool>(), d["name"] == v) << d["name"];
    }
  }
}

// Leaving the world on course 1: each way out starts a respawn that puts the vehicle back
// on the road behind where it left, at rest, and it stays there.
struct WayOut {
  const char* what;
  const char* commands;
};

void PrintTo(const WayOut& w, std::ostream* os) { *os << w.what; }

class OutOfWorld : public ::testing::TestWithParam<WayOut> {};

// The ride: throttle from 2 s, a short pull to the right, so the rider leaves the start
// straight to the north-east and goes on across the meadow.
constexpr const char* kRideOff = "120 press ThrottleButton\n150 axis Horizontal 1\n180 axis Horizontal 0\n";

TEST_P(OutOfWorld, BringsTheVehicleBackToTheRoadAtRest) {
  const WayOut& way = GetParam();
  for (int choice : {0, 1}) {
    SCOPED_TRACE(choice);
    const std::string v = VehicleName(choice);
    std::ostringstream s;
    s << RidingPrefs(choice) << kRideOff << way.commands << WatchEveryFrame(v, 120, 2400);
    for (long f = 120; f < 2400; ++f) s << f << " dump field RespawnPoint/RespawnPointKeeper returns\n";
    GameRun run = RideCourse("phone", 1, s.str(), 2400, false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Watched w = Collect(run, v);
    auto respawn = FirstRespawn(w);
    ASSERT_TRUE(respawn) << "never brought back";
    ASSERT_GT(respawn->placed, 0) << "never placed on the respawn point";
    std::map<long, int> returns;
    for (const auto& d : run.dumps("field")) returns[d["frame"].get<long>()] = d["value"].get<int>();
    EXPECT_EQ(returns[respawn->shown - 1], 0);
    EXPECT_EQ(returns[respawn->shown], 1) << "counted as a return from out of the world";
    EXPECT_EQ(returns[respawn->placed + 30], 1) << "one return, not a second for the speed it fell with";
    const Route route = RouteOf(SceneOf("phone", 1));
    const Route::Place at = route.Nearest(At(respawn->point));
    EXPECT_LT(at.gap, 1.0) << "put on the road";
    // At rest where it was put, whatever speed it had before: a sixth of a second
    // later it has hardly moved, and a second later it still stands on the land.
    ASSERT_TRUE(w.vehicle.count(respawn->placed + 60));
    const Vec soon = At(w.vehicle.at(respawn->placed + 10));
    EXPECT_LT(std::hypot(Flat(soon, respawn->placedAt), soon.y - respawn->placedAt.y), 1.5) << "at rest";
    const Vec later = At(w.vehicle.at(respawn->placed + 60));
    EXPECT_GT(later.y, at.height - 1.0) << "not through the ground";
    EXPECT_LT(later.y, at.height + 3.0) << "on the ground";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Course1, OutOfWorld,
    ::testing::Values(
        // The land and the floor under it switched off for a moment: the rider falls.
        WayOut{"under the ground", "400 activate Ground 0\n400 activate Floor 0\n560 activate Ground 1\n560 activate Floor 1\n"},
        // The same fall, told only by its speed: a 30 m drop.
        WayOut{"falling fast", "0 set RespawnPoint/RespawnPointKeeper belowGround 1000\n400 activate Ground 0\n"
                               "400 activate Floor 0\n700 activate Ground 1\n700 activate Floor 1\n"},
        WayOut{"far from the road", "0 set RespawnPoint/RespawnPointKeeper farFromRoute 30\n"},
        // With no fence the rider goes up the ridge at the land's edge.
        WayOut{"over the edge",
               "0 activate EdgeFenceNorth 0\n0 activate EdgeFenceEast 0\n0 set RespawnPoint/RespawnPointKeeper farFromRoute 1000\n"}));

// The place the respawn point follows never hangs on a part of the route the rider has
// left (across a bend, down to the road below): put on the far side of the course, it
// comes back to the rider at once, and no return from out of the world starts.
TEST(RespawnPoint, ComesBackToTheRiderFromAPartOfTheRouteItHasLeft) {
  const Route route = RouteOf(SceneOf("phone", 1));
  std::ostringstream s;
  s << RidingPrefs(0) << "120 press ThrottleButton\n300 set RespawnPoint/RespawnPointKeeper place "
    << route.length / 2 << "\n";
  for (long f = 299; f < 306; ++f)
    s << f << " dump object Player\n" << f << " dump field RespawnPoint/RespawnPointKeeper place\n"
      << f << " dump field RespawnPoint/RespawnPointKeeper returns\n";
  GameRun run = RideCourse("phone", 1, s.str(), 306, false);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::map<long, Vec> rider;
  for (const auto& d : run.dumps("object")) rider[d["frame"].get<long>()] = At(d);
  int checked = 0;
  for (const auto& d : run.dumps("field")) {
    const long f = d["frame"].get<long>();
    if (d["field"] == "returns") {
      EXPECT_EQ(d["value"], 0) << "frame " << f;
    } else if (f >= 302) {
      ++checked;
      EXPECT_LT(std::fabs(route.Behind(d["value"].get<double>(), route.Nearest(rider.at(f)).distance)), 5.0)
          << "frame " << f << ": the place is where the rider is";
    }
  }
  EXPECT_EQ(checked, 4);
}

// The fence round the land holds a rider who rides straight off across the meadow; the
// same ride with no fence goes past the line.
TEST(EdgeFence, HoldsARiderWhoRidesOffTheCourse) {
  const nlohmann::json scene = SceneOf("phone", 1);
  double fenceNorth = 0, fenceEast = 0;
  for (const auto& o : scene["objects"]) {
    if (o.value("name", "") == "EdgeFenceNorth") fenceNorth = At(o).z;
    if (o.value("name", "") == "EdgeFenceEast") fenceEast = At(o).x;
  }
  ASSERT_GT(fenceNorth, 0);
  ASSERT_GT(fenceEast, 0);
  for (bool fenced : {true, false}) {
    SCOPED_TRACE(fenced);
    std::ostringstream s;
    s << RidingPrefs(0) << kRideOff << "0 set RespawnPoint/RespawnPointKeeper farFromRoute 1000\n"
      << "0 set RespawnPoint/RespawnPointKeeper edgeMargin 0\n";
    if (!fenced) s << "0 activate EdgeFenceNorth 0\n0 activate EdgeFenceEast 0\n";
    for (long f = 120; f < 1500; f += 5) s << f << " dump object Player\n";
    GameRun run = RideCourse("phone", 1, s.str(), 1500, false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    double furthest = -1e9;  // past the fence line, metres; negative inside
    for (const auto& d : run.dumps("object")) {
      const Vec p = At(d);
      furthest = std::fmax(furthest, std::fmax(p.z - fenceNorth, p.x - fenceEast));
    }
    if (fenced) {
      EXPECT_LT(furthest, 0.0) << "held inside the fence";
    } else {
      EXPECT_GT(furthest, 5.0) << "the ride does reach the fence line";
    }
  }
}

}  // namespace
}  // namespace tr::test
