/*
 * Tries OpenAL first and falls back to the silent device, so the caller gets something to play
 * through either way.
 */
#include "platform/audio/open_audio.h"

#include "platform/audio/openal_device.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/core/log.h"

namespace tr {

std::unique_ptr<AudioDevice> OpenAudioForWindow(Log& log) {
  OpenAlDevice::Opened opened = OpenAlDevice::Open(&log);
  // When opening fails, `device` is null and `failure` carries the reason for the log line below.
  if (opened.device) {
    opened.device->MakeClipsInBackground();  // the first frames do not wait for the sounds
    return std::move(opened.device);
  }
  log.Line("audio: no sound device (" + opened.failure + "); playing silent");
  return MakeSilentAudio();
}

std::unique_ptr<AudioDevice> MakeSilentAudio() { return std::make_unique<SilentAudioDevice>(); }

}  // namespace tr
