#pragma once
// The course screen's progress ring, and the keeper of the rider's lifetime distance.
//
// The ring's image fills with the ride's progress (full at 4 km), the shown fill moving
// toward the target at ProgressSpeed a second, with an optional percentage text. When a
// ride ends (the next-lap or the end-of-time panel is up) the ride's distance is added
// once to the stored lifetime total, which is written back every frame.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace tr {

class ProgressRadialBehaviour : public ComponentOf<ProgressRadialBehaviour> {
 public:
  static constexpr std::string_view kTypeName = "ProgressRadialBehaviour";

  // Share of the ring per kilometre of progress.
  static constexpr float kFillPerKilometre = 0.25f;

  Ref<UiImage> m_Fill;              // the ring image on this object, found at creation
  Ref<SceneObject> carSceneObject;  // carried for the scene; nothing reads it
  float m_Value = 0;                // target fill, rewritten every frame from the progress
  Ref<SceneObject> player;          // the object tagged "Player", found at creation
  float TransitoryValue = 0;        // the fill shown, moving toward m_Value
  Ref<UiText> m_AttachedText;       // percentage text; optional
  Ref<UiText> m_przejechane;        // carried for the scene; nothing reads it
  std::string przejechane;          // carried; nothing reads it
  float przejechaneflo = 0;         // carried; nothing reads it
  float warunek = 0;                // 1 once this ride's distance has been added
  std::string curWeapon;            // carried; nothing reads it
  std::string postepinfo;           // the ride's progress as "0.0"
  float przejechaneflofull = 0;     // lifetime distance, kilometres
  Ref<SceneObject> nextlap;         // its activation ends the ride
  Ref<SceneObject> endoftime;       // the timer's end-of-time panel; ends the ride too
  float ProgressSpeed = 0;          // fill units per second
  bool TriggerOnComplete = false;
  std::vector<BoundOperation> OnCompleteMethods;  // run when the shown fill reaches a target of 1

  void SavePlayer();
  // Shows `fill` on the ring, and as a whole percentage (halves to even) on the text.
  void SetFillerSize(float fill);
  // The target as a whole percentage (halves to even); setting it clamps to 0..100 %.
  float Value() const;
  void SetValue(float percent);
  void SetFillerSizeAsPercentage(float Percent) { SetValue(Percent); }
  void IncrementValue(float inc);
  void DecrementValue(float dec);
  bool isDone() const { return m_Value == 1.0f; }
  bool isPaused() const { return TransitoryValue == m_Value; }
  void OnComplete();

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnFrame() override;
  // After the start sequence has switched the chosen vehicle on, so the lookup finds it.
  int creationOrder() const override { return 10; }
};

}  // namespace tr
