#pragma once
// A sound source on a scene object: its own clip (looping or not) with volume, pitch,
// hearing distances and Doppler level, and one-shots that overlap whatever it plays.
//
// Until an audio device is attached the source is silent and only remembers what it was
// asked to play, which is all a headless run or a test needs.

#include <cstdint>
#include <deque>
#include <string>

#include "platform/core/component.h"

namespace tr {

class AudioSource : public ComponentOf<AudioSource> {
 public:
  static constexpr std::string_view kTypeName = "AudioSource";

  // A one-shot the source was asked to play.
  struct OneShot {
    std::string clip;
    float volumeScale;
    std::uint64_t frame;
  };
  static constexpr std::size_t kRememberedOneShots = 64;

  ClipRef clip;
  bool loop = false;
  bool playOnAwake = false;
  float minDistance = 1.0f;    // metres: full volume inside
  float maxDistance = 500.0f;  // metres: silent beyond
  float dopplerLevel = 1.0f;

  float volume() const { return volume_; }
  // Clamped to 0..1, as a mixer would.
  void SetVolume(float v) { volume_ = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
  float pitch() const { return pitch_; }
  void SetPitch(float p) { pitch_ = p; }
  float time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }

  // Plays the source's own clip from its playback position.
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Plays a clip once at volume × volumeScale; a missing clip is a missing reference.
  void PlayOneShot(const ClipRef& oneShotClip, float volumeScale = 1.0f);

  const std::deque<OneShot>& oneShots() const { return oneShots_; }
  std::uint64_t oneShotCount() const { return oneShotCount_; }

  void Describe(FieldBinder& b) override;
  void OnCreate() override;

 private:
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float time_ = 0.0f;
  bool playing_ = false;
  std::deque<OneShot> oneShots_;
  std::uint64_t oneShotCount_ = 0;
};

}  // namespace tr
