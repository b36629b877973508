#pragma once
// An object of a loaded scene: a name, a tag, its own active flag, a parent, a local
// placement and its components.
//
// "Live" means the object's own active flag and those of all its parents are set. Game
// rules that ask whether an object "is active" read the own flag (activeSelf); the
// engine calls, draws and collides only live objects.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/missing_reference.h"

namespace tr {

class Engine;
class Scene;

class SceneObject : public Trackable {
 public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return active_; }
  void SetActive(bool on);
  bool IsLive() const;
  bool destroyed() const { return destroyed_; }

  SceneObject* parent() const { return parent_.get(); }
  // Keeps the world placement unless `keepWorld` is false.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  const std::vector<SceneObject*>& children() const { return children_; }

  // Placement. Local values are relative to the parent; the others are world values.
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion r) { localRotation_ = r; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }
  Vector3 lossyScale() const;
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion r);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

  template <class T>
  T* GetComponent() const {
    // Game code asks the same object for the same kinds every frame: the answers are kept
    // until the object's components change.
    const std::type_info& kind = typeid(T);
    for (const FoundComponent& f : found_) {
      if (f.kind == &kind && f.version == componentsVersion_) return static_cast<T*>(f.component);
    }
    T* found = nullptr;
    for (auto& c : components_) {
      if (c->destroyed()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) {
        found = t;
        break;
      }
    }
    Remember(kind, found);
    return found;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    // Most objects have none of a kind: the kept answer of GetComponent says so without
    // looking at every component.
    if (GetComponent<T>() == nullptr) return out;
    for (auto& c : components_) {
      if (c->destroyed()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  Component* GetComponentByType(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Engine& engine() const { return engine_; }
  Scene* scene() const { return scene_; }

 private:
  friend class Engine;
  friend class Scene;
  Component& Attach(std::unique_ptr<Component> c);
  // The engine tells the object when one of its components is destroyed or removed.
  void ComponentsChanged() { ++componentsVersion_; }
  struct FoundComponent {
    const std::type_info* kind;
    void* component;  // the T* the lookup returned, or null
    std::uint64_t version;
  };
  void Remember(const std::type_info& kind, void* component) const;

  Engine& engine_;
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool destroyed_ = false;
  // Liveness as of the engine's hierarchy version liveVersion_.
  mutable bool live_ = false;
  mutable std::uint64_t liveVersion_ = 0;
  Ref<SceneObject> parent_;
  std::vector<SceneObject*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  std::vector<std::unique_ptr<Component>> components_;
  std::uint64_t componentsVersion_ = 0;
  mutable std::vector<FoundComponent> found_;
  mutable std::size_t nextFound_ = 0;
};

}  // namespace tr
