#pragma once
// A loaded scene: its build index, its name and the objects it owns, in file order.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

class Engine;
class SceneObject;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  // Creates an empty object at the end of the scene's object list.
  SceneObject& CreateObject(std::string name);
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  SceneObject* FindByName(std::string_view name) const;

 private:
  friend class Engine;
  friend class SceneObject;
  Engine& engine_;
  std::string name_;
  int buildIndex_;
  bool adopted_ = false;  // components register with the engine once the scene is loaded
  std::vector<std::unique_ptr<SceneObject>> objects_;
};

// Where scenes come from: the flow's scene list.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual int count() const = 0;
  // Index of the scene with that name, or -1.
  virtual int IndexOfName(std::string_view name) const = 0;
  // Builds the scene of that build index; throws SceneError when its file is bad.
  virtual std::unique_ptr<Scene> Build(Engine& engine, int index) = 0;
};

}  // namespace tr
