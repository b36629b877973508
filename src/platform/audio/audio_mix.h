#pragma once
// The player's volumes: master, music and effects, each 0..1. Registered on the engine
// (engine.SetService<AudioMix>) by the run; every AudioSource scales what it sends its
// voice by them each frame, so a change is heard at once. Music is what the clip library
// files as music; everything else is an effect.

#include <string_view>

namespace tr {

struct AudioMix {
  float master = 1.0f;
  float music = 1.0f;
  float effects = 1.0f;

  // The gain for a source whose own clip is `clip`.
  float GainFor(std::string_view clip) const;
};

}  // namespace tr
