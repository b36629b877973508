/*
 * Turns a clip name into a gain by searching the clip catalogue for its kind.
 */
#include "platform/audio/audio_mix.h"

#include "platform/audio/clip_library.h"

namespace tr {

float AudioMix::GainFor(std::string_view clip) const {
  for (const ClipInfo& info : ClipLibrary::Catalogue()) {
    if (info.name == clip) return master * (info.kind == ClipKind::Music ? music : effects);
  }
  // A name outside the catalogue counts as an effect.
  return master * effects;
}

}  // namespace tr
