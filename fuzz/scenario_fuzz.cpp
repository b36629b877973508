// Scenario scripts from arbitrary bytes: either the commands come out in frame order
// or one "FILE:LINE: message" error names the script.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/scenario.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file = "fuzzed.scenario";
  try {
    const tr::Scenario s = tr::ParseScenario(std::string(tr::fuzz::AsText(data, size)), file);
    long long frame = 0;
    for (const tr::ScenarioCommand& c : s.commands) {
      if (c.frame < frame) tr::fuzz::Broken("commands come in frame order", c.verb);
      if (c.line < 1) tr::fuzz::Broken("every command knows its line", c.verb);
      frame = c.frame;
    }
  } catch (const tr::ScenarioError& e) {
    tr::fuzz::CheckError(e.what(), file, 1);
  }
  return 0;
}
