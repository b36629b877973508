/*
 * Runs the operation lists bound to a button and exposes them, with its settings and both actions,
 * to the binder by name.
 */
#include "platform/ui/ui_button.h"

#include "platform/core/operations.h"
#include "platform/core/scene_object.h"

namespace tr {

void UiButton::Press() {
  if (interactable && enabled() && object().IsLive()) InvokeAllLive(onPress);
}

void UiButton::Release() {
  // InvokeAll, not InvokeAllLive: a target that stopped being live during the hold still gets its
  // release.
  if (!destroyed()) InvokeAll(onRelease);
}

void UiButton::Describe(FieldBinder& b) {
  b.Field("onPress", onPress);
  b.Field("onRelease", onRelease);
  b.Field("interactable", interactable);
  b.Field("color", color);
  b.Field("icon", icon);
  b.Field("focusable", focusable);
  b.Field("focusFirst", focusFirst);
  b.Field("cancel", cancel);
  b.Field("keyHint", keyHint);
  b.Operation("Press", [this] { Press(); });
  b.Operation("Release", [this] { Release(); });
}

}  // namespace tr
