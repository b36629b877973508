/*
 * Creation looks up the guide and the vehicle by tag; each frame turns the arrow a step towards
 * its goal, then compares the result with the vehicle to switch kwadrat.
 */
#include "course/strzalaino.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace tr {

void strzalaino::OnCreate() {
  target = Ref<SceneObject>(engine().FindWithTag("nie dla cam1"));
  auto_ = Ref<SceneObject>(engine().FindWithTag("Player"));
}

void strzalaino::OnFrame() {
  SceneObject& arrow = object();
  const Vector3 here = arrow.position();
  const Vector3 guide = target->position();
  targetPoint = Vector3(guide.x, here.y, guide.z) - here;
  // With the guide straight above or below there is no direction: the arrow holds still.
  targetRotation =
      targetPoint.sqrMagnitude() > 1e-10f ? Quaternion::LookRotation(-targetPoint, Vector3::up()) : arrow.rotation();
  // A frame of 0.02 s covers 2% of the remaining turn, so the arrow slows as it nears the goal;
  // the cap makes a frame of a second or more land on it.
  const float fraction = std::min(engine().time().deltaTime(), 1.0f);
  arrow.SetRotation(Quaternion::Slerp(arrow.rotation(), targetRotation, fraction));
  // Compares whole orientations, so the vehicle's pitch and roll count as well as its heading.
  const float a = Quaternion::Angle(arrow.rotation(), auto_->rotation());
  kwadrat->SetActive(a < kIndicatorAngle);
}

void strzalaino::Describe(FieldBinder& b) {
  b.Field("target", target);
  b.Field("targetPoint", targetPoint);
  b.Field("targetRotation", targetRotation);
  b.Field("auto", auto_);
  b.Field("kwadrat", kwadrat);
}

}  // namespace tr
