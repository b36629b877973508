#pragma once
// The audio device of headless runs and tests: makes no sound, keeps a record of what
// the sources asked for, and runs a playback clock (advanced by Update) so a clip that
// does not loop ends on time.

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/clip_library.h"

namespace tr {

class SilentAudioDevice final : public AudioDevice {
 public:
  struct OneShotRecord {
    std::string clip;
    float volumeScale;
    float volume;  // what it would play at: voice volume × scale, clamped to 0..1
  };
  static constexpr std::size_t kRememberedOneShots = 64;

  struct VoiceRecord {
    VoiceSettings settings;
    Vector3 position;
    Vector3 velocity;
    std::string clip;  // the clip last started
    bool playing = false;
    bool held = false;  // its source went quiet (object not live, source disabled)
    float time = 0.0f;
    int plays = 0;
    int stops = 0;
    std::deque<OneShotRecord> oneShots;  // the latest ones, oldest first
    std::size_t oneShotCount = 0;
    bool reported = false;  // placed or started since the last Update
  };

  explicit SilentAudioDevice(ClipLibrary clips = {});
  ~SilentAudioDevice() override;

  std::string_view backendName() const override { return "silent"; }
  void PreloadClips() override { clips_.GenerateAll(); }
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
  void SetListener(const ListenerPose& pose) override { listener_ = pose; }
  void Update(double unscaledDeltaSeconds) override;

  // The record of a live voice; null for an unknown or destroyed one.
  const VoiceRecord* voice(VoiceId id) const;
  std::size_t liveVoiceCount() const { return voices_.size(); }
  std::size_t destroyedVoiceCount() const { return destroyed_; }
  // One-shots still sounding on the playback clock.
  std::size_t soundingOneShots() const { return sounding_.size(); }
  const ListenerPose& listener() const { return listener_; }
  const std::vector<std::string>& unknownClips() const { return unknownClips_; }
  ClipLibrary& clips() { return clips_; }

 private:
  struct Sounding {
    VoiceId voice;
    float remaining;  // seconds at pitch 1
  };
  VoiceRecord* Find(VoiceId id);
  void NoteUnknown(std::string_view clip);

  ClipLibrary clips_;
  std::map<VoiceId, VoiceRecord> voices_;
  std::vector<Sounding> sounding_;
  std::vector<std::string> unknownClips_;
  ListenerPose listener_;
  VoiceId nextId_ = 1;
  std::size_t destroyed_ = 0;
};

}  // namespace tr
