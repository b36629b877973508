/*
 * Builds every scene of every list in its own throwaway engine and counts what throws. A
 * SceneError from one scene is caught inside the scene loop, so the scenes after it are still
 * checked; one raised while loading a list gives up that list alone.
 */
#include "app/validate.h"

#include <ostream>

#include "platform/core/engine.h"
#include "scenes/scene_error.h"
#include "scenes/scene_list.h"

namespace tr {

int ValidateSceneLists(const std::vector<std::filesystem::path>& lists, const ComponentRegistry& registry,
                       std::ostream& out, std::ostream& errors) {
  // Failed scenes and unloadable lists share this count, so it can exceed `scenes`: a single list
  // that does not load gives 0 scenes and 1 failure.
  int failures = 0;
  int scenes = 0;
  for (const auto& listFile : lists) {
    try {
      SceneList list = SceneList::Load(listFile, registry);
      for (int i = 0; i < list.count(); ++i) {
        ++scenes;
        try {
          // Build only: the components are made and their fields set, nothing runs.
          Engine scratch;
          (void)list.Build(scratch, i);
        } catch (const SceneError& e) {
          errors << e.what() << '\n';
          ++failures;
        }
      }
    } catch (const SceneError& e) {
      errors << e.what() << '\n';
      ++failures;
    }
  }
  out << "checked " << scenes << " scenes in " << lists.size()
      << " scene lists: " << (failures == 0 ? std::string("no errors") : std::to_string(failures) + " with errors")
      << '\n';
  return failures;
}

}  // namespace tr
