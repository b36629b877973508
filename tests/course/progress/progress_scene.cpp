/*
 * Plays a scripted scene in the game and sorts the dumps it prints into maps by subject, then
 * frame. The readers look values up with at(), so asking for a frame the script did not dump
 * throws instead of giving a default. The exit code is only passed on, so callers check it before
 * reading.
 */
#include "progress_scene.h"

#include <sstream>

namespace tr::test {

double SceneRun::Number(const std::string& field, long frame) const { return fields.at(field).at(frame).get<double>(); }

bool SceneRun::Active(const std::string& object, long frame) const {
  return objects.at(object).at(frame)["active"].get<bool>();
}

double SceneRun::StoredFloat(const std::string& key, long frame) const {
  return prefs.at(frame).at(key).at("value").get<double>();
}

SceneRun RunProgressScene(ProgressScene scene, const std::string& script) {
  TempFolder folder;
  auto file = folder.Write("progress.scenario", script);
  SceneRun r;
  // At 0.02 s a frame, 50 frames make a second, which the tests' frame counts rely on.
  r.run = RunGame({"--headless", "--flow", FixturePath("progress/list.json").string(), "--scene",
                   std::to_string(static_cast<int>(scene)), "--data-dir", (folder / "data").string(), "--frame-dt",
                   "0.02", "--script", file.string()});
  for (const auto& d : r.run.dumps()) {
    const long frame = d["frame"].get<long>();
    const std::string kind = d["dump"].get<std::string>();
    if (kind == "field" && d["exists"].get<bool>()) {
      // Builds keys such as "Ring/UiImage fillAmount", the exact form Number expects.
      r.fields[d["object"].get<std::string>() + "/" + d["component"].get<std::string>() + " " +
               d["field"].get<std::string>()][frame] = d["value"];
    } else if (kind == "object" && d["exists"].get<bool>()) {
      r.objects[d["name"].get<std::string>()][frame] = d;
    } else if (kind == "text" && d["exists"].get<bool>()) {
      r.texts[d["name"].get<std::string>()][frame] = d["text"].get<std::string>();
    } else if (kind == "prefs") {
      r.prefs[frame] = d["prefs"];
    }
  }
  return r;
}

std::string EveryFrame(long from, long to, const std::string& dumpArguments) {
  std::ostringstream s;
  // Each line ends in a newline, so results can be joined; 0 to 3 gives frames 0, 1 and 2.
  for (long f = from; f < to; ++f) s << f << " dump " << dumpArguments << "\n";
  return s.str();
}

}  // namespace tr::test
