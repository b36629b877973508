#pragma once
// A sound source on a scene object: its own clip (looping or not) with volume, pitch,
// hearing distances and Doppler level, and one-shots that overlap whatever it plays.
//
// It plays through the AudioDevice registered on the engine: it takes a voice the first
// time it plays, reports its settings and placement every frame while its object is live
// (a source that stops reporting is held silent by the device), and frees the voice when
// it is destroyed. Without a device it is silent and only remembers what it was asked.
//
// A disabled source, or one on an object that is not live, does not start playing.

#include <cstdint>
#include <deque>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/audio/motion_tracker.h"
#include "platform/audio/voice.h"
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
  bool spatial = true;  // false: heard at the listener whatever the distance (music, menus)

  float volume() const { return volume_; }
  // Clamped to 0..1, as a mixer would.
  void SetVolume(float v) { volume_ = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
  float pitch() const { return pitch_; }
  void SetPitch(float p) { pitch_ = p; }
  // The playback position while playing; otherwise where the next Play starts.
  float time() const;
  void SetTime(float seconds);

  // Plays the source's own clip from its playback position (the start, unless SetTime
  // said otherwise since the last Play).
  void Play();
  void Stop();
  bool isPlaying() const;
  // Plays a clip once at volume × volumeScale; a missing clip is a missing reference.
  void PlayOneShot(const ClipRef& oneShotClip, float volumeScale = 1.0f);

  const std::deque<OneShot>& oneShots() const { return oneShots_; }
  std::uint64_t oneShotCount() const { return oneShotCount_; }

  // Length of `clip` in seconds; 0 without an audio device or for an unknown clip.
  float clipLength() const;
  // The device voice this source plays through; kNoVoice before its first sound.
  VoiceId voiceId() const { return voice_ ? voice_.id() : kNoVoice; }

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  bool Audible() const;
  // The device voice, made on first use; null without a device.
  AudioDevice* EnsureVoice();
  void Report(AudioDevice& device);
  VoiceSettings Settings() const;

  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float time_ = 0.0f;       // where the next Play starts
  float playStart_ = 0.0f;  // where the current play started
  bool playing_ = false;
  std::deque<OneShot> oneShots_;
  std::uint64_t oneShotCount_ = 0;

  Voice voice_;
  VoiceSettings sent_;
  bool sentOnce_ = false;
  MotionTracker motion_;
};

}  // namespace tr
