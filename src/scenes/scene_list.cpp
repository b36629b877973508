/*
 * Loads a JSON list of scene paths and builds scenes by their index in it. Load checks the list's
 * shape and that every file exists, but a scene's content is first parsed in Build. Build also
 * records the scene's declared name in builtNames_, which runs parallel to files_ and widens what
 * IndexOfName can find.
 */
#include "scenes/scene_list.h"

#include <system_error>

#include "platform/core/one_line.h"
#include "scenes/json_reader.h"
#include "scenes/scene_error.h"
#include "scenes/scene_file.h"

namespace tr {

SceneList SceneList::Load(const std::filesystem::path& listFile, const ComponentRegistry& registry) {
  std::string file = listFile.string();
  JsonValue doc = ParseJson(ReadTextFile(listFile), file);
  auto fail = [&](JsonPos pos, const std::string& what) { throw SceneError(PositionedMessage(file, pos, what)); };
  if (!doc.isObject()) fail(doc.pos, "a scene list is a JSON object {\"scenes\": [...]}");
  for (const auto& m : doc.members) {
    if (m.key != "scenes") fail(m.keyPos, "unknown scene list key '" + m.key + "'");
  }
  const auto* scenes = doc.Find("scenes");
  if (!scenes) fail(doc.pos, "missing \"scenes\"");
  if (!scenes->value.isArray()) fail(scenes->value.pos, "\"scenes\" wants an array of scene file paths");
  // The list keeps a pointer to the registry, so the registry must outlive it.
  SceneList list(registry);
  list.listFile_ = listFile;
  std::filesystem::path base = listFile.parent_path();
  for (const JsonValue& item : scenes->value.items) {
    if (!item.isString() || item.string.empty()) fail(item.pos, "each scene is a file path string");
    std::filesystem::path p = base / item.string;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) fail(item.pos, "scene file '" + p.string() + "' does not exist");
    list.files_.push_back(p.lexically_normal());
  }
  // One slot per file, because IndexOfName reads both vectors with the same index.
  list.builtNames_.resize(list.files_.size());
  return list;
}

int SceneList::IndexOfName(std::string_view name) const {
  for (std::size_t i = 0; i < files_.size(); ++i) {
    // The first match in list order wins. A file's stem works from the start, a declared name only
    // after that scene has been built.
    if (builtNames_[i] == name || files_[i].stem() == name) return static_cast<int>(i);
  }
  return -1;
}

std::unique_ptr<Scene> SceneList::Build(Engine& engine, int index) {
  if (index < 0 || index >= count())
    throw SceneError(OneLineText(listFile_.string()) + ": no scene with index " + std::to_string(index));
  auto scene = BuildSceneFile(engine, *registry_, files_[static_cast<std::size_t>(index)], index);
  // Reached only when the build succeeds; a throw leaves the slot as it was.
  builtNames_[static_cast<std::size_t>(index)] = scene->name();
  return scene;
}

int SceneList::IndexOfFile(const std::filesystem::path& file) const {
  std::error_code ec;
  auto want = std::filesystem::weakly_canonical(file, ec);
  for (std::size_t i = 0; i < files_.size(); ++i) {
    // Comparing resolved paths lets different spellings, such as "scenes/../scenes/menu.json",
    // match the same entry.
    if (std::filesystem::weakly_canonical(files_[i], ec) == want) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace tr
