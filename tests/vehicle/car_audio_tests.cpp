// The ride sound's layers on the silent audio device: when the sources exist, and the
// pitches and volumes they are handed.

#include <gtest/gtest.h>

#include "platform/audio/audio_device.h"
#include "platform/audio/open_audio.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/store/preference_store.h"
#include "run_game.h"
#include "vehicle/car_audio.h"
#include "vehicle/car_controller.h"

namespace tr {
namespace {

// A vehicle with its sound and a camera, on a device that plays nothing. Tests change the setup
// first and then call Frame, because the sources are created while frames run, not in this
// constructor.
class CarAudioTest : public ::testing::Test {
 protected:
  CarAudioTest() {
    engine.SetService<AudioDevice>(audio.get());
    SceneObject& vehicle = engine.CreateObject("Player");
    vehicle.SetTag("Player");
    car = &vehicle.AddComponent<CarController>();
    sound = &vehicle.AddComponent<CarAudio>();
    sound->lowAccelClip = ClipRef{"engine-low-accel"};
    sound->lowDecelClip = ClipRef{"engine-low-decel"};
    sound->highAccelClip = ClipRef{"engine-high-accel"};
    sound->highDecelClip = ClipRef{"engine-high-decel"};
    sound->szum = ClipRef{"noise"};
    sound->wolno = ClipRef{"rolling"};
    camera = &engine.CreateObject("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
  }

  // The inputs go in before the frame, so the pitches and volumes read afterwards belong to these
  // values.
  void Frame(float predkosc, float revs) {
    car->SetPredkosc(predkosc);
    car->SetRevs(revs);
    engine.RunFrame(1.0 / 60);
  }
  std::size_t Sources() const { return car->object().GetComponents<AudioSource>().size(); }

  // Declaration order matters from here on: the engine is given pointers to the store, the log and
  // the device, so it is declared after them and destroyed before them. The three raw pointers at
  // the end refer to objects the engine owns.
  test::TempFolder folder;
  PreferenceStore prefs = PreferenceStore::Open(folder.path());
  std::unique_ptr<AudioDevice> audio = MakeSilentAudio();
  std::ostringstream logText;
  Log log{logText};
  Engine engine{EngineServices{.prefs = &prefs, .log = &log}};
  CarController* car = nullptr;
  CarAudio* sound = nullptr;
  SceneObject* camera = nullptr;
};

// Starting needs a distance below 500 and stopping one above it, so at exactly 500 the present
// state is kept. That is why 500 is tried twice, once with the sound off and once with it on.
TEST_F(CarAudioTest, CameraExactlyAtTheRolloffDistanceNeitherStartsNorStops) {
  camera->SetPosition({0, 0, 500});
  Frame(0, 0);
  Frame(0, 0);
  EXPECT_FALSE(sound->m_StartedSound);
  camera->SetPosition({0, 0, 499});
  Frame(0, 0);
  EXPECT_TRUE(sound->m_StartedSound);
  EXPECT_EQ(Sources(), 6u);
  camera->SetPosition({0, 0, 500});
  Frame(0, 0);
  EXPECT_TRUE(sound->m_StartedSound);
  camera->SetPosition({0, 0, 500.5f});
  Frame(0, 0);
  Frame(0, 0);
  EXPECT_FALSE(sound->m_StartedSound);
  EXPECT_EQ(Sources(), 0u);
}

TEST_F(CarAudioTest, StandingStill) {
  Frame(0, 0);
  ASSERT_TRUE(sound->m_StartedSound);
  // With Predkosc 0 the base pitch is 1 + 5 × 0 = 1, and this factor scales it in the four engine
  // layers; the high accelerating layer takes a further quarter, giving 0.2.
  const float pm = 0.8f;
  EXPECT_FLOAT_EQ(sound->m_LowAccel->pitch(), 1 * pm);
  EXPECT_FLOAT_EQ(sound->m_LowDecel->pitch(), 1 * pm);
  EXPECT_FLOAT_EQ(sound->m_HighDecel->pitch(), 1 * pm);
  EXPECT_FLOAT_EQ(sound->m_HighAccel->pitch(), 1 * pm * 0.25f);
  EXPECT_FLOAT_EQ(sound->m_LowAccel->volume(), 0);  // accelerating layers silent
  EXPECT_FLOAT_EQ(sound->m_HighAccel->volume(), 0);
  EXPECT_FLOAT_EQ(sound->m_LowDecel->volume(), 1);  // decelerating at full fade, low revs
  EXPECT_FLOAT_EQ(sound->m_HighDecel->volume(), 0);
  EXPECT_FLOAT_EQ(sound->m_Szum->volume(), 0);
  EXPECT_FLOAT_EQ(sound->m_wolno->volume(), 0);
  EXPECT_FLOAT_EQ(sound->m_LowAccel->dopplerLevel, 1);
  EXPECT_FLOAT_EQ(sound->m_Szum->dopplerLevel, 0);
  for (AudioSource* s : car->object().GetComponents<AudioSource>()) {
    EXPECT_TRUE(s->loop);
    EXPECT_EQ(s->minDistance, 5);
    EXPECT_EQ(s->maxDistance, 500);
  }
}

TEST_F(CarAudioTest, HalfSpeedRevsAndHighRevs) {
  // At Predkosc 0.5 the accelerating and decelerating fades are equal, so both low layers reach
  // 0.75; at standstill they are 0 and 1. Revs of 0.2 still count as fully low.
  Frame(0.5f, 0.2f);
  EXPECT_FLOAT_EQ(sound->m_Szum->volume(), 0.234375f);
  EXPECT_FLOAT_EQ(sound->m_wolno->volume(), 1.0f) << "10 × 0.5 limited by the source";
  EXPECT_FLOAT_EQ(sound->m_LowAccel->volume(), 0.75f);  // acc × low, h = 0
  EXPECT_FLOAT_EQ(sound->m_LowDecel->volume(), 0.75f);
  EXPECT_FLOAT_EQ(sound->m_HighAccel->volume(), 0.0f);
  // u = 1 + 5 × 0.5 = 3.5: the noise and rolling pitches are not limited by lowPitchMax.
  EXPECT_FLOAT_EQ(sound->m_Szum->pitch(), 3.5f * 0.25f * 0.8f);
  EXPECT_FLOAT_EQ(sound->m_wolno->pitch(), 3.5f * 0.25f);
  Frame(0.5f, 0.8f);  // h = 1: low = -1, both low layers silent
  EXPECT_FLOAT_EQ(sound->m_LowAccel->volume(), 0.0f);
  EXPECT_FLOAT_EQ(sound->m_LowDecel->volume(), 0.0f);
  EXPECT_FLOAT_EQ(sound->m_HighAccel->volume(), 0.75f);
  // The base would be 1 + 5 × 2 = 11. The engine layers stop at 6, giving 4.8, while the noise
  // layer keeps the full 11 and gets 2.2.
  Frame(2.0f, 0.5f);  // P above 1: the engine layers' pitch stops at lowPitchMax
  EXPECT_FLOAT_EQ(sound->m_LowAccel->pitch(), 6 * 0.8f);
  EXPECT_FLOAT_EQ(sound->m_Szum->pitch(), 11 * 0.25f * 0.8f);
}

// The same inputs give this layer full volume in the half-speed test, so the silence here comes
// from latanie alone.
TEST_F(CarAudioTest, FrontInTheAirSilencesTheRollingLayer) {
  car->latanie = 2;
  Frame(0.5f, 0.2f);
  EXPECT_FLOAT_EQ(sound->m_wolno->volume(), 0.0f);
}

TEST_F(CarAudioTest, SimpleStyleHasOneSourceAtFullVolume) {
  // Set before the first frame, because the style decides which sources are created when the sound
  // starts.
  sound->engineSoundStyle = EngineAudioOptions::Simple;
  Frame(0.3f, 0.5f);
  EXPECT_EQ(Sources(), 1u);
  EXPECT_FLOAT_EQ(sound->m_HighAccel->volume(), 1.0f);
  EXPECT_FLOAT_EQ(sound->m_HighAccel->pitch(), (1 + 5 * 0.3f) * 0.8f * 0.25f);
}

TEST_F(CarAudioTest, AMissingClipStartsNothingAndAddsNoSources) {
  sound->szum = ClipRef{};
  // Several frames run because a start that fails may be tried again on the next one; no attempt
  // may leave sources behind on the vehicle.
  for (int i = 0; i < 5; ++i) Frame(0, 0);
  EXPECT_FALSE(sound->m_StartedSound);
  EXPECT_EQ(Sources(), 0u);
}

// The range ends at 1.0, where the base pitch reaches its limit of 1 + 5 = 6. A further step would
// give an equal pitch and fail the strict comparison.
TEST_F(CarAudioTest, PitchRisesWithPredkosc) {
  float last = 0;
  for (float p : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}) {
    Frame(p, 0.5f);
    EXPECT_GT(sound->m_LowAccel->pitch(), last);
    last = sound->m_LowAccel->pitch();
  }
}

}  // namespace
}  // namespace tr
