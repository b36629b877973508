/*
 * Passes the carrying object's pose to the audio device, at creation and once a frame, with a
 * velocity the motion tracker derives from position and time.
 */
#include "platform/audio/audio_listener.h"

#include <nlohmann/json.hpp>

#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"

namespace tr {

void AudioListener::Push() {
  AudioDevice* device = engine().FindService<AudioDevice>();
  // Without a device the motion tracker gets no sample either.
  if (!device) return;
  const Time& time = engine().time();
  ListenerPose pose;
  pose.position = object().position();
  pose.forward = object().forward();
  pose.up = object().up();
  pose.velocity = motion_.Sample(pose.position, time.unscaledTimeAsDouble());
  device->SetListener(pose);
}

void AudioListener::Describe(FieldBinder& b) {
  b.Property("velocity", [this] {
    const Vector3 v = motion_.velocity();
    return nlohmann::json::array({v.x, v.y, v.z});
  });
}

}  // namespace tr
