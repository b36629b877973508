/*
 * Turns the tracker's distance into a ring fill and a percentage text, and adds the finished ride
 * to a stored total. OnFrame reads the tracker, sets the target, banks the distance when a panel
 * is up, then moves the shown fill one step and draws it through SetFillerSize. OnCreate must have
 * run first, since it finds the player and the image that the frame code dereferences without a
 * check.
 */
#include "course/progress_radial_behaviour.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "course/waypoint_progress_tracker.h"
#include "platform/core/engine.h"
#include "platform/core/number_format.h"
#include "platform/core/operations.h"
#include "platform/store/preference_store.h"
#include "state/pref_keys.h"

namespace tr {

void ProgressRadialBehaviour::OnCreate() {
  warunek = 0;
  // Read from the store only here. From then on this copy is the master, and the save in every
  // frame overwrites a value that other code stores under the same key.
  przejechaneflofull = engine().prefs().GetFloat(keys::przejechaneflofull, 0.0f);
  player = Ref<SceneObject>(engine().FindWithTag("Player"));
  m_Fill = Ref<UiImage>(object().GetComponent<UiImage>());
  SetFillerSize(0);
}

void ProgressRadialBehaviour::OnFrame() {
  auto* tracker = player->GetComponent<WaypointProgressTracker>();
  if (!tracker) throw MissingReference("the player has no WaypointProgressTracker");
  const float ridden = tracker->postep;
  m_Value = ridden * kFillPerKilometre;
  postepinfo = FormatFixed(ridden, 1);

  // The ride's distance counts once, whichever end panel comes up first. A progress that
  // is not a number (a scene dividing by a zero kilometre) must not spoil the lifetime total.
  if ((nextlap->activeSelf() || endoftime->activeSelf()) && warunek < 1) {
    if (std::isfinite(ridden)) przejechaneflofull += ridden;
    SavePlayer();
    warunek = 1;
  }
  SavePlayer();

  // Exact comparison works because the steps below snap to the target instead of passing it. A
  // settled ring returns here, so completion runs in the frame of arrival and not in each frame
  // after it.
  if (TransitoryValue == m_Value) return;

  float shown = TransitoryValue;
  // At ProgressSpeed 0.5 and a 0.02 s frame the fill moves 0.01; a ride at 2 km has the target
  // 0.5, about fifty such frames from empty.
  const float step = ProgressSpeed * engine().time().deltaTime();
  if (m_Value > shown) {
    shown += step;
    if (shown >= m_Value) shown = m_Value;
  } else if (m_Value < shown) {
    shown -= step;
    if (shown <= m_Value) shown = m_Value;
  }
  if (shown >= 1.0f) shown = 1.0f;
  if (shown < 0.0f) shown = 0.0f;
  TransitoryValue = shown;
  SetFillerSize(shown);

  if (TriggerOnComplete && shown == m_Value && m_Value == 1.0f) OnComplete();
}

void ProgressRadialBehaviour::SavePlayer() { engine().prefs().SetFloat(keys::przejechaneflofull, przejechaneflofull); }

void ProgressRadialBehaviour::SetFillerSize(float fill) {
  m_Fill->SetFillAmount(fill);
  // A ride at 0.5 km settles at 0.125, which is 12.5 and reads "12 %", as the half goes to the
  // even number.
  if (m_AttachedText) m_AttachedText->Set(FormatFixed(RoundHalfEven(fill * 100.0f), 0) + " %");
}

float ProgressRadialBehaviour::Value() const { return RoundHalfEven(m_Value * 100.0f); }

// Takes percent and stores a fraction: 150 becomes 1 and -20 becomes 0.
void ProgressRadialBehaviour::SetValue(float percent) { m_Value = mathf::Clamp01(percent / 100.0f); }

void ProgressRadialBehaviour::IncrementValue(float inc) { m_Value = std::min(m_Value + inc / 100.0f, 1.0f); }

void ProgressRadialBehaviour::DecrementValue(float dec) { m_Value = std::max(m_Value - dec / 100.0f, 0.0f); }

void ProgressRadialBehaviour::OnComplete() { InvokeAll(OnCompleteMethods); }

void ProgressRadialBehaviour::Describe(FieldBinder& b) {
  b.Field("m_Fill", m_Fill);
  b.Field("carSceneObject", carSceneObject);
  b.Field("m_Value", m_Value);
  b.Field("player", player);
  b.Property("TransitoryValue", [this] { return nlohmann::json(TransitoryValue); });
  b.Field("m_AttachedText", m_AttachedText);
  b.Field("m_przejechane", m_przejechane);
  b.Field("przejechane", przejechane);
  b.Field("przejechaneflo", przejechaneflo);
  b.Field("warunek", warunek);
  b.Field("curWeapon", curWeapon);
  b.Field("postepinfo", postepinfo);
  b.Field("przejechaneflofull", przejechaneflofull);
  b.Field("nextlap", nextlap);
  b.Field("endoftime", endoftime);
  b.Field("ProgressSpeed", ProgressSpeed);
  b.Field("TriggerOnComplete", TriggerOnComplete);
  b.Field("OnCompleteMethods", OnCompleteMethods);
  b.Property("Value", [this] { return nlohmann::json(Value()); });
  b.Property("isDone", [this] { return nlohmann::json(isDone()); });
  b.Property("isPaused", [this] { return nlohmann::json(isPaused()); });
  b.Operation("SavePlayer", [this] { SavePlayer(); });
  b.Operation("OnComplete", [this] { OnComplete(); });
}

}  // namespace tr
