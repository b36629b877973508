// The engine's settings file from arbitrary bytes: every problem is one line naming the
// file (and the line, when there is one), each setting reads back as its declared type,
// the file itself is never rewritten, and a change written into it as the options screens
// write one reads back with everything else as it was.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_checks.h"
#include "fuzz_folder.h"
#include "platform/core/settings_file.h"
#include "platform/core/settings_writer.h"

namespace {

void Declare(tr::SettingsFile& s) {
  s.DescribeSection("controls", "Keys and buttons.\nOne per line.");
  s.Declare("controls", "name", "rider", "free text");
  s.DeclareInt("controls", "dead_zone_percent", 15, 0, 100, "stick dead zone");
  s.DeclareFloat("controls", "sensitivity", 1.0f, 0.1f, 10.0f, "stick sensitivity");
  s.DeclareBool("controls", "invert", false, "invert the stick");
  s.DeclareChoice("controls", "tilt_source", "keys", {"keys", "mouse", "sensor"}, "where tilt comes from");
  s.DeclareList("controls", "steer_left", "Left, A", "key names",
                [](std::string_view item) -> std::optional<std::string> {
                  if (item.empty()) return "an empty key name";
                  return std::nullopt;
                },
                "keys that steer left");
  s.DescribeSection("adverts", "House adverts.");
  s.DeclareBool("adverts", "no_fill", false, "no adverts in stock");
}

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tr::fuzz::ScratchFolder folder("settings");
  const std::string_view bytes = tr::fuzz::AsText(data, size);
  const auto file = folder.Write("settings.ini", bytes);
  tr::SettingsFile settings(file);
  Declare(settings);
  for (const tr::SettingsProblem& p : settings.Load()) {
    tr::fuzz::CheckError(p.ToString(), file.string(), p.line > 0 ? 1 : 0);
  }
  const int deadZone = settings.GetInt("controls", "dead_zone_percent");
  if (deadZone < 0 || deadZone > 100) tr::fuzz::Broken("an int setting stays in its range", file.string());
  const float sensitivity = settings.GetFloat("controls", "sensitivity");
  if (!(sensitivity >= 0.1f && sensitivity <= 10.0f))
    tr::fuzz::Broken("a float setting stays in its range", file.string());
  settings.GetBool("controls", "invert");
  settings.GetString("controls", "name");
  settings.GetString("controls", "tilt_source");
  for (const std::string& key : settings.GetList("controls", "steer_left")) {
    if (key.empty()) tr::fuzz::Broken("a list keeps only items that pass its check", file.string());
  }
  if (Contents(file) != bytes) tr::fuzz::Broken("an existing settings file is never rewritten", file.string());

  // The options screens' writer: the changed setting reads back as written and every
  // other setting reads as it did.
  const auto changed = folder.Write("changed.ini", tr::WithSettingChanges(bytes, {{"controls", "name", "fuzzed"}}));
  tr::SettingsFile again(changed);
  Declare(again);
  again.Load();
  if (again.GetString("controls", "name") != "fuzzed")
    tr::fuzz::Broken("a changed setting reads back as written", changed.string());
  if (again.GetInt("controls", "dead_zone_percent") != deadZone ||
      again.GetFloat("controls", "sensitivity") != sensitivity ||
      again.GetBool("controls", "invert") != settings.GetBool("controls", "invert") ||
      again.GetString("controls", "tilt_source") != settings.GetString("controls", "tilt_source") ||
      again.GetList("controls", "steer_left") != settings.GetList("controls", "steer_left") ||
      again.GetBool("adverts", "no_fill") != settings.GetBool("adverts", "no_fill"))
    tr::fuzz::Broken("a change leaves the other settings as they were", changed.string());
  return 0;
}
