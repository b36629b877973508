#pragma once
// Switches the scene's music player on or off once, at scene start, from the stored
// music setting (0 on, 1 off; any other value leaves the player as the scene set it).

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace tr {

class MuzykaKontroler : public ComponentOf<MuzykaKontroler> {
 public:
  static constexpr std::string_view kTypeName = "MuzykaKontroler";

  Ref<AudioSource> m_MyAudioSource;  // the audio source on the own object
  int Muzyka = 0;

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
};

}  // namespace tr
