#pragma once
// The command line:
//   trailrider [--flow phone|cabinet|LIST.json] [--scene INDEX|FILE] [--data-dir DIR]
//              [--headless] [--frames N | --seconds S] [--frame-dt S]
//              [--script FILE] [--autopilot] [--benchmark] [--validate]
//              [--windowed | --fullscreen] [--size WxH]
//   trailrider --flow cabinet [--data-dir DIR] --bookkeeping

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tr {

struct Options {
  std::string flow = "phone";
  std::optional<std::string> scene;
  std::optional<std::string> dataDir;
  bool headless = false;
  std::optional<long long> frames;
  std::optional<double> seconds;
  double frameDt = 1.0 / 60.0;
  bool frameDtGiven = false;  // a window run then plays on that fixed clock instead of the real one
  std::optional<std::string> script;
  bool autopilot = false;
  bool benchmark = false;
  bool validate = false;
  bool bookkeeping = false;  // print the cabinet's bookkeeping as one JSON object and exit
  // The window: unless given here, settings.ini's [graphics] decides.
  bool fullscreen = false;
  bool windowedGiven = false;
  int width = 1280;
  int height = 720;
  bool sizeGiven = false;
  bool help = false;
};

// A command-line mistake; the message is one line without the program name.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Options ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace tr
