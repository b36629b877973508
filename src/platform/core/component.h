#pragma once
// The base of every behaviour attached to a scene object.
//
// Lifecycle, in the order the engine calls it:
//  1. Describe() sets the scene file's field values right after construction.
//  2. OnCreate() once, when the object is first live in a loaded scene (objects that
//     start inactive are created when first activated). Components of one frame are
//     created in scene order, lower creationOrder() first.
//  3. Every frame while the object is live and the component enabled: OnPhysicsStep()
//     for each fixed step due (with the trigger calls of that step), OnFrame(), the
//     timed sequences whose waits are over, OnImmediateGui().
//  4. OnDestroy() when the object is destroyed or its scene unloaded; its sequences end.
//
// A handler that meets a missing reference ends there; the next call starts afresh.

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/fields.h"
#include "platform/core/missing_reference.h"
#include "platform/core/timed_sequence.h"

namespace tr {

class Engine;
class SceneObject;

class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override = default;

  virtual std::string_view typeName() const = 0;

  virtual void Describe(FieldBinder&) {}
  virtual void OnCreate() {}
  virtual void OnFrame() {}
  virtual void OnPhysicsStep() {}
  // `other` is the collider component that entered or left; both objects are told.
  virtual void OnTriggerEnter(Component& /*other*/) {}
  virtual void OnTriggerLeave(Component& /*other*/) {}
  virtual void OnImmediateGui() {}
  virtual void OnDestroy() {}
  // Lower values are created first within one creation pass.
  virtual int creationOrder() const { return 0; }

  // The frame handlers a class really has, so the engine's passes skip the rest. A class
  // written on Component directly says it has them all; ComponentOf works it out.
  enum Handler : unsigned { kPhysicsStepHandler = 1u, kFrameHandler = 2u, kImmediateGuiHandler = 4u };
  static constexpr unsigned kEveryHandler = kPhysicsStepHandler | kFrameHandler | kImmediateGuiHandler;
  virtual unsigned handlers() const { return kEveryHandler; }

  SceneObject& object() const { return *object_; }
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  bool created() const { return created_; }
  bool destroyed() const { return destroyed_; }

  // Timed sequences owned by this component.
  void StartSequence(TimedSequence sequence);
  void StartSequence(std::string name, TimedSequence sequence);
  void StopSequences(std::string_view name);
  void StopAllSequences();

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool destroyed_ = false;
};

// Gives a component class its registered type name:
//   class Timer : public ComponentOf<Timer> { public: static constexpr std::string_view kTypeName = "Timer"; ...
template <class Derived>
class ComponentOf : public Component {
 public:
  std::string_view typeName() const override { return Derived::kTypeName; }
  // A handler the class (or a base between it and Component) declares has that class's
  // member pointer type; one it inherits unchanged is still Component's.
  unsigned handlers() const override {
    using Plain = void (Component::*)();
    unsigned mask = 0;
    if constexpr (!std::is_same_v<decltype(&Derived::OnPhysicsStep), Plain>) mask |= kPhysicsStepHandler;
    if constexpr (!std::is_same_v<decltype(&Derived::OnFrame), Plain>) mask |= kFrameHandler;
    if constexpr (!std::is_same_v<decltype(&Derived::OnImmediateGui), Plain>) mask |= kImmediateGuiHandler;
    return mask;
  }
};

}  // namespace tr
