#pragma once
// The audio device the game's sources play through. The app makes one (OpenAL, or the
// silent one when there is no sound card or no window) and registers it with
// engine.SetService<AudioDevice>(...); AudioSource and AudioListener find it with
// FindService<AudioDevice>().
//
// A voice is what one AudioSource plays through: its own clip plus the one-shots that
// overlap it. Positions and velocities are world values in the game's axes (x right,
// y up, z forward), in metres and metres per second.
//
// Every frame each live source reports its placement; after the frame the app calls
// Update(). A playing voice that was not placed (nor started) since the previous Update
// belongs to an object that is no longer live, or a disabled source: it is held silent,
// and resumes where it was when its source reports again.
//
// Main thread only.

#include <cstdint>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/missing_reference.h"

namespace tr {

using VoiceId = std::uint32_t;
inline constexpr VoiceId kNoVoice = 0;

// What a source asks of its voice. The source has clamped volume to 0..1 already; the
// device keeps pitch as given and plays a pitch below 0 as 0.
struct VoiceSettings {
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  float minDistance = 1.0f;    // full volume inside
  float maxDistance = 500.0f;  // silent beyond; linear fade in between
  float dopplerLevel = 1.0f;   // 0: no Doppler shift, 1: physical
  bool spatial = true;         // false: heard at the listener, no distance or Doppler
  friend bool operator==(const VoiceSettings&, const VoiceSettings&) = default;
};

struct ListenerPose {
  Vector3 position;
  Vector3 forward = Vector3::forward();
  Vector3 up = Vector3::up();
  Vector3 velocity;
};

class AudioDevice : public Trackable {
 public:
  ~AudioDevice() override = default;

  // "openal" or "silent", for logs and dumps.
  virtual std::string_view backendName() const = 0;

  // Clips by name; a length of 0 for a name the device does not know.
  virtual bool HasClip(std::string_view clip) = 0;
  virtual float ClipLength(std::string_view clip) = 0;

  virtual VoiceId CreateVoice() = 0;
  // Stops the voice and its one-shots and frees it; the id is not reused.
  virtual void DestroyVoice(VoiceId voice) = 0;
  virtual void SetVoiceSettings(VoiceId voice, const VoiceSettings& settings) = 0;
  virtual void SetVoicePlacement(VoiceId voice, Vector3 position, Vector3 velocity) = 0;
  // Starts `clip` from `fromSeconds` (wrapped into a looping clip, clamped otherwise).
  // False, and the voice is silent, for a clip the device does not know.
  virtual bool PlayVoice(VoiceId voice, std::string_view clip, float fromSeconds) = 0;
  virtual void StopVoice(VoiceId voice) = 0;
  virtual void SeekVoice(VoiceId voice, float seconds) = 0;
  // True from PlayVoice until StopVoice or the end of a clip that does not loop.
  virtual bool VoicePlaying(VoiceId voice) const = 0;
  virtual float VoiceTime(VoiceId voice) const = 0;
  // The volume the voice plays at now; 0 for an unknown voice.
  virtual float VoiceVolume(VoiceId voice) const = 0;

  // Plays `clip` once through the voice, at the voice's volume × volumeScale (clamped to
  // 0..1), pitch and placement, overlapping what the voice plays. False for an unknown
  // clip.
  virtual bool PlayOneShot(VoiceId voice, std::string_view clip, float volumeScale) = 0;

  virtual void SetListener(const ListenerPose& pose) = 0;

  // Once per frame, after the frame's handlers: holds voices whose sources went quiet,
  // applies Doppler and frees finished one-shots.
  virtual void Update(double unscaledDeltaSeconds) = 0;
  // Makes every clip now rather than when first played (a benchmark keeps loading out
  // of what it measures).
  virtual void PreloadClips() {}
};

}  // namespace tr
