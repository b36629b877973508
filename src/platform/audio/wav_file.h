#pragma once
// Writes a clip as a mono 16-bit PCM .wav file, for listening to what the synthesis
// makes and for tests.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/audio/audio_clip.h"

namespace tr {

class AudioFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws AudioFileError naming the file and the reason when it cannot be written.
void WriteWav(const AudioClip& clip, const std::filesystem::path& path);

}  // namespace tr
