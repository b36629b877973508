/*
 * Owns a scene's objects and finds them by name; a new object gets its scene pointer before it
 * joins the list, and the engine is told once it is there.
 */
#include "platform/core/scene.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace tr {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Children before parents does not matter: references die with each object.
  objects_.clear();
}

SceneObject& Scene::CreateObject(std::string name) {
  auto o = std::make_unique<SceneObject>(engine_, std::move(name));
  o->scene_ = this;
  // The list holds pointers, so this reference stays good when the vector grows.
  SceneObject& ref = *o;
  objects_.push_back(std::move(o));
  engine_.ObjectsChanged();
  return ref;
}

SceneObject* Scene::FindByName(std::string_view name) const {
  for (auto& o : objects_) {
    // Destroyed objects may still be in the list; among equal names the first in the list wins.
    if (!o->destroyed() && o->name() == name) return o.get();
  }
  return nullptr;
}

}  // namespace tr
