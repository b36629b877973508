#pragma once
// The player's options: volumes, graphics and controls, on three pages of one modal
// popup reached from the main menu's settings and from the pause panel. Every button is
// an ordinary interface button bound to one of the operations below, so the mouse, touch,
// keys and a controller reach them alike. Values live in settings.ini through the run's
// PlayerSettings; a change is written at once and applied at once where it can be.
//
// Rebinding: pick an action with ActionNext/ActionPrevious, then RebindKey (or
// RebindButton) and press the new key (or controller button). A key another action
// used is swapped: that action takes the key this one gave up, and the screen says so.

#include <cstdint>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace tr {

class PlayerSettings;

class OptionsScreen : public ComponentOf<OptionsScreen> {
 public:
  static constexpr std::string_view kTypeName = "OptionsScreen";

  enum class Listening { None, Key, Button };

  // Scene references; a missing text is simply not shown.
  Ref<SceneObject> popup, soundPage, graphicsPage, controlsPage;
  // The tabs that open the pages; the open page's tab is drawn in `openTabColor`.
  Ref<UiButton> soundTab, graphicsTab, controlsTab;
  Vector3 tabColor{0.52f, 0.26f, 0.76f};
  Vector3 openTabColor{0.92f, 0.5f, 0.1f};
  Ref<UiText> masterText, musicText, effectsText;
  Ref<UiText> presetText, scaleText, fullscreenText, vsyncText, graphicsNote;
  Ref<UiText> actionText, keyText, padText, controlsNote, deadZoneText, sensitivityText, stickText, controllersText;
  Ref<AudioSource> sample;        // plays `sampleClip` when the effects volume moves
  std::string sampleClip = "coin";

  void OpenSound() { Open(soundPage); }
  void OpenGraphics() { Open(graphicsPage); }
  void OpenControls() { Open(controlsPage); }
  void Close();

  void MasterUp() { StepVolume("master_volume", +1); }
  void MasterDown() { StepVolume("master_volume", -1); }
  void MusicUp() { StepVolume("music_volume", +1); }
  void MusicDown() { StepVolume("music_volume", -1); }
  void EffectsUp() { StepVolume("effects_volume", +1); }
  void EffectsDown() { StepVolume("effects_volume", -1); }

  void PresetNext();
  void ScaleUp() { StepScale(+1); }
  void ScaleDown() { StepScale(-1); }
  void FullscreenToggle() { Toggle("fullscreen"); }
  void VsyncToggle() { Toggle("vsync"); }

  void ActionNext() { StepAction(+1); }
  void ActionPrevious() { StepAction(-1); }
  void RebindKey() { Listen(Listening::Key); }
  void RebindButton() { Listen(Listening::Button); }
  void ResetControls();
  void DeadZoneUp() { StepStick("dead_zone", +0.05f); }
  void DeadZoneDown() { StepStick("dead_zone", -0.05f); }
  void SensitivityUp() { StepStick("sensitivity", +0.1f); }
  void SensitivityDown() { StepStick("sensitivity", -0.1f); }

  void Describe(FieldBinder& b) override;
  void OnFrame() override;

 private:
  PlayerSettings& Settings();
  void Open(Ref<SceneObject>& page);
  void StepVolume(const char* key, int direction);
  void StepScale(int direction);
  void Toggle(const char* key);
  void StepAction(int direction);
  void Listen(Listening what);
  void TakePress();
  void Rebind(bool keyboard, const std::string& name);
  void StepStick(const char* key, float step);
  void Say(const std::string& note);
  void Refresh();

  std::size_t action_ = 0;  // index into the rebindable actions
  Listening listening_ = Listening::None;
  std::uint64_t listenFrame_ = 0;  // presses of the frame that started listening are the button's own
  std::string note_;
};

}  // namespace tr
