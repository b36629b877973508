#pragma once
// The ears of the scene: the object that carries it (the main camera) hands its pose
// and velocity to the audio device every frame. With several live listeners the last
// one to run in a frame wins.

#include <string_view>

#include "platform/audio/motion_tracker.h"
#include "platform/core/component.h"

namespace tr {

class AudioListener : public ComponentOf<AudioListener> {
 public:
  static constexpr std::string_view kTypeName = "AudioListener";

  void OnCreate() override { Push(); }
  void OnFrame() override { Push(); }
  void Describe(FieldBinder& b) override;

 private:
  void Push();
  MotionTracker motion_;
};

}  // namespace tr
