/*
 * Keeps one owner per voice: a move empties the source's device and id, so its destructor frees
 * nothing.
 */
#include "platform/audio/voice.h"

#include <utility>

namespace tr {

Voice::Voice(Voice&& other) noexcept
    : device_(std::exchange(other.device_, Ref<AudioDevice>())), id_(std::exchange(other.id_, kNoVoice)) {}

Voice& Voice::operator=(Voice&& other) noexcept {
  if (this != &other) {
    // Frees the voice held so far, whose id the next lines overwrite.
    Release();
    device_ = std::exchange(other.device_, Ref<AudioDevice>());
    id_ = std::exchange(other.id_, kNoVoice);
  }
  return *this;
}

void Voice::Release() {
  if (AudioDevice* d = device_.get(); d && id_ != kNoVoice) d->DestroyVoice(id_);
  device_ = Ref<AudioDevice>();
  id_ = kNoVoice;
}

}  // namespace tr
