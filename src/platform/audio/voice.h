#pragma once
// Owns one voice of an audio device: frees it when dropped. If the device goes away
// first the handle just becomes empty.

#include "platform/audio/audio_device.h"

namespace tr {

class Voice {
 public:
  Voice() = default;
  Voice(AudioDevice& device, VoiceId id) : device_(&device), id_(id) {}
  Voice(Voice&& other) noexcept;
  Voice& operator=(Voice&& other) noexcept;
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;
  ~Voice() { Release(); }

  // The device, or null when there is none or it has been destroyed.
  AudioDevice* device() const { return device_.get(); }
  VoiceId id() const { return id_; }
  explicit operator bool() const { return id_ != kNoVoice && device_.get() != nullptr; }
  void Release();

 private:
  Ref<AudioDevice> device_;
  VoiceId id_ = kNoVoice;
};

}  // namespace tr
