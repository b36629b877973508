#pragma once
// The cabinet's arcade start screen: shows the credits, takes the difficulty from the
// stick, and on the start button spends a credit, runs the instruction panels and loads
// the course for the choice. Credits, choice and menu lock live in GlobalControl.

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace tr {

class StartMenu : public ComponentOf<StartMenu> {
 public:
  static constexpr std::string_view kTypeName = "StartMenu";
  static constexpr int kStartScreenScene = 1;
  static constexpr int kEasyCourseScene = 2;
  static constexpr int kNormalCourseScene = 6;
  static constexpr float kSoundVolume = 0.7f;
  // The stick's dead zone. Compared in double precision with the widened axis value, so
  // the floats nearest to +-0.08 lie inside it.
  static constexpr double kDeadZone = 0.08;

  Ref<SceneObject> start;  // shown while no credit is available
  Ref<SceneObject> press;  // start prompt, shown while a credit is available
  Ref<SceneObject> wait;   // shown once the ride is started
  Ref<SceneObject> film1;
  Ref<SceneObject> film2;
  Ref<SceneObject> filmy;   // film group, hidden for 25 s after a key press
  Ref<SceneObject> easy;    // carried, unused
  Ref<SceneObject> normal;  // carried, unused
  Ref<SceneObject> instrukcjatlo;
  Ref<SceneObject> kierownica;
  Ref<SceneObject> hamulec;
  Ref<SceneObject> pedaly;
  Ref<SceneObject> przycisk;
  Ref<SceneObject> przerzutki;  // hidden at creation, never shown
  Ref<SceneObject> czasomierz;
  ClipRef monety;
  ClipRef insert;
  float licznik = 0;             // credits
  float wybortrudnosci = 0;      // 1 easy, -1 normal, 0 not chosen
  float przejechaneflofull = 0;  // forced to 0 every frame
  float mojwybor = 0;            // carried, unused
  float menublok = 0;
  float zagralo = 0;   // selection-sound latch for the current deflection
  float wrzucone = 0;  // -1 until the start is accepted, then 1
  float mute = 0;      // 1 once the start is accepted
  Ref<AudioSource> audio;
  std::string credits;
  Ref<UiText> creditsText;
  Ref<UiButton> easyButton;    // only the tint of its picture is used
  Ref<UiButton> normalButton;  // likewise
  ClipRef wybor;

  void StartLevel();
  void SavePlayer();
  TimedSequence waitfilmc();
  TimedSequence instrukcja();

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnFrame() override;

 private:
  void ChooseDifficulty(float choice);
};

}  // namespace tr
