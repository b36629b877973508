#pragma once
// A sound clip as the game holds it: mono 16-bit PCM, made by our own synthesis.

#include <cstdint>
#include <string>
#include <vector>

namespace tr {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  bool loops = false;  // made to repeat without a seam
  std::vector<std::int16_t> samples;

  float lengthSeconds() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
  }
};

}  // namespace tr
