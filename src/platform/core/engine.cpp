/*
 * Runs the frame over raw component pointers that Register sorts into one list per handler kind,
 * while the scenes own the objects. Destroy and DestroyComponent only mark and queue;
 * FlushDestroyed later calls OnDestroy, clears the lists and frees. RunCreations works off
 * uncreated_ between the phases. Version counters tie this together: a hierarchy change makes
 * RunCreations look again, and that or an object change makes FindWithTag search again. Component
 * handlers run under Guard, so a std::exception ends one handler and not the frame.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>
#include <unordered_set>

namespace tr {

// Members are initialised in declaration order, so the fallback log and device exist before log_
// and device_ point at them, and time_ before the scheduler that takes it.
Engine::Engine(EngineServices services)
    : services_(services),
      ownedLog_(services.log ? nullptr : std::make_unique<Log>()),
      ownedDevice_(services.device ? nullptr : std::make_unique<HeadlessDevice>()),
      log_(services.log ? services.log : ownedLog_.get()),
      device_(services.device ? services.device : ownedDevice_.get()),
      sequences_(time_),
      loader_(*this),
      current_(std::make_unique<Scene>(*this, "", -1)),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1)) {
  current_->adopted_ = true;
  persistent_->adopted_ = true;
  sequences_.SetErrorHandler([this](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      ReportHandlerError(e);
    }
  });
}

Engine::~Engine() {
  // Sequences refer to their components: end them first.
  for (Component* c : components_) sequences_.StopAll(*c);
  current_.reset();
  persistent_.reset();
}

PreferenceStore& Engine::prefs() {
  if (!services_.prefs) throw std::logic_error("engine has no preference store");
  return *services_.prefs;
}

// Call once per component: a second entry in a handler list would run that handler twice a frame.
// The mask is read only here, so a later change of handlers() has no effect.
void Engine::Register(Component& c) {
  components_.push_back(&c);
  const unsigned handlers = c.handlers();
  if (handlers & Component::kPhysicsStepHandler) physicsStepHandlers_.push_back(&c);
  if (handlers & Component::kFrameHandler) frameHandlers_.push_back(&c);
  if (handlers & Component::kImmediateGuiHandler) guiHandlers_.push_back(&c);
  uncreated_.push_back(&c);
  registeredSinceScan_ = true;
}

void Engine::Forget(Component* c) {
  std::erase(components_, c);
  std::erase(physicsStepHandlers_, c);
  std::erase(frameHandlers_, c);
  std::erase(guiHandlers_, c);
  std::erase(uncreated_, c);
}

SceneObject& Engine::CreateObject(std::string name) { return current_->CreateObject(std::move(name)); }

// The flag is set before the children are visited, so an object enters pendingDestroy_ once
// however often it is destroyed, with parents ahead of their children.
void Engine::Destroy(SceneObject& object) {
  if (object.destroyed_) return;
  object.destroyed_ = true;
  HierarchyChanged();
  pendingDestroy_.push_back(&object);
  // Its sequences end now, like its other calls; a step already running finishes.
  for (auto& c : object.components_) sequences_.StopAll(*c);
  for (SceneObject* child : object.children_) Destroy(*child);
}

void Engine::DestroyComponent(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  component.object().ComponentsChanged();
  sequences_.StopAll(component);
  pendingComponentDestroy_.push_back(&component);
}

// Climbs to the topmost parent first, so a whole tree moves even when a child is passed in.
void Engine::KeepAcrossLoads(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent()) root = root->parent();
  Scene* from = root->scene_;
  if (from == persistent_.get() || !from) return;
  // Move the root and every descendant, keeping their order.
  std::vector<SceneObject*> moving;
  std::function<void(SceneObject*)> collect = [&](SceneObject* o) {
    moving.push_back(o);
    for (SceneObject* c : o->children_) collect(c);
  };
  collect(root);
  for (SceneObject* o : moving) {
    auto it = std::find_if(from->objects_.begin(), from->objects_.end(), [&](auto& p) { return p.get() == o; });
    if (it == from->objects_.end()) continue;
    // Only the owning pointer moves; the object keeps its address, so raw pointers to it stay
    // valid.
    persistent_->objects_.push_back(std::move(*it));
    from->objects_.erase(it);
    // FlushDestroyed erases an object from the scene named here, so this must follow the move.
    o->scene_ = persistent_.get();
  }
  ObjectsChanged();
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
  auto answer = std::find_if(tagAnswers_.begin(), tagAnswers_.end(), [tag](const TagAnswer& a) { return a.tag == tag; });
  if (answer == tagAnswers_.end()) answer = tagAnswers_.insert(tagAnswers_.end(), {std::string(tag)});
  // A new entry has version 0 while lookupVersion_ starts at 1, so it is searched at least once. A
  // null result is kept as well, which spares repeated searches for an absent tag.
  if (answer->version != lookupVersion_) {
    answer->found = FindLive([tag](const SceneObject& o) { return o.CompareTag(tag); });
    answer->version = lookupVersion_;
  }
  return answer->found;
}

SceneObject* Engine::FindByName(std::string_view name) const {
  if (SceneObject* o = current_->FindByName(name)) return o;
  return persistent_->FindByName(name);
}

std::vector<SceneObject*> Engine::AllObjects() const {
  std::vector<SceneObject*> out;
  for (const Scene* s : {current_.get(), persistent_.get()}) {
    for (auto& o : s->objects_) {
      if (!o->destroyed()) out.push_back(o.get());
    }
  }
  return out;
}

// Frees the old objects at once, so it must not run while one of their handlers is active. The new
// components are only registered here; their OnCreate waits for RunCreations.
void Engine::ReplaceScene(std::unique_ptr<Scene> scene) {
  // Unload: every object of the loaded scene goes, with its components and sequences.
  for (auto& o : current_->objects_) {
    // An object already destroyed is in the queue; a second entry would call OnDestroy twice and
    // touch freed memory.
    if (!o->destroyed_) {
      o->destroyed_ = true;
      pendingDestroy_.push_back(o.get());
    }
  }
  // Runs before current_ changes, so OnDestroy handlers still find the old scene as the loaded
  // one.
  FlushDestroyed();
  HierarchyChanged();
  current_ = std::move(scene);
  current_->adopted_ = true;
  ObjectsChanged();
  for (auto& o : current_->objects_) {
    o->scene_ = current_.get();
    for (auto& c : o->components_) Register(*c);
  }
}

void Engine::RunCreations() {
  // Creation may activate further objects; repeat until nothing new became live. A
  // component becomes ready only when its object becomes live or when it is registered,
  // so with neither since the last look there is nothing to find.
  for (int round = 0; round < 64 && !uncreated_.empty(); ++round) {
    if (!registeredSinceScan_ && creationScanVersion_ == hierarchyVersion_) return;
    registeredSinceScan_ = false;
    // Noted before the handlers run: if an OnCreate moves the version from 5 to 6, this stays 5
    // and the next round looks again.
    creationScanVersion_ = hierarchyVersion_;
    ready_.clear();
    for (Component* c : uncreated_) {
      if (c->object().IsLive()) ready_.push_back(c);
    }
    if (ready_.empty()) return;
    // Stability keeps attach order among equals: orders 0, -1, 0 run as second, first, third.
    std::stable_sort(ready_.begin(), ready_.end(),
                     [](const Component* a, const Component* b) { return a->creationOrder() < b->creationOrder(); });
    // Creation steps may register further components: walk a copy.
    std::vector<Component*> ready;
    ready.swap(ready_);
    for (Component* c : ready) {
      // An earlier creation step of this pass may have switched the object off again.
      if (c->created_ || !c->object().IsLive()) continue;
      // Set before the call, so an OnCreate that throws is not tried again.
      c->created_ = true;
      Guard([&] { c->OnCreate(); });
    }
    // Hands the storage back to ready_, so later passes can reuse it without allocating.
    ready.swap(ready_);
    std::erase_if(uncreated_, [](const Component* c) { return c->created_; });
  }
}

template <class F>
void Engine::ForEachLive(const std::vector<Component*>& list, F call) {
  // Handlers may append to the list, which could invalidate a walk over it. The copy is a shared
  // member that keeps its storage, so these walks must not nest: no handler may call RunFrame.
  snapshot_ = list;
  for (Component* c : snapshot_) {
    if (Callable(*c)) Guard([c, &call] { call(*c); });
  }
}

void Engine::RunFrame(double unscaledDeltaSeconds) {
  time_.unscaledDelta_ = unscaledDeltaSeconds;
  time_.delta_ = unscaledDeltaSeconds * time_.timeScale_;
  time_.unscaledTime_ += unscaledDeltaSeconds;
  time_.time_ += time_.delta_;

  RunCreations();

  // Physics at a fixed step of scaled time.
  time_.physicsAccumulator_ += time_.delta_;
  constexpr double fixed = Time::kFixedDeltaTime;
  int steps = 0;
  // The small tolerance lets a sum that rounding left just short of a step count as one. A delta
  // of 0.05 s runs two steps and carries about 0.01 s over.
  while (time_.physicsAccumulator_ + 1e-9 >= fixed) {
    time_.physicsAccumulator_ -= fixed;
    // At 0.5 s behind, 25 steps are due: 17 run, and the other 0.16 s is discarded.
    if (++steps > kMaxPhysicsStepsPerFrame) {
      time_.physicsAccumulator_ = 0.0;  // too far behind: drop the backlog
      break;
    }
    time_.inPhysicsStep_ = true;
    ForEachLive(physicsStepHandlers_, [](Component& c) { c.OnPhysicsStep(); });
    if (physics_) physics_->Step(Time::kFixedDeltaTime);
    time_.inPhysicsStep_ = false;
    // Lets objects that came up in this step take part in the next one of the same frame.
    RunCreations();
  }

  ForEachLive(frameHandlers_, [](Component& c) { c.OnFrame(); });
  RunCreations();

  sequences_.ResumeDue();
  RunCreations();

  if (guiHost_) guiHost_->BeginPass();
  ForEachLive(guiHandlers_, [](Component& c) { c.OnImmediateGui(); });
  if (guiHost_) guiHost_->EndPass();

  sequences_.ResumeEndOfFrame();

  FlushDestroyed();
  loader_.EndOfFrame();

  if (input_) input_->EndFrame();
  // Counted last, so the phases above share one frame number.
  ++time_.frameCount_;
}

void Engine::DispatchTriggerEnter(Component& trigger, Component& other) {
  SceneObject& a = trigger.object();
  SceneObject& b = other.object();
  for (auto& c : a.components_) {
    if (Callable(*c)) Guard([&] { c->OnTriggerEnter(other); });
  }
  // With both colliders on one object, its components have been told already.
  if (&a == &b) return;
  for (auto& c : b.components_) {
    if (Callable(*c)) Guard([&] { c->OnTriggerEnter(trigger); });
  }
}

void Engine::DispatchTriggerLeave(Component& trigger, Component& other) {
  SceneObject& a = trigger.object();
  SceneObject& b = other.object();
  for (auto& c : a.components_) {
    if (Callable(*c)) Guard([&] { c->OnTriggerLeave(other); });
  }
  if (&a == &b) return;
  for (auto& c : b.components_) {
    if (Callable(*c)) Guard([&] { c->OnTriggerLeave(trigger); });
  }
}

void Engine::ReportHandlerError(const std::exception& e) {
  log_->Line(std::string("error in a game handler: ") + e.what());
}

void Engine::FlushDestroyed() {
  // Single components first; those whose object goes as well go with it below.
  std::vector<Component*> components;
  // Components destroyed by an OnDestroy in this loop go into the emptied queue and wait for the
  // next flush.
  components.swap(pendingComponentDestroy_);
  for (Component* c : components) {
    SceneObject& o = c->object();
    if (o.destroyed_) continue;
    if (c->created_) Guard([&] { c->OnDestroy(); });
    sequences_.StopAll(*c);
    c->KillReferences();
    // The lists hold raw pointers, so the component leaves them before the erase below frees it.
    Forget(c);
    std::erase_if(o.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    o.ComponentsChanged();
  }
  if (pendingDestroy_.empty()) return;
  // OnDestroy may destroy further objects; take them in the same flush.
  for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
    SceneObject* o = pendingDestroy_[i];
    for (auto& c : o->components_) {
      sequences_.StopAll(*c);
      if (c->created_) Guard([&] { c->OnDestroy(); });
      // OnDestroy may have started new sequences, which must not outlive the component.
      sequences_.StopAll(*c);
    }
  }
  std::vector<SceneObject*> doomed;
  doomed.swap(pendingDestroy_);
  // Collecting the components first takes one pass per list, where calling Forget for 1000
  // components would take 1000.
  std::unordered_set<const Component*> gone;
  for (SceneObject* o : doomed) {
    for (auto& c : o->components_) {
      c->KillReferences();
      gone.insert(c.get());
    }
    o->KillReferences();
  }
  const auto isGone = [&](Component* c) { return gone.contains(c); };
  std::erase_if(components_, isGone);
  std::erase_if(physicsStepHandlers_, isGone);
  std::erase_if(frameHandlers_, isGone);
  std::erase_if(guiHandlers_, isGone);
  std::erase_if(uncreated_, isGone);
  for (SceneObject* o : doomed) {
    // A parent that survives would otherwise keep a dangling child pointer.
    if (SceneObject* p = o->parent()) std::erase(p->children_, o);
    for (SceneObject* child : o->children_) child->parent_ = Ref<SceneObject>();
    o->children_.clear();
  }
  for (SceneObject* o : doomed) {
    Scene* s = o->scene_;
    if (!s) continue;
    // Dropping the owning pointer frees the object and its components.
    std::erase_if(s->objects_, [o](const std::unique_ptr<SceneObject>& p) { return p.get() == o; });
  }
  // Also outdates FindWithTag's stored answers, which may point at objects just freed.
  HierarchyChanged();
}

}  // namespace tr
