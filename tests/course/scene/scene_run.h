#pragma once
// Runs one course_scene fixture headless through the game with 0.02 s frames, so every
// frame has exactly one physics step, and files its dumps by frame. A dump at the start
// of frame f shows the state that frame f-1 left.

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "run_game.h"

namespace tr::test {

// Build indices of tests/fixtures/course_scene/list.json.
enum FixtureScene {
  kCameras = 0,
  kTumble = 1,
  kSwitches = 2,
  kSelector = 3,
  kGuidance = 4,
  kPickups = 5,
  kPickupsNoReadout = 6,
  kStart = 7,
  kStartUngated = 8,
};

class Script {
 public:
  Script& At(long frame, const std::string& command);
  // The same command at every frame of [from, to).
  Script& Every(long from, long to, const std::string& command);
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

struct SceneRun {
  GameRun run;
  // "object NAME", "field OBJ/COMP NAME", "text NAME", "prefs" -> frame -> dump.
  std::map<std::string, std::map<long, nlohmann::json>> dumps;

  const nlohmann::json& Dump(const std::string& key, long frame) const;
  bool Active(const std::string& object, long frame) const;
  Vector3 Position(const std::string& object, long frame) const;
  Quaternion Rotation(const std::string& object, long frame) const;
  nlohmann::json Field(const std::string& target, const std::string& field, long frame) const;
  double Number(const std::string& target, const std::string& field, long frame) const;
  std::string Text(const std::string& object, long frame) const;
  // A stored int, or `absent` when the key is not there.
  int Pref(const std::string& key, long frame, int absent = -999) const;
  // The frames of one kind of dump, in order.
  const std::map<long, nlohmann::json>& Series(const std::string& key) const;
};

// Runs the scene for as many frames as the script needs; "TopSpeed" is set so that the
// vehicle can drive (a course entered without the main menu has none).
SceneRun RunScene(FixtureScene scene, const Script& script);

// Degrees between two rotations.
double AngleBetween(Quaternion a, Quaternion b);

}  // namespace tr::test
