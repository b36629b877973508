#pragma once
// Carries out a scenario's commands at the start of their frames; dumps go to `out`,
// one JSON object a line.

#include <functional>
#include <ostream>
#include <string_view>

#include <SDL.h>

#include "app/scenario.h"

namespace tr {

class Engine;
class PreferenceStore;

class ScenarioRunner {
 public:
  ScenarioRunner(Scenario scenario, Engine& engine, PreferenceStore& prefs, std::ostream& out)
      : scenario_(std::move(scenario)), engine_(engine), prefs_(prefs), out_(out) {}

  // Runs the commands of this frame; a command that cannot act throws ScenarioError
  // "FILE:LINE: message".
  void RunFrameCommands(long long frame);
  long long lastFrame() const { return scenario_.lastFrame(); }
  bool setsAxes() const { return scenario_.SetsAxes(); }
  // Where "keydown" and "keyup" go first: a keyboard that takes the keys it has bound
  // (returns true) and leaves the other names to the game's keys as they are.
  void SetKeyboard(std::function<bool(std::string_view key, bool down)> keyboard) { keyboard_ = std::move(keyboard); }
  // Where "keyboard" and "pad" commands send their SDL events (the run's own input path);
  // without one they do nothing.
  void SetEventSink(std::function<void(const SDL_Event&)> sink) { sink_ = std::move(sink); }

 private:
  void Run(const ScenarioCommand& c, long long frame);
  void Dump(const ScenarioCommand& c, long long frame);
  [[noreturn]] void Fail(const ScenarioCommand& c, const std::string& what) const;

  Scenario scenario_;
  Engine& engine_;
  PreferenceStore& prefs_;
  std::ostream& out_;
  std::size_t next_ = 0;
  std::function<bool(std::string_view, bool)> keyboard_;
  std::function<void(const SDL_Event&)> sink_;
};

}  // namespace tr
