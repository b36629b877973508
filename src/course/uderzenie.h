#pragma once
// The vehicle's impact watcher: plays the impact sound each time an obstacle (tag
// "Przeszkody") comes into contact, and shows the hurry-up sign `gogo` on entering a
// hurry-up zone (tag "Pospieszacz"). Leaving any hurry-up zone hides the sign, even
// while the vehicle is still inside another.

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace tr {

class Uderzenie : public ComponentOf<Uderzenie> {
 public:
  static constexpr std::string_view kTypeName = "Uderzenie";

  ClipRef impact;         // impact sound
  Ref<SceneObject> gogo;  // hurry-up sign

  Ref<AudioSource> audio;  // the component's own source, fetched at creation

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnTriggerEnter(Component& other) override;
  void OnTriggerLeave(Component& other) override;
};

}  // namespace tr
