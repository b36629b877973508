#pragma once
// The vehicle's continuous ride sound: up to six looping layers whose pitch and volume
// follow the drive model's speed revs (Predkosc) and gear revs (Revs). The sources exist
// only while the main camera is within maxRolloffDistance of the vehicle.

#include <random>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "vehicle/car_controller.h"

namespace tr {

enum class EngineAudioOptions { Simple = 0, FourChannel = 1 };

class CarAudio : public ComponentOf<CarAudio> {
 public:
  static constexpr std::string_view kTypeName = "CarAudio";

  EngineAudioOptions engineSoundStyle = EngineAudioOptions::FourChannel;
  ClipRef lowAccelClip, lowDecelClip, highAccelClip, highDecelClip;
  ClipRef szum;   // noise layer
  ClipRef wolno;  // slow-rolling layer
  float pitchMultiplier = 0.8f;
  float lowPitchMin = 1;
  float lowPitchMax = 6;
  float highPitchMultiplier = 0.25f;
  float wolnoPitchMultiplier = 0.25f;
  float maxRolloffDistance = 500;  // m
  float dopplerLevel = 1;
  bool useDoppler = true;

  Ref<AudioSource> m_LowAccel, m_LowDecel, m_HighAccel, m_HighDecel, m_Szum, m_wolno;
  bool m_StartedSound = false;
  Ref<CarController> m_CarController;
  Ref<SceneObject> player;

  void Describe(FieldBinder& b) override;
  void OnFrame() override;

 private:
  void StartSound();
  void StopSound();
  Ref<AudioSource> SetUpEngineAudioSource(const ClipRef& clip);
  void UpdateLayers();

  std::minstd_rand random_{20261223u};  // layer start times; fixed seed keeps runs repeatable
};

}  // namespace tr
