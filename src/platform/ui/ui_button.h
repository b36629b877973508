#pragma once
// An on-screen button. Pointer down runs the operations bound to onPress, pointer up
// those bound to onRelease, each written in the scene as "Object/Component.Operation".
//
// A press reaches only a live, interactable button, and goes on only to live
// components (a button bound to both vehicle variants acts on the one in use). The release always follows a
// press, even when the button was hidden or made non-interactable while held, so a hold
// (throttle, brake, reset latch) never sticks.

#include <vector>

#include "platform/core/component.h"

namespace tr {

class UiButton : public ComponentOf<UiButton> {
 public:
  static constexpr std::string_view kTypeName = "UiButton";

  std::vector<BoundOperation> onPress;
  std::vector<BoundOperation> onRelease;
  bool interactable = true;
  // Its look: the face colour (times the UiImage tint, when it carries one) and an
  // optional picture drawn on the face (a name of ui_pictures.h), left of the label
  // or centred when there is none.
  Vector3 color{0.16f, 0.42f, 0.78f};
  std::string icon;
  // Keys and pads: whether the menu focus may rest on it (ride controls say no: they are
  // held by their own keys), whether the focus starts on it when its layer comes up,
  // and whether Escape / the pad's B press it (close, back, pause).
  bool focusable = true;
  bool focusFirst = false;
  bool cancel = false;
  // The input action whose key or pad button the window shows on its corner ("throttle",
  // "pause", ...: the settings file's names); empty shows none.
  std::string keyHint;

  // Only a live, interactable button reacts, and only live targets are called.
  void Press();
  // Runs onRelease while the component exists, live or not.
  void Release();

  void Describe(FieldBinder& b) override;
};

}  // namespace tr
