#pragma once
// Reads the .wav files the tests make or OpenAL's wave writer leaves: 16-bit PCM, plain
// or WAVE_FORMAT_EXTENSIBLE, any channel count (the first channel is kept).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tr::testing {

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // first channel
  std::string error;                  // empty when the file was read
};

WavData ReadWav(const std::filesystem::path& path);

}  // namespace tr::testing
