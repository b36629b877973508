// AudioSource and AudioListener on the silent device: what the components ask of the
// device, frame by frame, as the game uses them.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/core/engine.h"

namespace tr {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() { engine.SetService<AudioDevice>(&device); }

  // The engine runs first, so what the components ask for in a frame has reached the device before
  // the device is updated by the same dt.
  void Frame(double dt = kFrame) {
    engine.RunFrame(dt);
    device.Update(dt);
  }
  void Run(double seconds) {
    // t is a sum of rounded steps. The small margin stops a sum that lands just under the end from
    // adding a frame: 0.5 s is 30 frames, not 31.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) Frame();
  }
  const SilentAudioDevice::VoiceRecord& VoiceOf(const AudioSource& s) {
    const SilentAudioDevice::VoiceRecord* v = device.voice(s.voiceId());
    // An ASSERT macro needs a function returning void, so a missing voice is thrown instead; the
    // test fails without following a null pointer.
    if (!v) throw std::runtime_error("the source has no live voice");
    return *v;
  }
  AudioSource& MakeSource(SceneObject& on, const char* clip, bool loop) {
    AudioSource& s = on.AddComponent<AudioSource>();
    s.clip = {clip};
    s.loop = loop;
    return s;
  }

  // The device outlives the engine, whose objects hold voices on it.
  SilentAudioDevice device;
  Engine engine;
};

TEST_F(AudioSourceTest, WhatTheSourceAsksReachesItsVoice) {
  SceneObject& car = engine.CreateObject("Car");
  AudioSource& src = MakeSource(car, "engine-low-accel", true);
  Frame();
  src.Play();
  ASSERT_NE(src.voiceId(), kNoVoice);

  struct Case {
    float asked, heard;
  };
  // Requests are clamped to 0..1: -0.5 becomes 0, 0.25 passes unchanged, and 1.7 and 10 both
  // become 1. The source and its voice must agree on the clamped value after one frame.
  for (Case c : {Case{-0.5f, 0.0f}, Case{0.25f, 0.25f}, Case{1.7f, 1.0f}, Case{10.0f, 1.0f}}) {
    src.SetVolume(c.asked);
    Frame();
    EXPECT_FLOAT_EQ(src.volume(), c.heard) << c.asked;
    EXPECT_FLOAT_EQ(VoiceOf(src).settings.volume, c.heard) << c.asked;
  }

  // Set after Play, as the car sound does: reaches the voice in the next frame.
  src.SetPitch(4.8f);
  src.minDistance = 5.0f;
  src.maxDistance = 320.0f;
  src.dopplerLevel = 0.0f;
  src.spatial = false;
  Frame();
  const VoiceSettings& s = VoiceOf(src).settings;
  EXPECT_FLOAT_EQ(s.pitch, 4.8f);
  EXPECT_TRUE(s.loop);
  EXPECT_FLOAT_EQ(s.minDistance, 5.0f);
  EXPECT_FLOAT_EQ(s.maxDistance, 320.0f);
  EXPECT_FLOAT_EQ(s.dopplerLevel, 0.0f);
  EXPECT_FALSE(s.spatial);
}

TEST_F(AudioSourceTest, PlayStopAndTheEndOfAClip) {
  SceneObject& box = engine.CreateObject("Box");
  AudioSource& coin = MakeSource(box, "coin", false);            // 0.55 s
  AudioSource& hum = MakeSource(box, "engine-low-accel", true);  // 2 s loop
  Frame();

  coin.Play();
  EXPECT_TRUE(coin.isPlaying());
  // The clip lasts 0.55 s: at 0.3 s it still sounds, and at 0.3 + 0.35 = 0.65 s it is over.
  Run(0.3);
  EXPECT_TRUE(coin.isPlaying());
  Run(0.35);
  EXPECT_FALSE(coin.isPlaying()) << "a clip that does not loop ends by itself";
  EXPECT_EQ(VoiceOf(coin).plays, 1);

  // A time set before Play is where playing starts. From 1.5 s, one more second reaches 2.5 s,
  // which wraps in the 2 s loop to 0.5 s; the tolerance of 0.03 is a little under two frames.
  hum.SetTime(1.5f);
  hum.Play();
  EXPECT_NEAR(hum.time(), 1.5f, 1e-4);
  Run(1.0);
  EXPECT_NEAR(hum.time(), 0.5f, 0.03) << "a loop wraps";
  EXPECT_TRUE(hum.isPlaying());

  // Stop rewinds to 0 but keeps the voice, so its record can still be read and the second Play
  // counts up to 2 on it.
  hum.Stop();
  EXPECT_FALSE(hum.isPlaying());
  EXPECT_EQ(VoiceOf(hum).stops, 1);
  EXPECT_FLOAT_EQ(hum.time(), 0.0f);
  hum.Play();
  EXPECT_NEAR(hum.time(), 0.0f, 1e-4) << "the next Play starts from the beginning";
  EXPECT_EQ(VoiceOf(hum).plays, 2);
}

TEST_F(AudioSourceTest, OneShotsOverlapTheSourcesOwnClip) {
  SceneObject& car = engine.CreateObject("Car");
  AudioSource& src = MakeSource(car, "engine-low-accel", true);
  Frame();
  src.SetVolume(0.5f);
  src.Play();
  // A one-shot takes the source's volume at the moment of the call: 0.5 × 1.6 = 0.8, and raising
  // the source to 1.0 afterwards does not change it. The second would be 1.0 × 1.6 = 1.6 and is
  // held at 1.0.
  src.PlayOneShot({"boost"}, 1.6f);  // 1.4 s
  src.SetVolume(1.0f);
  src.PlayOneShot({"landing"}, 1.6f);  // 0.7 s

  const auto& shots = VoiceOf(src).oneShots;
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].clip, "boost");
  EXPECT_FLOAT_EQ(shots[0].volumeScale, 1.6f);
  EXPECT_FLOAT_EQ(shots[0].volume, 0.8f);
  EXPECT_FLOAT_EQ(shots[1].volume, 1.0f) << "volume × scale is clamped";
  ASSERT_EQ(src.oneShots().size(), 2u);
  EXPECT_EQ(src.oneShots().back().clip, "landing");
  EXPECT_EQ(device.soundingOneShots(), 2u);
  EXPECT_TRUE(src.isPlaying());

  // After 1.0 s the 0.7 s landing is over and the 1.4 s boost still sounds; after 1.5 s both have
  // ended.
  Run(1.0);
  EXPECT_EQ(device.soundingOneShots(), 1u);
  Run(0.5);
  EXPECT_EQ(device.soundingOneShots(), 0u);
  EXPECT_TRUE(src.isPlaying()) << "the source's own loop goes on";

  EXPECT_THROW(src.PlayOneShot(ClipRef{}, 1.0f), MissingReference);
}

// Adds the six looping layers of a car sound at run time, the way the car does.
class LayerMaker : public ComponentOf<LayerMaker> {
 public:
  static constexpr std::string_view kTypeName = "LayerMaker";
  void OnFrame() override {
    // OnFrame runs again in later frames; without this flag each of them would add six more
    // layers.
    if (made) return;
    made = true;
    for (const char* clip :
         {"engine-high-accel", "engine-low-accel", "engine-low-decel", "engine-high-decel", "noise", "rolling"}) {
      AudioSource& s = object().AddComponent<AudioSource>();
      s.clip = {clip};
      s.SetVolume(0.0f);
      s.loop = true;
      // The start is set before Play so that the voice begins half-way in; the distances and
      // doppler below are set after it and reach the voice with a later frame.
      s.SetTime(0.5f * s.clipLength());
      s.Play();
      s.minDistance = 5.0f;
      s.maxDistance = 500.0f;
      s.dopplerLevel = 0.0f;
      // These pointers do not own the sources, which go with their object; they must not be used
      // once the car is destroyed.
      layers.push_back(&s);
    }
  }
  bool made = false;
  std::vector<AudioSource*> layers;
};

TEST_F(AudioSourceTest, SourcesAddedAtRunTimeGoWithTheirObject) {
  SceneObject& car = engine.CreateObject("Car");
  LayerMaker& maker = car.AddComponent<LayerMaker>();
  Frame();  // created
  Frame();  // makes the layers
  ASSERT_EQ(maker.layers.size(), 6u);
  EXPECT_EQ(device.liveVoiceCount(), 6u);
  for (AudioSource* s : maker.layers) {
    EXPECT_TRUE(s->isPlaying());
    // Less than the 0.5 the layers start at, which leaves room for rounding while still ruling out
    // a start from the beginning.
    EXPECT_GT(VoiceOf(*s).time, 0.4f * s->clipLength()) << "started part-way through";
  }
  // One more frame carries over the settings that were made after Play.
  Frame();
  for (AudioSource* s : maker.layers) EXPECT_FLOAT_EQ(VoiceOf(*s).settings.minDistance, 5.0f);

  engine.Destroy(car);
  // The voices are counted after a further frame, in which the destroyed object and its sources
  // are released.
  Frame();
  EXPECT_EQ(device.liveVoiceCount(), 0u);
  EXPECT_EQ(device.destroyedVoiceCount(), 6u);
}

TEST_F(AudioSourceTest, ASourceThatIsNotLiveIsHeldAndResumes) {
  SceneObject& car = engine.CreateObject("Car");
  AudioSource& src = MakeSource(car, "noise", true);
  Frame();
  src.Play();
  Frame();
  EXPECT_FALSE(VoiceOf(src).held);

  car.SetActive(false);
  // The hold takes effect during this frame, so the time is read after it; from then on it must
  // not move for half a second.
  Frame();
  const float heldAt = VoiceOf(src).time;
  Run(0.5);
  EXPECT_TRUE(VoiceOf(src).held);
  EXPECT_FLOAT_EQ(VoiceOf(src).time, heldAt);

  car.SetActive(true);
  Run(0.5);
  EXPECT_FALSE(VoiceOf(src).held);
  // Half a second of play after the hold, less a margin. The clip goes on from where it was held
  // and does not restart.
  EXPECT_GT(VoiceOf(src).time, heldAt + 0.4f);

  src.SetEnabled(false);
  Frame();
  EXPECT_TRUE(VoiceOf(src).held) << "a disabled source is silent too";

  AudioSource& late = MakeSource(car, "coin", false);
  Frame();
  late.SetEnabled(false);
  late.Play();
  EXPECT_FALSE(late.isPlaying()) << "a disabled source does not start";
  EXPECT_EQ(late.voiceId(), kNoVoice);
}

TEST_F(AudioSourceTest, ListenerAndSourcesReportPoseAndVelocity) {
  SceneObject& camera = engine.CreateObject("Camera");
  camera.SetPosition({1, 2, 3});
  camera.SetRotation(Quaternion::Euler(0, 90, 0));
  camera.AddComponent<AudioListener>();
  SceneObject& car = engine.CreateObject("Car");
  AudioSource& src = MakeSource(car, "noise", true);
  // Steps of 0.1 s keep the speeds round. The two frames before the move give the device poses and
  // the velocities an earlier position to be measured from.
  Frame(0.1);
  src.Play();
  Frame(0.1);
  EXPECT_EQ(device.listener().position, Vector3(1, 2, 3));
  EXPECT_NEAR(device.listener().forward.x, 1.0f, 1e-5);
  EXPECT_NEAR(device.listener().up.y, 1.0f, 1e-5);

  camera.SetPosition({1, 2, 5});
  car.SetPosition({1, 0, 0});
  Frame(0.1);
  // Velocity is the change of position over dt: 2 units in z over 0.1 s is 20 per second, and the
  // car's 1 unit in x is 10.
  EXPECT_NEAR(device.listener().velocity.z, 20.0f, 1e-3);
  EXPECT_NEAR(VoiceOf(src).velocity.x, 10.0f, 1e-3);
  EXPECT_EQ(VoiceOf(src).position, Vector3(1, 0, 0));

  // 100 units in one frame of 0.1 s would be 1000 per second; a jump like this must report zero
  // velocity, or doppler would bend the pitch.
  car.SetPosition({101, 0, 0});  // a respawn, not a 1000 m/s dash
  Frame(0.1);
  EXPECT_EQ(VoiceOf(src).velocity, Vector3::zero());
}

TEST_F(AudioSourceTest, AnUnknownClipStaysSilentWithoutBreakingTheHandler) {
  SceneObject& box = engine.CreateObject("Box");
  AudioSource& src = MakeSource(box, "no-such-clip", false);
  Frame();
  EXPECT_NO_THROW(src.Play());
  EXPECT_FALSE(src.isPlaying());
  // Comparing the whole list also checks that the name is noted just once.
  EXPECT_EQ(device.unknownClips(), std::vector<std::string>{"no-such-clip"});
  EXPECT_FLOAT_EQ(src.clipLength(), 0.0f);
}

// With no device the source itself keeps the playing state and its one-shots. It has no voice, and
// its clip length is 0 even for a clip name used elsewhere, since the length comes from the
// device.
TEST(AudioSourceWithoutDevice, RemembersWhatItWasAsked) {
  Engine engine;
  SceneObject& box = engine.CreateObject("Box");
  AudioSource& src = box.AddComponent<AudioSource>();
  src.clip = {"coin"};
  engine.RunFrame(kFrame);
  src.Play();
  src.PlayOneShot({"boost"}, 0.7f);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_EQ(src.voiceId(), kNoVoice);
  ASSERT_EQ(src.oneShots().size(), 1u);
  EXPECT_FLOAT_EQ(src.oneShots().back().volumeScale, 0.7f);
  EXPECT_FLOAT_EQ(src.clipLength(), 0.0f);
}

TEST(AudioSourceWithoutDevice, ASourceOutlivingItsDeviceDoesNotTouchIt) {
  // Held by pointer so that it can be destroyed before the engine, the reverse of the fixture's
  // order.
  auto device = std::make_unique<SilentAudioDevice>();
  Engine engine;
  engine.SetService<AudioDevice>(device.get());
  SceneObject& box = engine.CreateObject("Box");
  AudioSource& src = box.AddComponent<AudioSource>();
  src.clip = {"noise"};
  src.loop = true;
  engine.RunFrame(kFrame);
  src.Play();
  ASSERT_NE(src.voiceId(), kNoVoice);

  // The service is cleared before the device is freed, so the next frame finds no device and the
  // source drops its voice id.
  engine.SetService<AudioDevice>(nullptr);
  device.reset();
  engine.RunFrame(kFrame);
  EXPECT_EQ(src.voiceId(), kNoVoice);
  engine.Destroy(box);
  engine.RunFrame(kFrame);  // frees the source; must not reach the dead device
}

}  // namespace
}  // namespace tr
