#include "platform/audio/audio_source.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace tr {

void AudioSource::Play() {
  if (!clip) throw MissingReference("audio source has no clip");
  playing_ = true;
}

void AudioSource::Stop() { playing_ = false; }

void AudioSource::PlayOneShot(const ClipRef& oneShotClip, float volumeScale) {
  if (!oneShotClip) throw MissingReference("no clip to play");
  if (oneShots_.size() == kRememberedOneShots) oneShots_.pop_front();
  oneShots_.push_back({oneShotClip.name, volumeScale, engine().time().frameCount()});
  ++oneShotCount_;
}

void AudioSource::OnCreate() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Describe(FieldBinder& b) {
  b.Field("clip", clip);
  b.Field("loop", loop);
  b.Field("playOnAwake", playOnAwake);
  b.Field("minDistance", minDistance);
  b.Field("maxDistance", maxDistance);
  b.Field("dopplerLevel", dopplerLevel);
  b.Field("volume", volume_);
  b.Field("pitch", pitch_);
  b.Property("isPlaying", [this] { return nlohmann::json(playing_); });
  b.Property("oneShotCount", [this] { return nlohmann::json(oneShotCount_); });
  b.Property("lastOneShot", [this] {
    if (oneShots_.empty()) return nlohmann::json(nullptr);
    const OneShot& s = oneShots_.back();
    return nlohmann::json{{"clip", s.clip}, {"volumeScale", s.volumeScale}, {"frame", s.frame}};
  });
  b.Operation("Play", [this] { Play(); });
  b.Operation("Stop", [this] { Stop(); });
}

}  // namespace tr
