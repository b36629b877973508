#pragma once
// A flow's scene list: scene files by build index.
//   { "scenes": ["scenes/menu.json", "scenes/course1.json"] }   (paths relative to the list)

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "scenes/component_registry.h"

namespace tr {

class SceneList : public SceneSource {
 public:
  // Throws SceneError "FILE:LINE:COLUMN: message" for a bad list or a missing scene file.
  static SceneList Load(const std::filesystem::path& listFile, const ComponentRegistry& registry);

  int count() const override { return static_cast<int>(files_.size()); }
  int IndexOfName(std::string_view name) const override;
  std::unique_ptr<Scene> Build(Engine& engine, int index) override;

  // Index of a scene file given on the command line, or -1 if the list does not have it.
  int IndexOfFile(const std::filesystem::path& file) const;
  const std::vector<std::filesystem::path>& files() const { return files_; }
  const std::filesystem::path& listFile() const { return listFile_; }

 private:
  SceneList(const ComponentRegistry& registry) : registry_(&registry) {}
  const ComponentRegistry* registry_;
  std::filesystem::path listFile_;
  std::vector<std::filesystem::path> files_;
  std::vector<std::string> builtNames_;  // declared names of scenes built so far
};

}  // namespace tr
