#pragma once
// The engine: owns the loaded scenes and runs the frame loop.
//
// One frame, in this order:
//   1. creation steps of components whose objects became live;
//   2. the physics steps due (fixed 0.02 s of scaled time): every OnPhysicsStep, then
//      the physics world's step, whose trigger enter/leave calls come from inside it;
//   3. every OnFrame;
//   4. the timed sequences whose waits are over, in the order they were started;
//   5. the immediate-mode passes (OnImmediateGui);
//   6. "end of frame" waits;
//   7. destroyed objects go away, then a requested scene load replaces the scene.
// Creation steps also run between the phases for objects activated along the way.
// A global time scale of 0 freezes physics and sequence waits; frame handlers go on.
//
// Changes to the object list while a phase walks it are safe: components added during
// a phase first run in the next one, destroyed objects stop getting calls at once and
// are freed at the end of the frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/device.h"
#include "platform/core/frame_input.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence_scheduler.h"
#include "platform/core/time.h"

namespace tr {

class PreferenceStore;

// Steps the physics world; set by the physics layer when a scene has one.
class PhysicsStepper {
 public:
  virtual ~PhysicsStepper() = default;
  virtual void Step(float fixedDeltaTime) = 0;
};

// Wraps the immediate-mode passes of a frame (the window sets up its UI frame here).
class ImmediateGuiHost {
 public:
  virtual ~ImmediateGuiHost() = default;
  virtual void BeginPass() = 0;
  virtual void EndPass() = 0;
};

struct EngineServices {
  PreferenceStore* prefs = nullptr;  // required by game components
  Device* device = nullptr;          // null: a headless device
  Log* log = nullptr;                // null: standard error
  SceneSource* scenes = nullptr;     // null: no scene list (tests that build objects by hand)
};

class Engine {
 public:
  static constexpr int kMaxPhysicsStepsPerFrame = 17;  // about 1/3 s of catch-up

  explicit Engine(EngineServices services = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // Facilities.
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Log& log() { return *log_; }
  // The controls, held for the frame loop (the input layer's InputOf reaches the state).
  FrameInput* input() const { return input_; }
  // Keeps the controls for as long as the engine lives; the frame loop ends their frames.
  void AdoptInput(std::unique_ptr<FrameInput> input) {
    ownedInput_ = std::move(input);
    input_ = ownedInput_.get();
  }
  PreferenceStore& prefs();
  Device& device() { return *device_; }
  SceneLoader& scenes() { return loader_; }
  SceneSource* sceneSource() const { return services_.scenes; }
  SequenceScheduler& sequences() { return sequences_; }

  void SetPhysicsStepper(PhysicsStepper* stepper) { physics_ = stepper; }

  // Facilities that live outside the core (the physics world, the audio device, the
  // renderer) register themselves here; components look them up by type. Not owned.
  template <class T>
  void SetService(T* service) {
    const std::type_info& kind = typeid(T);
    std::erase_if(services_by_type_, [&](const Service& s) { return *s.kind == kind; });
    if (service) services_by_type_.push_back({&kind, service});
  }
  template <class T>
  T* FindService() const {
    // A handful of services, asked for many times a frame: the same type's identity first,
    // then (for a copy of it from elsewhere) its name.
    const std::type_info& kind = typeid(T);
    for (const Service& s : services_by_type_)
      if (s.kind == &kind) return static_cast<T*>(s.service);
    for (const Service& s : services_by_type_)
      if (*s.kind == kind) return static_cast<T*>(s.service);
    return nullptr;
  }
  void SetImmediateGuiHost(ImmediateGuiHost* host) { guiHost_ = host; }

  // The loaded scene (index -1 and name "" before the first load).
  Scene& currentScene() { return *current_; }
  Scene& persistentScene() { return *persistent_; }
  // Replaces the loaded scene now; used by the loader and by tests.
  void ReplaceScene(std::unique_ptr<Scene> scene);

  // Objects.
  SceneObject& CreateObject(std::string name);
  // The object goes away at the end of the frame; it stops being live at once.
  void Destroy(SceneObject& object);
  // The component goes away at the end of the frame; it gets no calls from now on.
  void DestroyComponent(Component& component);
  // Moves the object (with its children) out of the loaded scene so loads keep it.
  void KeepAcrossLoads(SceneObject& object);
  // First live object carrying the tag, or null.
  SceneObject* FindWithTag(std::string_view tag) const;
  // First live object of the loaded scenes for which `accept` is true, or null; walks
  // the scenes in place, so a per-frame lookup allocates nothing.
  template <class Accept>
  SceneObject* FindLive(Accept accept) const {
    for (const Scene* s : {current_.get(), persistent_.get()}) {
      for (const auto& o : s->objects()) {
        if (o->IsLive() && accept(*o)) return o.get();
      }
    }
    return nullptr;
  }
  // First object of that name in the loaded scenes, live or not (scenario scripts).
  SceneObject* FindByName(std::string_view name) const;
  // Every object of the loaded scenes, in order (the loaded scene first).
  std::vector<SceneObject*> AllObjects() const;

  // Frame loop.
  void RunFrame(double unscaledDeltaSeconds);
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Physics layer: tells both objects' components of a collider entering or leaving.
  void DispatchTriggerEnter(Component& trigger, Component& other);
  void DispatchTriggerLeave(Component& trigger, Component& other);

  // Runs one handler under the missing-reference rule.
  template <class F>
  void Guard(F&& handler) {
    try {
      handler();
    } catch (const MissingReference&) {
      // The handler ends where the reference was missing.
    } catch (const std::exception& e) {
      ReportHandlerError(e);
    }
  }

  // Creation steps for components whose objects are live and not yet created.
  void RunCreations();

  // Bumped whenever an object's liveness may have changed (an active flag, a parent, a
  // destruction); objects keep their liveness until it moves.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  void HierarchyChanged() {
    ++hierarchyVersion_;
    ObjectsChanged();
  }
  // An object came, changed its tag or moved to another scene: what FindWithTag found may
  // be found no more.
  void ObjectsChanged() { ++lookupVersion_; }

 private:
  friend class SceneObject;
  friend class SceneLoader;
  void Register(Component& c);
  // Calls `call` on every callable component of `list`, in attach order, each under the
  // missing-reference rule. Defined in engine.cpp, the only place that uses it.
  template <class F>
  void ForEachLive(const std::vector<Component*>& list, F call);
  void Forget(Component* c);
  void FlushDestroyed();
  void ReportHandlerError(const std::exception& e);
  void DestroyNow(SceneObject& object);
  static bool Callable(const Component& c) {
    return c.enabled() && c.created() && !c.destroyed() && c.object().IsLive();
  }

  EngineServices services_;
  std::unique_ptr<Log> ownedLog_;
  std::unique_ptr<HeadlessDevice> ownedDevice_;
  Log* log_;
  Device* device_;
  Time time_;
  std::unique_ptr<FrameInput> ownedInput_;
  FrameInput* input_ = nullptr;
  SequenceScheduler sequences_;
  SceneLoader loader_;
  std::unique_ptr<Scene> current_;
  std::unique_ptr<Scene> persistent_;
  std::vector<Component*> components_;  // every registered component, in attach order
  // Those with a physics-step, frame and immediate-mode handler of their own, in attach order.
  std::vector<Component*> physicsStepHandlers_;
  std::vector<Component*> frameHandlers_;
  std::vector<Component*> guiHandlers_;
  std::vector<Component*> uncreated_;
  std::vector<Component*> ready_;
  std::uint64_t hierarchyVersion_ = 1;
  // What the last look for components to create saw: nothing is new since then unless
  // the hierarchy moved or components were registered.
  std::uint64_t creationScanVersion_ = 0;
  bool registeredSinceScan_ = false;
  std::vector<SceneObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  std::vector<Component*> snapshot_;
  // FindWithTag's last answer for each tag asked (components ask for the same few tags
  // every frame), good while nothing has changed since.
  struct TagAnswer {
    std::string tag;
    std::uint64_t version = 0;
    SceneObject* found = nullptr;
  };
  mutable std::vector<TagAnswer> tagAnswers_;
  std::uint64_t lookupVersion_ = 1;
  struct Service {
    const std::type_info* kind;
    void* service;
  };
  std::vector<Service> services_by_type_;
  PhysicsStepper* physics_ = nullptr;
  ImmediateGuiHost* guiHost_ = nullptr;
  bool quitRequested_ = false;
};

}  // namespace tr
