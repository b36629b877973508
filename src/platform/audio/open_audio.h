#pragma once
// What the app calls to get its audio device.

#include <memory>

#include "platform/audio/audio_device.h"

namespace tr {

class Log;

// OpenAL on the default output device, its clips being made in the background.
// Without a usable device: the silent device, and one line in the log:
//   audio: no sound device (REASON); playing silent
std::unique_ptr<AudioDevice> OpenAudioForWindow(Log& log);

// For headless runs and tests.
std::unique_ptr<AudioDevice> MakeSilentAudio();

}  // namespace tr
