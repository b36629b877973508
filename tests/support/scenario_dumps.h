#pragma once
// Building scenario scripts and reading a run's dumps back by frame, for tests that
// drive the game binary with many timed commands.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "run_game.h"

namespace tr::test {

// A script, one command a line. Self is the test's own script type, so that its extra
// helpers chain with these.
template <class Self>
class ScenarioScript {
 public:
  Self& At(long frame, const std::string& command) {
    s_ << frame << ' ' << command << '\n';
    return static_cast<Self&>(*this);
  }
  // A button or key that goes down in `frame` and up in the next one.
  Self& Tap(long frame, const std::string& key) {
    return At(frame, "keydown \"" + key + "\"").At(frame + 1, "keyup \"" + key + "\"");
  }
  std::string str() const { return s_.str(); }

 private:
  std::ostringstream s_;
};

// A run's dumps by frame and by what was dumped ("text NAME", "object NAME",
// "field OBJECT/COMPONENT FIELD", "prefs", "scene", ...).
class DumpIndex {
 public:
  void Index(const GameRun& run) {
    for (const auto& d : run.dumps()) dumps_[{d["frame"].get<long>(), KeyOf(d)}] = d;
  }

  // The dump, or null (and a test failure) when there is none.
  const nlohmann::json& At(long frame, const std::string& key) const {
    static const nlohmann::json kMissing;
    auto it = dumps_.find({frame, key});
    if (it == dumps_.end()) {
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
  double Height(long frame, const std::string& object) const {
    return At(frame, "object " + object)["position"][1].get<double>();
  }
  nlohmann::json Field(long frame, const std::string& target, const std::string& field) const {
    return At(frame, "field " + target + " " + field).value("value", nlohmann::json());
  }
  // A stored value, or null when the key is absent.
  nlohmann::json Pref(long frame, const std::string& key) const {
    const nlohmann::json& p = At(frame, "prefs")["prefs"];
    return p.contains(key) ? p[key]["value"] : nlohmann::json();
  }
  int SceneIndex(long frame) const { return At(frame, "scene").value("index", -99); }
  std::string SceneName(long frame) const { return At(frame, "scene").value("name", ""); }

  static std::string KeyOf(const nlohmann::json& d) {
    const std::string kind = d["dump"];
    if (kind == "text" || kind == "object") return kind + " " + d["name"].get<std::string>();
    if (kind == "field") {
      return "field " + d["object"].get<std::string>() + "/" + d["component"].get<std::string>() + " " +
             d["field"].get<std::string>();
    }
    return kind;
  }

 private:
  std::map<std::pair<long, std::string>, nlohmann::json> dumps_;
};

}  // namespace tr::test
