/*
 * Resolves the content folder and a flow's scene list; an empty environment variable counts as
 * unset.
 */
#include "app/content_paths.h"

#include <cstdlib>
#include <system_error>

#include "app/command_line.h"

namespace tr {

std::filesystem::path ContentFolder() {
  if (const char* env = std::getenv("TRAILRIDER_CONTENT"); env && *env) return env;
  return TRAILRIDER_CONTENT_DIR;
}

std::filesystem::path SceneListPath(const std::string& flow) {
  if (flow == "phone" || flow == "cabinet") return ContentFolder() / (flow + ".json");
  std::error_code error;
  // With the error_code a failed lookup yields false instead of throwing filesystem_error, so it
  // too ends as a UsageError.
  if (!std::filesystem::exists(flow, error)) {
    throw UsageError("--flow " + flow + ": not phone or cabinet, and no scene list file of that name");
  }
  return flow;
}

}  // namespace tr
