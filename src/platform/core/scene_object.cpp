/*
 * Works out an object's world placement, liveness and component lookups from its own state and its
 * parents. Only local placement is stored: world values are computed up the parent chain on each
 * call, and the world setters convert to local ones. Liveness and lookups are cached with the
 * version they were found under and worked out again when it differs.
 */
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace tr {

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // References are cut while the components still exist; the components themselves are destroyed
  // after this body.
  for (auto& c : components_) c->KillReferences();
  KillReferences();
  // Children lose their parent with it.
  engine_.HierarchyChanged();
}

void SceneObject::SetActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  engine_.HierarchyChanged();
}

void SceneObject::SetTag(std::string tag) {
  tag_ = std::move(tag);
  engine_.ObjectsChanged();
}

bool SceneObject::IsLive() const {
  // Tested outside the cache, so it takes effect even if the hierarchy version has not moved.
  if (destroyed_) return false;
  const std::uint64_t version = engine_.hierarchyVersion();
  if (liveVersion_ != version) {
    bool live = true;
    for (const SceneObject* o = this; o && live; o = o->parent_.get()) live = o->active_;
    live_ = live;
    liveVersion_ = version;
  }
  return live_;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  // Read before the parent changes, since the same local values mean another world placement under
  // the new one. World scale is not kept.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  if (SceneObject* old = parent_.get()) std::erase(old->children_, this);
  parent_ = Ref<SceneObject>(parent);
  if (parent) parent->children_.push_back(this);
  engine_.HierarchyChanged();
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
}

Vector3 SceneObject::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void SceneObject::SetPosition(Vector3 p) { localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p; }

Quaternion SceneObject::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void SceneObject::SetRotation(Quaternion r) {
  localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * r).normalized() : r;
}

void SceneObject::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  Vector3 dir = worldTarget - position();
  // Within about 1e-6 of the target there is no usable direction, and the rotation stays as it
  // was.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Vector3 SceneObject::lossyScale() const {
  Vector3 s = localScale_;
  // Multiplied axis by axis without regard to the parents' rotations: x scales of 2 and 3 give 6.
  for (SceneObject* a = parent_.get(); a; a = a->parent_.get()) s = Vector3::Scale(s, a->localScale_);
  return s;
}

Vector3 SceneObject::TransformPoint(Vector3 local) const {
  return position() + rotation() * Vector3::Scale(local, lossyScale());
}

Vector3 SceneObject::InverseTransformPoint(Vector3 world) const {
  Vector3 s = lossyScale();
  Vector3 local = Quaternion::Inverse(rotation()) * (world - position());
  // A zero scale cannot be undone, so that axis gives 0 instead of a division by zero. For an
  // unrotated object at the origin with scale (2, 0, 1), world (6, 5, 1) gives (3, 0, 1).
  return {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0};
}

Component* SceneObject::GetComponentByType(std::string_view typeName) const {
  for (auto& c : components_) {
    if (!c->destroyed() && c->typeName() == typeName) return c.get();
  }
  return nullptr;
}

void SceneObject::Remember(const std::type_info& kind, void* component) const {
  constexpr std::size_t kKept = 12;  // more kinds than the components and the renderer ask one object for
  for (FoundComponent& f : found_) {
    // An outdated entry of another kind is reused too, so the list does not grow each time the
    // components change.
    if (f.kind == &kind || f.version != componentsVersion_) {
      f = {&kind, component, componentsVersion_};
      return;
    }
  }
  if (found_.size() < kKept) {
    found_.push_back({&kind, component, componentsVersion_});
    return;
  }
  // With all places taken by current answers, they are overwritten in turn; a kind that loses its
  // place is simply searched for again.
  found_[nextFound_] = {&kind, component, componentsVersion_};
  nextFound_ = (nextFound_ + 1) % kKept;
}

Component& SceneObject::Attach(std::unique_ptr<Component> c) {
  // Makes remembered answers outdated, among them a null for the kind now being added.
  ComponentsChanged();
  c->object_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  // Before the scene is adopted nothing is registered here; its components register once it is
  // loaded.
  if (scene_ && scene_->adopted_) engine_.Register(ref);
  return ref;
}

}  // namespace tr
