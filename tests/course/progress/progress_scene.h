#pragma once
// Runs one scene of the progress fixtures (tests/fixtures/progress) headless, one physics
// step a frame, and files the dumps by what they show and by frame.

#include <map>
#include <string>

#include "run_game.h"

namespace tr::test {

// The scenes of tests/fixtures/progress/list.json, by build index.
enum class ProgressScene {
  Lagging = 0,    // rider 100 units behind the start of a 10400-unit route: never pushed on
  LaggingSmooth,  // the same on the smoothed route
  Standing,       // rider standing 3 units beside the start of the route, off every leg
  OnPoint,        // rider standing exactly on the start of the route
  City,           // as Standing, with Miasto set
  Points,         // point to point round three waypoints all within reach of the rider
  Falling,        // a body falling straight down a vertical route
  FallingBeside,  // the same with the route 3 units to the side
  FallingPoints,  // the same, point to point
  Gate,           // the vehicle prefab in front of a checkpoint gate
};

// Distance once round the long route of the Lagging, Standing, OnPoint and City scenes.
inline constexpr double kLongRouteLength = 10400;

struct SceneRun {
  GameRun run;
  // "Object/Component field" -> frame -> value, for field dumps.
  std::map<std::string, std::map<long, nlohmann::json>> fields;
  // Object name -> frame -> the object dump.
  std::map<std::string, std::map<long, nlohmann::json>> objects;
  // Object name -> frame -> shown text.
  std::map<std::string, std::map<long, std::string>> texts;
  // frame -> stored keys.
  std::map<long, nlohmann::json> prefs;

  double Number(const std::string& field, long frame) const;
  bool Active(const std::string& object, long frame) const;
  double StoredFloat(const std::string& key, long frame) const;
};

SceneRun RunProgressScene(ProgressScene scene, const std::string& script);

// "F dump ARGUMENTS" for every frame F of [from, to).
std::string EveryFrame(long from, long to, const std::string& dumpArguments);

}  // namespace tr::test
