// The river valley's ford, ridden by the autopilot through the game binary: the water
// throws a splash while the vehicle crosses and holds it back, so the same ride with
// the water's pull taken away gets further in the same time. The water is heard: a
// splash as the vehicle rides in, then the wash for as long as the splash shows, as
// loud as the player's volumes let it be.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "run_game.h"

namespace tr::test {
namespace {

constexpr int kValley = 2;
constexpr int kFirst = 300, kLast = 960, kEvery = 6;

// What a dump at the start of one frame saw of the splash and its source.
struct Moment {
  bool shows = false;
  bool washPlaying = false;
  double volume = 0;  // what the device plays the splash's voice at
  int splashes = 0;   // one-shots played on it so far
  std::string lastClip;
};

struct FordRide {
  std::map<long, Moment> moments;  // by frame
  double progress = 0;             // metres along the route after 16 s

  long firstShown() const {
    for (const auto& [frame, m] : moments)
      if (m.shows) return frame;
    return -1;
  }
  long lastShown() const {
    long last = -1;
    for (const auto& [frame, m] : moments)
      if (m.shows) last = frame;
    return last;
  }
};

FordRide Ride(const std::string& extra, const std::string& settings = "") {
  TempFolder data;
  if (!settings.empty()) data.Write("data/settings.ini", settings);
  std::string script = "0 pref int TopSpeed 76\n0 pref int Traction 1\n" + extra;
  for (int frame = kFirst; frame <= kLast; frame += kEvery) {
    const std::string at = std::to_string(frame);
    script += at + " dump object Splash\n";
    for (const char* field : {"isPlaying", "deviceVolume", "oneShotCount", "lastOneShot"})
      script += at + " dump field Splash/AudioSource " + field + "\n";
  }
  script += std::to_string(kLast) + " dump field Player/WaypointProgressTracker progressDistance\n";
  const auto file = data.Write("ford.scenario", script);
  GameRun run = RunGame({"--headless", "--autopilot", "--scene", std::to_string(kValley), "--data-dir",
                         (data / "data").string(), "--script", file.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  FordRide ride;
  for (const auto& d : run.dumps("object")) ride.moments[d["frame"].get<long>()].shows = d["active"].get<bool>();
  for (const auto& d : run.dumps("field")) {
    const auto& value = d["value"];
    if (d["object"] == "Player") {
      ride.progress = value.get<double>();
      continue;
    }
    Moment& m = ride.moments[d["frame"].get<long>()];
    const std::string field = d["field"];
    if (field == "isPlaying") m.washPlaying = value.get<bool>();
    if (field == "deviceVolume" && !value.is_null()) m.volume = value.get<double>();
    if (field == "oneShotCount") m.splashes = value.get<int>();
    if (field == "lastOneShot" && !value.is_null()) m.lastClip = value["clip"].get<std::string>();
  }
  return ride;
}

// Ridden once for every test that looks at them.
const FordRide& Wet() {
  static const FordRide ride = Ride("");
  return ride;
}
const FordRide& Dry() {
  static const FordRide ride = Ride("0 set Ford/WaterVolume drag 0\n");
  return ride;
}

TEST(Ford, TheWaterSplashesAndSlowsTheRideThroughIt) {
  const FordRide &wet = Wet(), &dry = Dry();
  EXPECT_GE(wet.firstShown(), 0) << "no splash while crossing the ford";
  EXPECT_GT(wet.progress, 250.0) << "the ride got through the ford";
  EXPECT_LT(wet.progress + 3.0, dry.progress) << "the water did not hold the vehicle back";
}

TEST(Ford, RidingInSplashesAndTheWashPlaysUntilTheVehicleIsOut) {
  const FordRide &wet = Wet(), &dry = Dry();
  const long first = wet.firstShown(), last = wet.lastShown();
  ASSERT_GE(first, 0) << "no splash while crossing the ford";
  ASSERT_LT(last, kLast) << "the ride was still in the water at the end";
  for (const auto& [frame, m] : wet.moments) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    if (frame < first) {
      EXPECT_EQ(m.splashes, 0) << "a splash before the water";
      EXPECT_FALSE(m.washPlaying);
    } else {
      // Once, as it rode in: wheels churning on through the water throw no more.
      EXPECT_EQ(m.splashes, 1);
      EXPECT_EQ(m.lastClip, "splash");
    }
    if (m.shows) {
      EXPECT_TRUE(m.washPlaying) << "the splash shows unheard";
      EXPECT_GT(m.volume, 0.3);
    }
    if (frame > last) {
      EXPECT_FALSE(m.washPlaying) << "the wash goes on out of the water";
    }
  }
  // The wash follows the speed: the water slows the vehicle and the wash dies down with
  // it; without the water's pull the vehicle, and the wash, keep their pace.
  const double wetIn = wet.moments.at(first).volume, wetOut = wet.moments.at(last).volume;
  EXPECT_LT(wetOut, 0.85 * wetIn);
  EXPECT_GT(dry.moments.at(dry.lastShown()).volume, 1.15 * wetOut);
}

struct VolumeCase {
  std::string name;
  std::string settings;  // settings.ini
  double share;          // of the water's volume at the player's default volumes
};

void PrintTo(const VolumeCase& c, std::ostream* out) { *out << c.name; }

class FordVolumes : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(FordVolumes, ThePlayersVolumesGovernTheWater) {
  const VolumeCase& c = GetParam();
  const FordRide ride = Ride("", c.settings);
  ASSERT_GE(ride.firstShown(), 0);
  for (const auto& [frame, m] : ride.moments) {
    if (!m.shows) continue;
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_NEAR(m.volume, c.share * Wet().moments.at(frame).volume, 1e-5);
  }
}

INSTANTIATE_TEST_SUITE_P(Ford, FordVolumes,
                         ::testing::Values(VolumeCase{"HalfTheEffects", "[audio]\neffects_volume = 50\n", 0.5},
                                           VolumeCase{"SoundOff", "[audio]\nmaster_volume = 0\n", 0.0}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tr::test
