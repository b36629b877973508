// How the steering feels at riding speed on a flat field, through the game binary, with a
// fresh player's stored settings (the real main menu's first run, then the field): a tap
// answers at once and lets go at once, for every vehicle and every way of steering.
// Frames are 0.01 s, so every second frame has one physics step.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "run_game.h"

namespace tr::test {
namespace {

constexpr double kFrameDt = 0.01;
constexpr long kLoad = 5;                               // the menu stores the first-run settings, then the field loads
constexpr long kTapFrames = 25;                         // 0.25 s
constexpr long kSecond = 100;                           // frames
constexpr long kRateFrames = 4;                         // a yaw rate is taken over two physics steps
const std::string kVehicles[] = {"Player", "Player2"};  // by "NumerPojazdu"

GameRun RideField(int vehicle, const std::string& script) {
  TempFolder folder;
  // The throttle key is held from the menu on: it counts once the field's vehicle is found.
  std::ostringstream s;
  s << "2 pref int NumerPojazdu " << vehicle << "\n" << kLoad << " load 1\n" << kLoad << " keydown Up\n" << script;
  auto file = folder.Write("s.scenario", s.str());
  return RunGame({"--headless", "--flow", FixturePath("steering/list.json").string(), "--data-dir",
                  (folder / "data").string(), "--frame-dt", std::to_string(kFrameDt), "--script", file.string()});
}

// The first frame at which the vehicle rides faster than `kmh`.
long FrameAtSpeed(int vehicle, double kmh) {
  std::ostringstream s;
  for (long f = 100; f < 2000; ++f) s << f << " dump field " << kVehicles[vehicle] << "/PhysicsBody speed\n";
  GameRun run = RideField(vehicle, s.str());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const auto& d : run.dumps("field")) {
    if (d["value"].is_number() && d["value"].get<double>() * 3.6 > kmh) return d["frame"].get<long>();
  }
  ADD_FAILURE() << kVehicles[vehicle] << " never reaches " << kmh << " km/h";
  return 100;
}

struct Source {
  const char* name;
  int steeringType;  // stored "TypSterowania"; -1 keeps the fresh player's (tilt)
  std::string press, release;
};

struct Turn {
  double speedKmh = 0;
  double held = 0;                               // degrees of heading while the control is held (negative: left)
  double after = 0;                              // in the second after it is let go
  double peakRate = 0, rateHalfSecondAfter = 0;  // degrees per second
};

Turn TapAt(int vehicle, long frame, const Source& source) {
  const std::string& name = kVehicles[vehicle];
  std::ostringstream s;
  if (source.steeringType >= 0) s << kLoad - 1 << " pref int TypSterowania " << source.steeringType << "\n";
  s << frame << " " << source.press << "\n" << frame + kTapFrames << " " << source.release << "\n";
  s << frame << " dump field " << name << "/PhysicsBody speed\n";
  const long release = frame + kTapFrames, end = release + kSecond;
  for (long f = frame - kRateFrames; f <= end; ++f) s << f << " dump object " << name << "\n";
  GameRun run = RideField(vehicle, s.str());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::map<long, double> heading;
  for (const auto& d : run.dumps("object")) heading[d["frame"].get<long>()] = d["rotation"][1].get<double>();
  const auto turned = [&](long from, long to) {
    if (!heading.count(from) || !heading.count(to)) {
      ADD_FAILURE() << "no heading at frame " << from << " or " << to;
      return 0.0;
    }
    return std::remainder(heading[to] - heading[from], 360.0);
  };
  Turn t;
  t.speedKmh = run.dumps("field").empty() ? 0 : run.dumps("field")[0]["value"].get<double>() * 3.6;
  t.held = turned(frame, release);
  t.after = turned(release, end);
  const auto rate = [&](long f) { return std::fabs(turned(f - kRateFrames, f)) / (kRateFrames * kFrameDt); };
  for (long f = frame; f <= end; ++f) t.peakRate = std::max(t.peakRate, rate(f));
  t.rateHalfSecondAfter = rate(release + kSecond / 2);
  return t;
}

std::string Describe(const Turn& t) {
  std::ostringstream s;
  s << "at " << t.speedKmh << " km/h: " << t.held << " deg held, " << t.after << " deg in the second after, peak "
    << t.peakRate << " deg/s, " << t.rateHalfSecondAfter << " deg/s half a second after";
  return s.str();
}

const Source kLeftKey{"the Left key", -1, "keydown Left", "keyup Left"};

TEST(SteeringFeel, AQuarterSecondTapOfLeftTurnsAndLetsGoAtOnce) {
  for (int vehicle : {0, 1}) {
    for (double kmh : {70.0, 108.0}) {
      SCOPED_TRACE(kVehicles[vehicle] + " at " + std::to_string(kmh) + " km/h");
      const Turn t = TapAt(vehicle, FrameAtSpeed(vehicle, kmh), kLeftKey);
      SCOPED_TRACE(Describe(t));
      EXPECT_NEAR(t.speedKmh, kmh, 3.0);
      const double total = t.held + t.after;
      EXPECT_LT(total, -2.0) << "a tap of Left turns left, noticeably";
      EXPECT_GT(total, -30.0) << "and not round the bend";
      EXPECT_LE(std::fabs(t.after), std::fabs(t.held)) << "no more turn after the key than with it";
      EXPECT_LT(t.rateHalfSecondAfter, t.peakRate / 5) << "the turn dies away";
    }
  }
}

TEST(SteeringFeel, EveryWayOfSteeringAnswersAndLetsGo) {
  const Source sources[] = {
      kLeftKey,
      {"a stick (the axis alone)", 2, "axis Horizontal -1", "axis Horizontal 0"},
      {"a tilted device", 0, "tilt -0.6 -0.8 0", "tilt 0 -1 0"},
      {"the on-screen arrow", 1, "press LeftArrow", "release LeftArrow"},
  };
  const long frame = FrameAtSpeed(0, 70);
  for (const Source& source : sources) {
    SCOPED_TRACE(source.name);
    const Turn t = TapAt(0, frame, source);
    SCOPED_TRACE(Describe(t));
    EXPECT_LT(t.held, -1.0) << "answers while held";
    EXPECT_LE(std::fabs(t.after), std::fabs(t.held));
    EXPECT_LT(t.rateHalfSecondAfter, t.peakRate / 5);
  }
}

// Held steady, a steering key steers fully with tilt steering (the device leans with it)
// and holds the on-screen arrow with arrow steering, so neither layout pulls it back
// toward straight ahead (it would settle at half, -0.85, otherwise).
TEST(SteeringFeel, AHeldKeySteersInEitherLayout) {
  struct Case {
    int steeringType;
    bool arrowHeld;
    double steeringBelow;  // the smoothed steering value while held
  };
  const Case cases[] = {{0, false, -1.69}, {1, true, -1.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("steering type " + std::to_string(c.steeringType));
    std::ostringstream s;
    s << kLoad - 1 << " pref int TypSterowania " << c.steeringType << "\n"
      << "300 keydown Left\n400 dump field Player/CarController predkosckierownicy\n"
      << "400 dump field Player/CarController Lewo\n401 keyup Left\n450 dump field Player/CarController Lewo\n"
      << "450 dump field Player/CarController predkosckierownicy\n";
    GameRun run = RideField(0, s.str());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto fields = run.dumps("field");
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_LT(fields[0]["value"].get<double>(), c.steeringBelow);
    EXPECT_EQ(fields[1]["value"], c.arrowHeld);
    EXPECT_EQ(fields[2]["value"], false) << "the arrow lets go with the key";
    EXPECT_NEAR(fields[3]["value"].get<double>(), 0.0, 0.01) << "and so does the steering";
  }
}

}  // namespace
}  // namespace tr::test
