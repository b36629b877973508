// Scene lists from arbitrary bytes. The list is written to a folder that holds three
// small scene files, so a good list loads and each of its scenes is built from it.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_checks.h"
#include "fuzz_folder.h"
#include "platform/core/engine.h"
#include "scenes/scene_error.h"
#include "scenes/scene_list.h"

namespace {

const tr::fuzz::ScratchFolder& Folder() {
  static const tr::fuzz::ScratchFolder folder = [] {
    tr::fuzz::ScratchFolder f("scene-list");
    f.Write("scenes/a.json", R"({"name": "alpha", "objects": []})");
    f.Write("scenes/b.json", R"({"objects": [{"name": "Thing"}]})");
    f.Write("c.json", R"({"name": "gamma", "objects": [{"name": "P"}, {"name": "C", "parent": "P"}]})");
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tr::ComponentRegistry registry;
  const auto listFile = Folder().Write("list.json", tr::fuzz::AsText(data, size));
  try {
    tr::SceneList list = tr::SceneList::Load(listFile, registry);
    tr::Engine engine;
    for (int i = 0; i < list.count(); ++i) {
      auto scene = list.Build(engine, i);
      if (list.IndexOfName(scene->name()) < 0) tr::fuzz::Broken("a built scene is found by its name", scene->name());
      if (list.IndexOfFile(list.files()[static_cast<std::size_t>(i)]) < 0)
        tr::fuzz::Broken("a listed file is found in the list", list.files()[static_cast<std::size_t>(i)].string());
    }
  } catch (const tr::SceneError& e) {
    tr::fuzz::CheckError(e.what(), listFile.string(), 2);
  }
  return 0;
}
