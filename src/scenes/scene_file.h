#pragma once
// Scene files: JSON that lists a scene's objects with their placement and components.
//
//   { "name": "course1",
//     "objects": [
//       { "name": "Player", "tag": "Player", "active": true, "parent": null,
//         "position": [0, 0.5, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//         "components": [ { "type": "CarController", "fields": { "kaaamera": "@RideCamera" } } ] } ] }
//
// References are "@Object" or "@Object/Component" and name objects of the same file (the
// first of that name). A parent is the name of another object; placement is local to it.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/scene.h"
#include "scenes/component_registry.h"

namespace tr {

class Engine;

// Builds a scene that is not loaded yet. Throws SceneError "FILE:LINE:COLUMN: message".
std::unique_ptr<Scene> BuildSceneFromText(Engine& engine, const ComponentRegistry& registry, const std::string& text,
                                          const std::string& fileName, int buildIndex);
std::unique_ptr<Scene> BuildSceneFile(Engine& engine, const ComponentRegistry& registry,
                                      const std::filesystem::path& file, int buildIndex);

// Reads a whole file; throws SceneError "FILE:1:1: cannot read ..." when it can't.
std::string ReadTextFile(const std::filesystem::path& file);

}  // namespace tr
