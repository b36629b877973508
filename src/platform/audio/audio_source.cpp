/*
 * Connects a scene object's sound fields to a voice on the audio device. Play and PlayOneShot take
 * the voice on first use, send settings and placement, then start the sound; OnFrame repeats the
 * sending once a voice exists. From then on the device answers whether the source is playing and
 * where; playing_ and playStart_ answer only while there is no voice.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/audio/audio_mix.h"
#include "platform/core/engine.h"

namespace tr {

bool AudioSource::Audible() const { return enabled() && object().IsLive(); }

AudioDevice* AudioSource::EnsureVoice() {
  if (AudioDevice* d = voice_.device()) return d;
  AudioDevice* device = engine().FindService<AudioDevice>();
  if (!device) return nullptr;
  voice_ = Voice(*device, device->CreateVoice());
  // A new voice has received no settings, so the next Report must send them even if they equal
  // sent_.
  sentOnce_ = false;
  return device;
}

VoiceSettings AudioSource::Settings() const {
  VoiceSettings s;
  s.volume = std::clamp(volume_, 0.0f, 1.0f);  // scene files and scripts write the field directly
  // Both factors are clamped, so the product stays within 0..1: volume 0.5 with master 0.8 and
  // effects 0.5 gives 0.2.
  if (const AudioMix* mix = engine().FindService<AudioMix>()) s.volume *= std::clamp(mix->GainFor(clip.name), 0.0f, 1.0f);
  s.pitch = pitch_;
  s.loop = loop;
  s.minDistance = minDistance;
  s.maxDistance = maxDistance;
  s.dopplerLevel = dopplerLevel;
  s.spatial = spatial;
  return s;
}

void AudioSource::Report(AudioDevice& device) {
  const VoiceSettings s = Settings();
  // Settings go out only when they changed. Placement goes out on every call, because the device
  // silences a playing voice that is not placed.
  if (!sentOnce_ || !(s == sent_)) {
    device.SetVoiceSettings(voice_.id(), s);
    sent_ = s;
    sentOnce_ = true;
  }
  const Time& t = engine().time();
  const Vector3 position = object().position();
  device.SetVoicePlacement(voice_.id(), position, motion_.Sample(position, t.unscaledTimeAsDouble()));
}

float AudioSource::time() const {
  if (AudioDevice* d = voice_.device()) return d->VoicePlaying(voice_.id()) ? d->VoiceTime(voice_.id()) : time_;
  return playing_ ? playStart_ : time_;
}

void AudioSource::SetTime(float seconds) {
  if (AudioDevice* d = voice_.device(); d && d->VoicePlaying(voice_.id())) {
    d->SeekVoice(voice_.id(), seconds);
    return;
  }
  // Playing without a voice, the position lives in playStart_, which time() reports; otherwise the
  // value waits in time_ for the next Play.
  if (playing_ && !voice_)
    playStart_ = seconds;
  else
    time_ = seconds;
}

void AudioSource::Play() {
  if (!clip) throw MissingReference("audio source has no clip");
  if (!Audible()) return;
  // The start position is used up here: after SetTime(3) one Play starts at 3 s and the following
  // one at 0.
  playStart_ = time_;
  time_ = 0.0f;
  // Set before looking for a device, so a source without one still reports that it plays, until
  // Stop.
  playing_ = true;
  if (AudioDevice* d = EnsureVoice()) {
    // Reported before starting, so the first sound already has its volume and position.
    Report(*d);
    d->PlayVoice(voice_.id(), clip.name, playStart_);
  }
}

void AudioSource::Stop() {
  playing_ = false;
  time_ = 0.0f;
  if (AudioDevice* d = voice_.device()) d->StopVoice(voice_.id());
}

bool AudioSource::isPlaying() const {
  if (AudioDevice* d = voice_.device()) return d->VoicePlaying(voice_.id());
  return playing_;
}

void AudioSource::PlayOneShot(const ClipRef& oneShotClip, float volumeScale) {
  if (!oneShotClip) throw MissingReference("no clip to play");
  if (oneShots_.size() == kRememberedOneShots) oneShots_.pop_front();
  // Remembered before the audible check, so requests from a disabled source are listed and counted
  // too. The list keeps the latest 64; oneShotCount_ goes on counting.
  oneShots_.push_back({oneShotClip.name, volumeScale, engine().time().frameCount()});
  ++oneShotCount_;
  if (!Audible()) return;
  if (AudioDevice* d = EnsureVoice()) {
    Report(*d);
    d->PlayOneShot(voice_.id(), oneShotClip.name, volumeScale);
  }
}

float AudioSource::clipLength() const {
  if (!clip) return 0.0f;
  AudioDevice* d = voice_.device();
  // Asking for a length uses the device directly and takes no voice.
  if (!d) d = engine().FindService<AudioDevice>();
  return d ? d->ClipLength(clip.name) : 0.0f;
}

void AudioSource::OnCreate() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnFrame() {
  if (AudioDevice* d = voice_.device()) Report(*d);
}

void AudioSource::OnDestroy() {
  voice_.Release();
  playing_ = false;
}

void AudioSource::Describe(FieldBinder& b) {
  b.Field("clip", clip);
  b.Field("loop", loop);
  b.Field("playOnAwake", playOnAwake);
  b.Field("minDistance", minDistance);
  b.Field("maxDistance", maxDistance);
  b.Field("dopplerLevel", dopplerLevel);
  b.Field("spatial", spatial);
  b.Field("volume", volume_);
  b.Field("pitch", pitch_);
  b.Property("time", [this] { return nlohmann::json(time()); });
  b.Property("isPlaying", [this] { return nlohmann::json(isPlaying()); });
  b.Property("oneShotCount", [this] { return nlohmann::json(oneShotCount_); });
  // What the audio device plays the source's voice at, after the player's volumes.
  b.Property("deviceVolume", [this] {
    const AudioDevice* d = voice_.device();
    return d && voice_ ? nlohmann::json(d->VoiceVolume(voice_.id())) : nlohmann::json();
  });
  b.Property("lastOneShot", [this] {
    if (oneShots_.empty()) return nlohmann::json(nullptr);
    const OneShot& s = oneShots_.back();
    return nlohmann::json{{"clip", s.clip}, {"volumeScale", s.volumeScale}, {"frame", s.frame}};
  });
  b.Operation("Play", [this] { Play(); });
  b.Operation("Stop", [this] { Stop(); });
}

}  // namespace tr
