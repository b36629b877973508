#pragma once
// Calling a component's bound operations by name (buttons, scenario scripts).

#include <string_view>

#include "platform/core/fields.h"

namespace tr {

// A binder that ignores everything; subclasses pick out what they need.
class IgnoringBinder : public FieldBinder {
 public:
  using FieldBinder::Field;
  void Field(std::string_view, int&) override {}
  void Field(std::string_view, float&) override {}
  void Field(std::string_view, bool&) override {}
  void Field(std::string_view, std::string&) override {}
  void Field(std::string_view, Vector2&) override {}
  void Field(std::string_view, Vector3&) override {}
  void Field(std::string_view, Quaternion&) override {}
  void Field(std::string_view, std::vector<int>&) override {}
  void Field(std::string_view, std::vector<float>&) override {}
  void Field(std::string_view, std::vector<Vector3>&) override {}
  void Field(std::string_view, std::vector<std::string>&) override {}
  void Field(std::string_view, Ref<SceneObject>&) override {}
  void Field(std::string_view, RefList<SceneObject>&) override {}
  void Field(std::string_view, ClipRef&) override {}
  void Field(std::string_view, std::vector<ClipRef>&) override {}
  void Field(std::string_view, PictureRef&) override {}
  void Field(std::string_view, std::vector<BoundOperation>&) override {}
  void ComponentField(std::string_view, ComponentSlot) override {}
  void EnumField(std::string_view, EnumSlot) override {}
  void Property(std::string_view, std::function<nlohmann::json()>) override {}
  void Operation(std::string_view, std::function<void()>) override {}
};

bool HasOperation(Component& component, std::string_view operation);
// Runs the operation under the missing-reference rule; false if it does not exist.
bool InvokeOperation(Component& component, std::string_view operation);
// Runs each bound operation whose component is still there, in order.
void InvokeAll(const std::vector<BoundOperation>& operations);
// The same for operations that only a live component may take (a button's press): one
// that is disabled or whose object is switched off is left out. A scene can so bind
// one button to each of several variants of an object, and the live one answers.
void InvokeAllLive(const std::vector<BoundOperation>& operations);

}  // namespace tr
