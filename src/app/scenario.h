#pragma once
// Scenario scripts: one command a line, the first word the frame at whose start it acts.
//
//   0    pref int Coins 500           write a stored key now (int or float)
//   0    axis Horizontal -1           raw axis value from now on
//   0    tilt 0.3 0 0                 device acceleration from now on
//   10   keydown "joystick button 0"  held from this frame, gone down in this frame
//   11   keyup "joystick button 0"
//   20   press ThrottleButton         pointer down on that object's UI button
//   80   release ThrottleButton       pointer up
//   90   call Player CarController Gaz
//   95   activate checkpoint1 0       set an object's own active flag
//   96   set Timer/Timer Minutes 2    write a component field by name
//   97   load 2                       load a scene by index (or by name or list file)
//   100  dump prefs | object N | field O/C F | text N | scene | components TYPE
//
// '#' starts a comment; names with spaces go in double quotes.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace tr {

struct ScenarioCommand {
  long long frame = 0;
  std::string verb;
  std::vector<std::string> args;
  int line = 0;
};

struct Scenario {
  std::string file;
  std::vector<ScenarioCommand> commands;  // by frame, file order within a frame
  long long lastFrame() const { return commands.empty() ? -1 : commands.back().frame; }
  // Whether any command sets the steering axis or the device tilt itself.
  bool SetsAxes() const {
    for (const ScenarioCommand& c : commands)
      if (c.verb == "axis" || c.verb == "tilt") return true;
    return false;
  }
};

// A bad script: "FILE:LINE: message".
class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Scenario ParseScenario(const std::string& text, const std::string& fileName);
Scenario LoadScenario(const std::filesystem::path& file);

// Splits a line into words: whitespace separates, double quotes group, '#' ends the line.
// Throws std::invalid_argument for an unclosed quote.
std::vector<std::string> SplitScenarioLine(const std::string& line);

}  // namespace tr
