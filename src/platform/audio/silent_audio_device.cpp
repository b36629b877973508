/*
 * Keeps one record per voice and moves playback forward by arithmetic on the time passed to
 * Update; no sound is output. Placing or starting a voice, or firing a one-shot on it, marks it as
 * reported. Update uses up that mark, and a voice without a fresh one is held with its time
 * frozen, so a playing voice has to be placed again before each Update to go on. One-shots sit in
 * a list of their own, tied to their voice by id, and follow its pitch and hold.
 */
#include "platform/audio/silent_audio_device.h"

#include <algorithm>
#include <cmath>

namespace tr {

namespace {

// A negative pitch counts as 0: the voice stays playing but its time stands still instead of
// running backwards.
float PlayRate(const VoiceSettings& s) { return std::max(0.0f, s.pitch); }

}  // namespace

SilentAudioDevice::SilentAudioDevice(ClipLibrary clips) : clips_(std::move(clips)) {}

SilentAudioDevice::~SilentAudioDevice() { KillReferences(); }

bool SilentAudioDevice::HasClip(std::string_view clip) { return ClipLibrary::Knows(clip); }

// The library's length is negative for an unknown clip, which PlayVoice relies on; callers of this
// method get 0 instead.
float SilentAudioDevice::ClipLength(std::string_view clip) { return std::max(clips_.LengthSeconds(clip), 0.0f); }

SilentAudioDevice::VoiceRecord* SilentAudioDevice::Find(VoiceId id) {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

const SilentAudioDevice::VoiceRecord* SilentAudioDevice::voice(VoiceId id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

void SilentAudioDevice::NoteUnknown(std::string_view clip) {
  if (std::find(unknownClips_.begin(), unknownClips_.end(), clip) == unknownClips_.end())
    unknownClips_.emplace_back(clip);
}

VoiceId SilentAudioDevice::CreateVoice() {
  // Ids count up and are not reused after DestroyVoice, so a stale id finds no record.
  const VoiceId id = nextId_++;
  voices_.emplace(id, VoiceRecord{});
  return id;
}

void SilentAudioDevice::DestroyVoice(VoiceId id) {
  // A second destroy of the same id ends here, so each voice is counted once.
  if (voices_.erase(id) == 0) return;
  ++destroyed_;
  std::erase_if(sounding_, [id](const Sounding& s) { return s.voice == id; });
}

void SilentAudioDevice::SetVoiceSettings(VoiceId id, const VoiceSettings& settings) {
  if (VoiceRecord* v = Find(id)) v->settings = settings;
}

void SilentAudioDevice::SetVoicePlacement(VoiceId id, Vector3 position, Vector3 velocity) {
  if (VoiceRecord* v = Find(id)) {
    v->position = position;
    v->velocity = velocity;
    v->reported = true;
  }
}

bool SilentAudioDevice::PlayVoice(VoiceId id, std::string_view clip, float fromSeconds) {
  VoiceRecord* v = Find(id);
  if (!v) return false;
  v->reported = true;
  v->held = false;
  v->clip = std::string(clip);
  // Only the length matters here, and a theme's is known without making a minute of it.
  const float length = clips_.LengthSeconds(clip);
  // The name is already stored by now, but an unknown clip leaves time and the play count as they
  // were.
  if (length < 0.0f) {
    NoteUnknown(clip);
    v->playing = false;
    return false;
  }
  float from = std::max(0.0f, fromSeconds);
  // With a 2 s clip and a start at 5 s, a looping voice starts at 1 s. A non-looping one is
  // clamped to 2 s and does not play, yet the call counts as a play and returns true.
  if (v->settings.loop && length > 0.0f) from = std::fmod(from, length);
  v->time = std::min(from, length);
  v->playing = v->time < length;
  ++v->plays;
  return true;
}

void SilentAudioDevice::StopVoice(VoiceId id) {
  if (VoiceRecord* v = Find(id)) {
    if (v->playing) ++v->stops;
    v->playing = false;
    v->held = false;
    v->time = 0.0f;
  }
}

void SilentAudioDevice::SeekVoice(VoiceId id, float seconds) {
  VoiceRecord* v = Find(id);
  if (!v || !v->playing) return;
  const float length = ClipLength(v->clip);
  float to = std::max(0.0f, seconds);
  if (v->settings.loop && length > 0.0f) to = std::fmod(to, length);
  // A non-looping voice sought to its end still reports playing until the next Update in which it
  // is not held.
  v->time = std::min(to, length);
}

bool SilentAudioDevice::VoicePlaying(VoiceId id) const {
  const VoiceRecord* v = voice(id);
  return v && v->playing;
}

float SilentAudioDevice::VoiceVolume(VoiceId id) const {
  const VoiceRecord* v = voice(id);
  return v ? v->settings.volume : 0.0f;
}

float SilentAudioDevice::VoiceTime(VoiceId id) const {
  const VoiceRecord* v = voice(id);
  return v ? v->time : 0.0f;
}

bool SilentAudioDevice::PlayOneShot(VoiceId id, std::string_view clip, float volumeScale) {
  VoiceRecord* v = Find(id);
  if (!v) return false;
  v->reported = true;
  const AudioClip* c = clips_.Find(clip);
  if (!c) {
    NoteUnknown(clip);
    return false;
  }
  if (v->oneShots.size() == kRememberedOneShots) v->oneShots.pop_front();
  // The volume is fixed at this moment: 0.8 × 1.5 is recorded as 1, and later settings don't
  // change it.
  v->oneShots.push_back({std::string(clip), volumeScale, std::clamp(v->settings.volume * volumeScale, 0.0f, 1.0f)});
  ++v->oneShotCount;
  sounding_.push_back({id, c->lengthSeconds()});
  return true;
}

void SilentAudioDevice::Update(double unscaledDeltaSeconds) {
  const float dt = static_cast<float>(std::max(0.0, unscaledDeltaSeconds));
  for (auto& [id, v] : voices_) {
    // Decide held before clearing the mark, or every voice would be held.
    v.held = !v.reported;
    v.reported = false;
    if (!v.playing || v.held) continue;
    const float length = ClipLength(v.clip);
    v.time += dt * PlayRate(v.settings);
    if (v.time < length) continue;
    if (v.settings.loop && length > 0.0f) {
      // Keep the overshoot so loops don't drift: 1.9 s plus 0.3 s in a 2 s clip gives 0.2 s.
      v.time = std::fmod(v.time, length);
    } else {
      v.playing = false;
      v.time = 0.0f;
    }
  }
  // Runs after the voice loop because it needs the held flags just set. At pitch 2, an Update of
  // 0.1 s uses up 0.2 s of the clip.
  std::erase_if(sounding_, [&](Sounding& s) {
    const VoiceRecord* v = voice(s.voice);
    if (!v) return true;
    if (v->held) return false;
    s.remaining -= dt * PlayRate(v->settings);
    return s.remaining <= 0.0f;
  });
}

}  // namespace tr
