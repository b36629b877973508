#pragma once
// The cabinet's attract screen: waits for a coin, answers any key with the insert-coin
// prompt, and moves on to the arcade start screen as soon as a credit exists. The credit
// count is kept in GlobalControl so it survives the scene change.

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace tr {

class Poziomujemny : public ComponentOf<Poziomujemny> {
 public:
  static constexpr std::string_view kTypeName = "Poziomujemny";
  static constexpr int kStartScreenScene = 1;
  static constexpr float kSoundVolume = 0.7f;

  float dzialaja = 0;            // carried, unused
  Ref<SceneObject> filmydoujem;  // carried, unused
  ClipRef insert;                // insert-coin prompt
  ClipRef wpadlo;                // coin accepted
  Ref<AudioSource> audio;        // the own audio source
  float powiedzialo = 0;         // prompt latch: below 1 a key press may play the prompt
  float licznik = 0;             // credits, shared through GlobalControl

  void SavePlayer();
  TimedSequence wrzucmonete();

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace tr
