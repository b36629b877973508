#include "app/content_paths.h"

#include <cstdlib>

namespace tr {

std::filesystem::path ContentFolder() {
  if (const char* env = std::getenv("TRAILRIDER_CONTENT"); env && *env) return env;
  return TRAILRIDER_CONTENT_DIR;
}

std::filesystem::path SceneListPath(const std::string& flow) {
  if (flow == "phone" || flow == "cabinet") return ContentFolder() / (flow + ".json");
  return flow;
}

}  // namespace tr
