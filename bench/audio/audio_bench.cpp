// The audio layer's share of a frame for one vehicle: six looping layers whose pitch
// and volume change every frame, plus the listener on the camera, on the silent device
// and on OpenAL (null driver: mixing, no sound card). The engine-only frame with the
// same objects is the baseline to subtract.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/openal_device.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/core/engine.h"

namespace {

using namespace tr;

constexpr double kFrame = 1.0 / 60.0;
constexpr std::array kLayers{
    "engine-high-accel", "engine-low-accel", "engine-low-decel", "engine-high-decel", "noise", "rolling"};

// A vehicle with its six layers and a camera that follows it.
struct Ride {
  Engine engine;
  SceneObject* car = nullptr;
  SceneObject* camera = nullptr;
  std::array<AudioSource*, kLayers.size()> layers{};
  double t = 0.0;

  explicit Ride(AudioDevice* device, bool withSound) {
    if (device) engine.SetService<AudioDevice>(device);
    car = &engine.CreateObject("Car");
    camera = &engine.CreateObject("Camera");
    if (withSound) camera->AddComponent<AudioListener>();
    if (withSound) {
      for (std::size_t i = 0; i < kLayers.size(); ++i) {
        AudioSource& s = car->AddComponent<AudioSource>();
        s.clip = {kLayers[i]};
        s.loop = true;
        s.SetVolume(0.0f);
        layers[i] = &s;
      }
    }
    engine.RunFrame(kFrame);
    for (AudioSource* s : layers) {
      if (!s) continue;
      s->SetTime(0.3f * s->clipLength());
      s->Play();
      s->minDistance = 5.0f;
      s->maxDistance = 500.0f;
      s->dopplerLevel = 1.0f;
    }
  }

  // What a frame of riding asks: the car and camera move, every layer gets a new pitch
  // and volume, then the frame runs and the device updates.
  void Frame(AudioDevice* device) {
    t += kFrame;
    const float speed = 0.5f + 0.5f * static_cast<float>(std::sin(t));
    car->SetPosition({static_cast<float>(20.0 * t), 0.0f, 0.0f});
    camera->SetPosition({static_cast<float>(20.0 * t) - 6.0f, 2.0f, 0.0f});
    for (std::size_t i = 0; i < layers.size(); ++i) {
      if (!layers[i]) continue;
      layers[i]->SetPitch(0.8f + 3.0f * speed + 0.01f * static_cast<float>(i));
      layers[i]->SetVolume(speed * (1.0f - 0.1f * static_cast<float>(i)));
    }
    engine.RunFrame(kFrame);
    if (device) device->Update(kFrame);
  }
};

void BM_VehicleFrame_EngineOnly(benchmark::State& state) {
  Ride ride(nullptr, false);
  for (auto _ : state) ride.Frame(nullptr);
}
BENCHMARK(BM_VehicleFrame_EngineOnly)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_VehicleFrame_Silent(benchmark::State& state) {
  SilentAudioDevice device;
  Ride ride(&device, true);
  for (auto _ : state) ride.Frame(&device);
}
BENCHMARK(BM_VehicleFrame_Silent)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_VehicleFrame_OpenAlNull(benchmark::State& state) {
  setenv("ALSOFT_DRIVERS", "null", 1);  // read once, at OpenAL's first call; no sound card
  OpenAlDevice::Opened opened = OpenAlDevice::Open(nullptr);
  if (!opened.device) {
    state.SkipWithError(("OpenAL did not open: " + opened.failure).c_str());
    return;
  }
  opened.device->PreloadClips();
  {
    Ride ride(opened.device.get(), true);
    for (auto _ : state) ride.Frame(opened.device.get());
  }
}
BENCHMARK(BM_VehicleFrame_OpenAlNull)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_SynthesiseAllClips(benchmark::State& state) {
  for (auto _ : state) {
    ClipLibrary library;
    library.GenerateAll();
    benchmark::DoNotOptimize(library.generatedCount());
  }
}
BENCHMARK(BM_SynthesiseAllClips)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
