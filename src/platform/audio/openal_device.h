#pragma once
// The audio device on OpenAL Soft: one OpenAL source per voice, a small pool of sources
// for one-shots, one buffer per clip.
//
// Clips are made on a worker thread (MakeClipsInBackground) and uploaded on the device's
// thread as they come in, at the latest in the next Update. A clip asked for before it
// is ready is made at once, the asking frame waiting for that clip alone; a music theme,
// which takes a good part of a second, is made first of all instead, and its voice
// starts when it is ready (playing, at the time it was asked to start from, meanwhile).
//
// Mapping of the source settings:
// - volume -> AL_GAIN (0..1); pitch -> AL_PITCH (below 0 played as 0, capped at kMaxPitch);
//   loop -> AL_LOOPING; playback position -> AL_SEC_OFFSET.
// - minDistance/maxDistance -> AL_REFERENCE_DISTANCE/AL_MAX_DISTANCE under the
//   AL_LINEAR_DISTANCE_CLAMPED model with roll-off 1: full volume inside minDistance,
//   a linear fade to silence at maxDistance, silence beyond.
// - Doppler: OpenAL has one Doppler factor for the whole context, and the shift it
//   computes uses the listener's velocity for every source alike. To give each source
//   its own level, the OpenAL listener stands still and each source is handed
//   dopplerLevel × (its velocity − the listener's velocity). A level of 0 then means no
//   shift at all, 1 the shift of the relative motion. Where only the source moves this
//   is exactly OpenAL's shift; where the listener moves it differs from OpenAL's own
//   moving-listener formula in second order of v / c (under half a semitone at 55 m/s,
//   200 km/h).
// - Non-spatial voices play relative to the listener at its position, without roll-off.
// - Axes: the game's z points forward (left-handed); OpenAL's forward is -z, so every
//   position, velocity and direction has its z negated on the way in.

#include <memory>
#include <string>

#include "platform/audio/audio_device.h"

namespace tr {

class Log;

class OpenAlDevice final : public AudioDevice {
 public:
  static constexpr int kOneShotSources = 24;
  static constexpr float kMaxPitch = 64.0f;

  struct Opened {
    std::unique_ptr<OpenAlDevice> device;  // null when no device could be opened
    std::string failure;                   // why not, in a few words
  };
  // Opens the default output device. `log` (may be null) hears of later trouble: a clip
  // name it does not know, running out of OpenAL sources.
  static Opened Open(Log* log);

  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;
  ~OpenAlDevice() override;

  std::string deviceName() const;
  // Starts making every clip but the music on the worker thread.
  void MakeClipsInBackground();
  // Makes every clip but the music now, with the worker, and uploads it: no frame waits
  // for one later.
  void PreloadClips() override;

  std::string_view backendName() const override { return "openal"; }
  bool HasClip(std::string_view clip) override;
  float ClipLength(std::string_view clip) override;

  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void SetVoiceSettings(VoiceId voice, const VoiceSettings& settings) override;
  void SetVoicePlacement(VoiceId voice, Vector3 position, Vector3 velocity) override;
  bool PlayVoice(VoiceId voice, std::string_view clip, float fromSeconds) override;
  void StopVoice(VoiceId voice) override;
  void SeekVoice(VoiceId voice, float seconds) override;
  bool VoicePlaying(VoiceId voice) const override;
  float VoiceTime(VoiceId voice) const override;
  float VoiceVolume(VoiceId voice) const override;
  bool PlayOneShot(VoiceId voice, std::string_view clip, float volumeScale) override;
  void SetListener(const ListenerPose& pose) override;
  void Update(double unscaledDeltaSeconds) override;

 private:
  struct Impl;
  explicit OpenAlDevice(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace tr
