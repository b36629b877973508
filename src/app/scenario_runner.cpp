/*
 * Plays a parsed scenario into a running engine, frame by frame. The commands due in a frame act
 * in order on the input state, scene objects, stored preferences or the loaded scene, and dumps
 * report state as JSON. One cursor moves forward through the sorted list, so frame numbers must
 * not go back. Arguments were checked by the parser and are indexed without further tests. What
 * shows only while playing, such as a missing object, ends in a ScenarioError naming the script
 * line.
 */
#include "app/scenario_runner.h"

#include <charconv>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/one_line.h"
#include "platform/core/operations.h"
#include "platform/input/input_state.h"
#include "platform/render/screen.h"
#include "platform/store/preference_store.h"
#include "platform/ui/interface_focus.h"
#include "platform/ui/interface_layout.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "scenes/field_access.h"
#include "scenes/json_reader.h"
#include "scenes/scene_error.h"
#include "scenes/scene_list.h"

namespace tr {

namespace {

// The parser has already accepted the text, so the result of from_chars is not tested; unreadable
// text would give 0.
float ToFloat(const std::string& s) {
  double d = 0;
  std::from_chars(s.data(), s.data() + s.size(), d);
  return static_cast<float>(d);
}

int ToInt(const std::string& s) {
  int v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

// "Object/Component": the object name may itself hold no slash; the component follows the last one.
std::pair<std::string, std::string> SplitTarget(const std::string& t) {
  // Splits at the last slash: A/B/C gives A/B and C. Without a slash both halves would be the
  // whole text, which the parser rules out.
  auto slash = t.rfind('/');
  return {t.substr(0, slash), t.substr(slash + 1)};
}

}  // namespace

void ScenarioRunner::Fail(const ScenarioCommand& c, const std::string& what) const {
  throw ScenarioError(OneLineText(scenario_.file + ":" + std::to_string(c.line) + ": " + what));
}

void ScenarioRunner::RunFrameCommands(long long frame) {
  // Commands for frames already past are stepped over without running, so the caller must pass
  // every frame number. With commands at 0, 5 and 5, calls for 0 and then 6 run only the first.
  while (next_ < scenario_.commands.size() && scenario_.commands[next_].frame <= frame) {
    // The cursor moves before the command runs, so one that throws is not tried again.
    const ScenarioCommand& c = scenario_.commands[next_++];
    if (c.frame == frame) Run(c, frame);
  }
}

void ScenarioRunner::Run(const ScenarioCommand& c, long long frame) {
  const auto& a = c.args;
  if (c.verb == "pref") {
    if (a[0] == "int")
      prefs_.SetInt(a[1], ToInt(a[2]));
    else
      prefs_.SetFloat(a[1], ToFloat(a[2]));
  } else if (c.verb == "axis") {
    InputOf(engine_).SetAxis(a[0], ToFloat(a[1]));
  } else if (c.verb == "tilt") {
    InputOf(engine_).SetAcceleration({ToFloat(a[0]), ToFloat(a[1]), ToFloat(a[2])});
  } else if (c.verb == "keydown") {
    if (!keyboard_ || !keyboard_(a[0], true)) InputOf(engine_).PressKey(a[0]);
  } else if (c.verb == "keyup") {
    if (!keyboard_ || !keyboard_(a[0], false)) InputOf(engine_).ReleaseKey(a[0]);
  } else if (c.verb == "keyboard" || c.verb == "pad") {
    // The event starts zeroed and gets only the fields set below. A key event has its keycode but
    // no scancode, so the sink has to go by keysym.sym.
    SDL_Event e{};
    const bool down = a[0] == "down";
    if (c.verb == "keyboard") {
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = SDL_GetKeyFromName(a[1].c_str());
    } else {
      e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
      e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.cbutton.which = 0;
      e.cbutton.button = static_cast<Uint8>(SDL_GameControllerGetButtonFromString(a[1].c_str()));
    }
    if (sink_) sink_(e);
  } else if (c.verb == "press" || c.verb == "release") {
    SceneObject* o = engine_.FindByName(a[0]);
    if (!o) Fail(c, "no object '" + a[0] + "' to " + c.verb);
    UiButton* b = o->GetComponent<UiButton>();
    if (!b) Fail(c, "object '" + a[0] + "' has no UiButton");
    if (c.verb == "press")
      b->Press();
    else
      b->Release();
  } else if (c.verb == "call") {
    SceneObject* o = engine_.FindByName(a[0]);
    if (!o) Fail(c, "no object '" + a[0] + "'");
    Component* comp = o->GetComponentByType(a[1]);
    if (!comp) Fail(c, "object '" + a[0] + "' has no " + a[1]);
    if (!InvokeOperation(*comp, a[2])) Fail(c, a[1] + " has no operation '" + a[2] + "'");
  } else if (c.verb == "activate") {
    SceneObject* o = engine_.FindByName(a[0]);
    if (!o) Fail(c, "no object '" + a[0] + "' to activate");
    o->SetActive(a[1] == "1");
  } else if (c.verb == "set") {
    auto [objName, type] = SplitTarget(a[0]);
    SceneObject* o = engine_.FindByName(objName);
    if (!o) Fail(c, "no object '" + objName + "'");
    Component* comp = o->GetComponentByType(type);
    if (!comp) Fail(c, "object '" + objName + "' has no " + type);
    // The value is JSON (numbers, true/false, arrays, "@Object"); anything else is a string.
    JsonValue value;
    try {
      // Text that does not parse becomes a plain string, so a script can write Hello without JSON
      // quotes, while 2 stays a number.
      value = ParseJson(a[2], "value");
    } catch (const SceneError&) {
      value = JsonValue{};
      value.kind = JsonValue::Kind::String;
      value.string = a[2];
    }
    ObjectLookup lookup = [this](std::string_view n) { return engine_.FindByName(n); };
    try {
      SetField(*comp, a[1], JsonPos{}, value, lookup, "value");
    } catch (const SceneError& e) {
      std::string msg = e.what();
      // Drops the text up to the first colon and space, since Fail puts the script's file and line
      // in front: "value: bad" becomes "bad". Without that mark the message stays whole.
      auto pos = msg.find(": ");
      Fail(c, pos == std::string::npos ? msg : msg.substr(pos + 2));
    }
  } else if (c.verb == "load") {
    try {
      std::size_t used = 0;
      // stoi stops at the first non-digit, so the used length must cover the word: 2 loads scene
      // 2, while 2b throws and is looked up by name below, like a word that holds no number at
      // all.
      int index = std::stoi(a[0], &used);
      if (used != a[0].size()) throw std::invalid_argument("not a number");
      engine_.scenes().LoadScene(index);
    } catch (const std::invalid_argument&) {
      SceneSource* src = engine_.sceneSource();
      int index = src ? src->IndexOfName(a[0]) : -1;
      // A match by scene name wins; the list file is tried only after that fails, and only when
      // the source is a SceneList.
      if (auto* list = dynamic_cast<SceneList*>(src); index < 0 && list) index = list->IndexOfFile(a[0]);
      if (index < 0) Fail(c, "no scene '" + a[0] + "' in the scene list");
      engine_.scenes().LoadScene(index);
    } catch (const std::out_of_range& e) {
      Fail(c, e.what());
    }
  } else if (c.verb == "dump") {
    Dump(c, frame);
  }
}

// Builds one JSON object per dump. A missing object, component or field is no failure here: exists
// turns false, so a script can also show that something is gone.
void ScenarioRunner::Dump(const ScenarioCommand& c, long long frame) {
  const auto& a = c.args;
  nlohmann::json d;
  d["frame"] = frame;
  d["dump"] = a[0];
  if (a[0] == "prefs") {
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& e : prefs_.Entries()) {
      if (e.type == PreferenceStore::Type::Int)
        prefs[e.key] = {{"type", "int"}, {"value", e.intValue}};
      else
        prefs[e.key] = {{"type", "float"}, {"value", FloatJson(e.floatValue)}};
    }
    d["prefs"] = prefs;
  } else if (a[0] == "object") {
    d["name"] = a[1];
    SceneObject* o = engine_.FindByName(a[1]);
    d["exists"] = o != nullptr;
    if (o) {
      Vector3 p = o->position();
      Vector3 r = o->eulerAngles();
      d["active"] = o->activeSelf();
      d["live"] = o->IsLive();
      d["tag"] = o->tag();
      d["position"] = {FloatJson(p.x), FloatJson(p.y), FloatJson(p.z)};
      d["rotation"] = {FloatJson(r.x), FloatJson(r.y), FloatJson(r.z)};
    }
  } else if (a[0] == "field") {
    auto [objName, type] = SplitTarget(a[1]);
    d["object"] = objName;
    d["component"] = type;
    d["field"] = a[2];
    SceneObject* o = engine_.FindByName(objName);
    Component* comp = o ? o->GetComponentByType(type) : nullptr;
    std::optional<nlohmann::json> value = comp ? ReadField(*comp, a[2]) : std::nullopt;
    d["exists"] = value.has_value();
    if (value) d["value"] = *value;
  } else if (a[0] == "text") {
    d["name"] = a[1];
    SceneObject* o = engine_.FindByName(a[1]);
    UiText* t = o ? o->GetComponent<UiText>() : nullptr;
    d["exists"] = t != nullptr;
    if (t) d["text"] = t->text;
  } else if (a[0] == "focus") {
    // What keys would press now, as the player sees it.
    InterfaceFocus* focus = engine_.FindService<InterfaceFocus>();
    UiButton* b = nullptr;
    if (focus) {
      const Screen screen = Screen::Of(engine_);
      const InterfaceLayout layout = InterfaceLayout::Of(
          engine_, static_cast<float>(screen.width()), static_cast<float>(screen.height()), focus->coveredLastFrame());
      // The focus is settled on a layout built just now from the current screen size before it is
      // asked, so the answer fits this moment. With no focus service, or nothing focused, the name
      // is null.
      focus->Settle(layout);
      b = focus->FocusedIn(layout);
    }
    d["name"] = b ? nlohmann::json(b->object().name()) : nlohmann::json(nullptr);
  } else if (a[0] == "scene") {
    d["index"] = engine_.scenes().loadedSceneIndex();
    d["name"] = engine_.scenes().loadedSceneName();
    // Timed sequences alive, waiting or not: work that piles up shows here first.
    d["sequences"] = engine_.sequences().runningCount();
  } else if (a[0] == "components") {
    d["type"] = a[1];
    nlohmann::json names = nlohmann::json::array();
    for (SceneObject* o : engine_.AllObjects()) {
      // An object is listed once however many components of the type it has; two objects sharing a
      // name give two entries.
      if (o->GetComponentByType(a[1])) names.push_back(o->name());
    }
    d["objects"] = names;
  }
  // dump() without an indent writes no line breaks and escapes those inside strings, which keeps
  // each object on one line. The flush lets a program reading along see it at once.
  out_ << d.dump() << '\n';
  out_.flush();
}

}  // namespace tr
