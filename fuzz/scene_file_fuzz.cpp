// Scene files from arbitrary bytes: either a scene is built or one positioned error
// line names the file. The text is read as if it stood in content/scenes, so includes
// of the real prefabs work and overrides get exercised.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/game_components.h"
#include "fuzz_checks.h"
#include "platform/core/engine.h"
#include "scenes/scene_error.h"
#include "scenes/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tr::ComponentRegistry registry = tr::GameComponents();
  static const std::string file = std::string(TRAILRIDER_CONTENT_DIR) + "/scenes/fuzzed.json";
  tr::Engine engine;
  try {
    auto scene = tr::BuildSceneFromText(engine, registry, std::string(tr::fuzz::AsText(data, size)), file, 1);
    if (scene->name().empty()) tr::fuzz::Broken("a built scene has a name", file);
  } catch (const tr::SceneError& e) {
    tr::fuzz::CheckError(e.what(), file, 2);
  }
  return 0;
}
