#pragma once
// Where the game's content (scene lists and scene files) is found.

#include <filesystem>
#include <string>

namespace tr {

// $TRAILRIDER_CONTENT if set, otherwise the content folder the game was built with.
std::filesystem::path ContentFolder();
// "phone" and "cabinet" name the two flows; anything else is a scene list file, which
// must exist (UsageError otherwise).
std::filesystem::path SceneListPath(const std::string& flow);

}  // namespace tr
