/*
 * Turns a scenario text into a headless run of the game and picks single dumps out of the result.
 * RunMenu stores the script, derives the number of frames from it and starts the game; the
 * accessors of MenuRun then go through At, which searches by kind, frame and subject. At throws
 * when nothing matches, so a dump the script never asked for stops the test by name instead of
 * passing as some default.
 */
#include "menu_run.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace tr::test {

namespace {

// The field name comes before the object name, so dumps of the same field on two objects in one
// frame have the same subject, and At returns the first.
std::string SubjectOf(const nlohmann::json& d) {
  if (d["dump"] == "scene" || d["dump"] == "prefs") return "";
  if (d.contains("field")) return d["field"].get<std::string>();
  if (d.contains("name")) return d["name"].get<std::string>();
  return "";
}

// std::stol reads the leading digits and stops there, so "40 call ..." gives 40; a line that
// starts with no number makes it throw. Lines may come in any order.
long LastFrame(const std::string& script) {
  long last = 0;
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') last = std::max(last, std::stol(line));
  }
  return last;
}

}  // namespace

nlohmann::json MenuRun::At(const std::string& kind, long frame, const std::string& subject) const {
  for (const auto& d : run.dumps(kind)) {
    if (d["frame"] == frame && SubjectOf(d) == subject) return d;
  }
  throw std::runtime_error("no " + kind + " dump of '" + subject + "' at frame " + std::to_string(frame));
}

nlohmann::json MenuRun::Prefs(long frame) const {
  nlohmann::json out = nlohmann::json::object();
  const nlohmann::json dump = At("prefs", frame);
  for (const auto& [key, entry] : dump["prefs"].items()) out[key] = entry["value"];
  return out;
}

nlohmann::json MenuRun::Field(const std::string& field, long frame) const { return At("field", frame, field)["value"]; }

bool MenuRun::Active(const std::string& object, long frame) const {
  return At("object", frame, object)["active"].get<bool>();
}

std::string MenuRun::Text(const std::string& object, long frame) const {
  return At("text", frame, object)["text"].get<std::string>();
}

MenuRun RunMenu(const std::filesystem::path& data, const std::string& script, const std::filesystem::path& flow) {
  // Placed beside the data folder, not inside it, and overwritten by a second run on the same
  // folder.
  const std::filesystem::path file = data.parent_path() / (data.filename().string() + ".scenario");
  std::filesystem::create_directories(data.parent_path());
  { std::ofstream(file) << script; }
  MenuRun r;
  // A script whose last line is for frame 41 runs with --frames 43.
  std::vector<std::string> args = {"--headless",
                                   "--data-dir",
                                   data.string(),
                                   "--frame-dt",
                                   "0.02",
                                   "--frames",
                                   std::to_string(LastFrame(script) + 2),
                                   "--script",
                                   file.string()};
  if (!flow.empty()) args.insert(args.end(), {"--flow", flow.string()});
  r.run = RunGame(args);
  return r;
}

}  // namespace tr::test
