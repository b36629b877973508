/*
 * Plays a fixture scene with a script and turns its dumps into lookups by key and frame. RunScene
 * fills SceneRun::dumps once; after that the typed getters build a key, fetch the entry through
 * Dump and unpack one value. A dump the script did not ask for records a test failure and yields a
 * default, so a test must schedule a dump for each key and frame it reads.
 */
#include "scene_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tr::test {

Script& Script::At(long frame, const std::string& command) {
  text_ += std::to_string(frame) + " " + command + "\n";
  return *this;
}

Script& Script::Every(long from, long to, const std::string& command) {
  for (long f = from; f < to; ++f) At(f, command);
  return *this;
}

SceneRun RunScene(FixtureScene scene, const Script& script) {
  TempFolder folder;
  auto file = folder.Write("scene.scenario", "0 pref int TopSpeed 76\n0 pref int Traction 1\n" + script.str());
  SceneRun r;
  r.run = RunGame({"--headless", "--flow", FixturePath("course_scene/list.json").string(), "--scene",
                   std::to_string(static_cast<int>(scene)), "--data-dir", (folder / "data").string(), "--frame-dt",
                   "0.02", "--script", file.string()});
  for (const auto& d : r.run.dumps()) {
    const std::string kind = d.value("dump", "");
    std::string key = kind;
    if (kind == "object" || kind == "text") key += " " + d["name"].get<std::string>();
    // Field keys carry the target and the field, for example "field Starter/Starter wlacznik",
    // which is the string Field() builds again for its lookup.
    if (kind == "field")
      key += " " + d["object"].get<std::string>() + "/" + d["component"].get<std::string>() + " " +
             d["field"].get<std::string>();
    // A second dump with the same key and frame replaces the earlier one.
    r.dumps[key][d["frame"].get<long>()] = d;
  }
  return r;
}

const std::map<long, nlohmann::json>& SceneRun::Series(const std::string& key) const {
  // Static, because the caller gets a reference that must outlive this call.
  static const std::map<long, nlohmann::json> kNone;
  auto it = dumps.find(key);
  return it == dumps.end() ? kNone : it->second;
}

const nlohmann::json& SceneRun::Dump(const std::string& key, long frame) const {
  static const nlohmann::json kMissing = nlohmann::json::object();
  const auto& series = Series(key);
  auto it = series.find(frame);
  if (it == series.end()) {
    // Not fatal: the caller goes on with an empty object, so its value() default applies.
    ADD_FAILURE() << "no dump '" << key << "' at frame " << frame;
    return kMissing;
  }
  return it->second;
}

bool SceneRun::Active(const std::string& object, long frame) const {
  return Dump("object " + object, frame).value("active", false);
}

Vector3 SceneRun::Position(const std::string& object, long frame) const {
  const nlohmann::json& p = Dump("object " + object, frame).value("position", nlohmann::json::array({0, 0, 0}));
  return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

Quaternion SceneRun::Rotation(const std::string& object, long frame) const {
  const nlohmann::json& e = Dump("object " + object, frame).value("rotation", nlohmann::json::array({0, 0, 0}));
  return Quaternion::Euler(e[0].get<float>(), e[1].get<float>(), e[2].get<float>());
}

nlohmann::json SceneRun::Field(const std::string& target, const std::string& field, long frame) const {
  return Dump("field " + target + " " + field, frame).value("value", nlohmann::json());
}

double SceneRun::Number(const std::string& target, const std::string& field, long frame) const {
  nlohmann::json v = Field(target, field, frame);
  // NAN fails ordered comparisons, so EXPECT_LE and EXPECT_GT both reject a value that is not a
  // number.
  return v.is_number() ? v.get<double>() : NAN;
}

std::string SceneRun::Text(const std::string& object, long frame) const {
  return Dump("text " + object, frame).value("text", "");
}

int SceneRun::Pref(const std::string& key, long frame, int absent) const {
  const nlohmann::json& prefs = Dump("prefs", frame).value("prefs", nlohmann::json::object());
  return prefs.contains(key) ? prefs[key]["value"].get<int>() : absent;
}

double AngleBetween(Quaternion a, Quaternion b) {
  // A quaternion and its negation are the same rotation, hence the absolute value. Rounding can
  // lift it just above 1, where acos gives NaN, so it is capped. A dot product of 0.7071 gives 2 *
  // 45 = 90 degrees.
  double d = std::fabs(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w);
  return 2.0 * std::acos(std::min(d, 1.0)) * 180.0 / 3.14159265358979323846;
}

}  // namespace tr::test
