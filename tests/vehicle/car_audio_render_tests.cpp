// The ride sound rendered for real: OpenAL Soft's wave writer records what the engine
// layers play, and the recording must be audible and rise in pitch with Predkosc.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "child_process.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/openal_device.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/store/preference_store.h"
#include "signal_analysis.h"
#include "vehicle/car_audio.h"
#include "vehicle/car_controller.h"
#include "wav_reader.h"

namespace tr {
namespace {

constexpr double kRenderSeconds = 1.5;
// The start of each recording is left out of the measurements: at 44100 Hz, 0.3 s is 13230
// samples.
constexpr double kSkipSeconds = 0.3;

// Child side: a vehicle with its ride sound and a camera listening 3 m away.
int Ride(float predkosc, const std::filesystem::path& data, std::string& report) {
  OpenAlDevice::Opened opened = OpenAlDevice::Open(nullptr);
  if (!opened.device) {
    report = "OpenAL did not open: " + opened.failure;
    return 2;
  }
  PreferenceStore prefs = PreferenceStore::Open(data);
  std::ostringstream logText;
  Log log(logText);
  {
    // The engine lives in its own block because it holds a bare pointer to the device: it has to
    // be gone before the device is reset below.
    Engine engine(EngineServices{.prefs = &prefs, .log = &log});
    engine.SetService<AudioDevice>(opened.device.get());
    SceneObject& vehicle = engine.CreateObject("Player");
    vehicle.SetTag("Player");
    auto& car = vehicle.AddComponent<CarController>();
    auto& sound = vehicle.AddComponent<CarAudio>();
    sound.lowAccelClip = ClipRef{"engine-low-accel"};
    sound.lowDecelClip = ClipRef{"engine-low-decel"};
    sound.highAccelClip = ClipRef{"engine-high-accel"};
    sound.highDecelClip = ClipRef{"engine-high-decel"};
    sound.szum = ClipRef{"noise"};
    sound.wolno = ClipRef{"rolling"};
    SceneObject& camera = engine.CreateObject("Camera");
    camera.SetTag("MainCamera");
    camera.SetPosition({0, 1, -3});
    camera.AddComponent<Camera>();
    camera.AddComponent<AudioListener>();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kRenderSeconds);
    // The loop is paced by the real clock, since the device mixes in real time: each 0.02 s step
    // is followed by a 20 ms sleep. Without the sleep, game time would run far ahead of the
    // recording.
    while (std::chrono::steady_clock::now() < end) {
      // Both inputs are set again before every frame, so the pitch does not depend on what the
      // controller does with them in between.
      car.SetPredkosc(predkosc);
      car.SetRevs(0.0f);  // low revs: only the low-revs layers sound
      engine.RunFrame(0.02);
      opened.device->Update(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Must be read inside the block, as the engine owns the component behind this reference.
    if (!sound.m_StartedSound) {
      report = "the ride sound did not start";
      return 3;
    }
  }
  opened.device.reset();  // closing the device finishes the file
  return 0;
}

TEST(CarAudioRender, EngineLayersAreAudibleAndRiseInPitchWithPredkosc) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // recordings.
  const auto dir = std::filesystem::temp_directory_path() / ("trailrider-caraudio-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const float speeds[] = {0.2f, 0.6f};
  std::vector<std::unique_ptr<testing::ChildProcess>> children;
  for (int i = 0; i < 2; ++i) {
    const auto wav = dir / ("ride" + std::to_string(i) + ".wav");
    const auto conf = dir / ("ride" + std::to_string(i) + ".conf");
    std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\nfrequency = 44100\n"
                        << "[wave]\nfile = " << wav.string() << "\n";
    const auto data = dir / ("data" + std::to_string(i));
    const float p = speeds[i];
    // Each ride needs its own process because OpenAL Soft takes its configuration from the
    // environment, and the two rides write to different files. The lambda captures by value, as p
    // and data end with each turn of the loop.
    children.push_back(std::make_unique<testing::ChildProcess>(
        std::map<std::string, std::string>{{"ALSOFT_CONF", conf.string()}, {"ALSOFT_DRIVERS", "wave"}},
        [p, data](std::string& report) { return Ride(p, data, report); }));
  }
  double pitch[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    // Waiting comes first: the wave file is complete only once the child has closed its device. On
    // failure, the child's report is printed with the assertion.
    testing::ChildResult r = children[static_cast<std::size_t>(i)]->Wait();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    testing::WavData wav = testing::ReadWav(dir / ("ride" + std::to_string(i) + ".wav"));
    ASSERT_EQ(wav.error, "");
    std::vector<float> s = testing::ToFloat(wav.samples);
    const auto from = static_cast<std::size_t>(kSkipSeconds * wav.sampleRate);
    EXPECT_GT(testing::Rms(s, from, s.size()), 0.02) << "silent at Predkosc " << speeds[i];
    pitch[i] = testing::SpectralCentroidHz(s, wav.sampleRate, from, s.size(), 4000.0);
  }
  // Predkosc 0.2 -> engine pitch 1.6; 0.6 -> 3.2: the sound must be clearly higher.
  EXPECT_GT(pitch[1], pitch[0] * 1.4) << pitch[0] << " Hz vs " << pitch[1] << " Hz";
  // A failed ASSERT above returns before this line, so the recordings then stay on disk for
  // inspection.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tr
