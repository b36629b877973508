#pragma once
// Headless runs of the cabinet fixture (tests/fixtures/cabinet: the game's attract and
// start screens at 0 and 1, stand-in courses "easy_course" at 2 and "normal_course" at 6,
// the statistics, music and overlay screens at 7, 8 and 9), one fresh data folder each.
//
// With --frame-dt 0.02 a wait of s seconds begun in frame f ends in frame f + 50 s; a
// dump at the start of frame f shows what frame f-1 left.

#include <map>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "run_game.h"

namespace tr::test {

class Script {
 public:
  Script& At(long frame, const std::string& command) {
    s_ << frame << ' ' << command << '\n';
    return *this;
  }
  // A button or key that goes down in `frame` and up in the next one.
  Script& Tap(long frame, const std::string& key) {
    return At(frame, "keydown \"" + key + "\"").At(frame + 1, "keyup \"" + key + "\"");
  }
  Script& Coin(long frame) { return Tap(frame, "joystick button 0"); }
  Script& StartButton(long frame) { return Tap(frame, "joystick button 3"); }
  std::string str() const { return s_.str(); }

 private:
  std::ostringstream s_;
};

struct CabinetRun {
  GameRun run;
  std::map<std::pair<long, std::string>, nlohmann::json> dumps;

  const nlohmann::json& At(long frame, const std::string& key) const {
    static const nlohmann::json kMissing;
    auto it = dumps.find({frame, key});
    if (it == dumps.end()) {
      ADD_FAILURE() << "no dump '" << key << "' at frame " << frame;
      return kMissing;
    }
    return it->second;
  }
  std::string Text(long frame, const std::string& object) const {
    return At(frame, "text " + object).value("text", "");
  }
  bool Active(long frame, const std::string& object) const {
    return At(frame, "object " + object).value("active", false);
  }
  nlohmann::json Field(long frame, const std::string& target, const std::string& field) const {
    return At(frame, "field " + target + " " + field).value("value", nlohmann::json());
  }
  int SceneIndex(long frame) const { return At(frame, "scene").value("index", -99); }
  std::string SceneName(long frame) const { return At(frame, "scene").value("name", ""); }
};

inline std::string DumpKey(const nlohmann::json& d) {
  const std::string kind = d["dump"];
  if (kind == "text" || kind == "object") return kind + " " + d["name"].get<std::string>();
  if (kind == "field")
    return "field " + d["object"].get<std::string>() + "/" + d["component"].get<std::string>() + " " +
           d["field"].get<std::string>();
  return kind;
}

inline CabinetRun RunCabinet(int scene, const Script& script, const std::string& frameDt = "0.02") {
  TempFolder folder;
  auto file = folder.Write("cabinet.scenario", script.str());
  CabinetRun r;
  r.run = RunGame({"--headless", "--flow", FixturePath("cabinet/list.json").string(), "--scene", std::to_string(scene),
                   "--data-dir", (folder / "data").string(), "--frame-dt", frameDt, "--script", file.string()});
  for (const auto& d : r.run.dumps()) r.dumps[{d["frame"].get<long>(), DumpKey(d)}] = d;
  return r;
}

}  // namespace tr::test
