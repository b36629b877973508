#pragma once
// The ways the game runs: headless on a simulated clock, or in a window.

#include <iosfwd>

#include "app/command_line.h"

namespace tr {

class ComponentRegistry;
class PreferenceStore;
class SceneList;

struct RunContext {
  const Options& options;
  const ComponentRegistry& registry;
  SceneList& scenes;
  PreferenceStore& prefs;
  std::ostream& out;  // dumps and the benchmark line
};

// Both return the process exit status; bad input throws (SceneError, ScenarioError).
int RunHeadless(RunContext& ctx);
int RunWindow(RunContext& ctx);

// Loads the first scene the command line asks for into the engine.
class Engine;
void LoadFirstScene(Engine& engine, RunContext& ctx);

}  // namespace tr
