#include "scenes/scene_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/core/engine.h"
#include "scenes/field_access.h"
#include "scenes/json_reader.h"
#include "scenes/scene_error.h"

namespace tr {

namespace {

[[noreturn]] void Fail(const std::string& file, JsonPos pos, const std::string& what) {
  throw SceneError(PositionedMessage(file, pos, what));
}

const JsonValue& Member(const JsonValue& obj, std::string_view key, const std::string& file) {
  const JsonValue::Member* m = obj.Find(key);
  if (!m) Fail(file, obj.pos, "missing \"" + std::string(key) + "\"");
  return m->value;
}

Vector3 Vec3Of(const JsonValue& v, const std::string& file, const char* what) {
  if (!v.isArray() || v.items.size() != 3) Fail(file, v.pos, std::string(what) + " wants an array of 3 numbers");
  float a[3];
  for (int i = 0; i < 3; ++i) {
    const JsonValue& item = v.items[static_cast<std::size_t>(i)];
    if (!item.isNumber()) Fail(file, item.pos, std::string(what) + " wants an array of 3 numbers");
    a[i] = static_cast<float>(item.number);
  }
  return {a[0], a[1], a[2]};
}

struct PendingComponent {
  Component* component;
  const JsonValue* fields;
};

}  // namespace

std::string ReadTextFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneError(file.string() + ":1:1: cannot read the file (" + std::strerror(errno) + ")");
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw SceneError(file.string() + ":1:1: cannot read the file");
  return ss.str();
}

std::unique_ptr<Scene> BuildSceneFromText(Engine& engine, const ComponentRegistry& registry, const std::string& text,
                                          const std::string& file, int buildIndex) {
  JsonValue doc = ParseJson(text, file);
  if (!doc.isObject()) Fail(file, doc.pos, "a scene file is a JSON object with \"name\" and \"objects\"");
  for (const auto& m : doc.members) {
    if (m.key != "name" && m.key != "objects") Fail(file, m.keyPos, "unknown scene key '" + m.key + "'");
  }
  std::string name = std::filesystem::path(file).stem().string();
  if (const auto* n = doc.Find("name")) {
    if (!n->value.isString() || n->value.string.empty()) Fail(file, n->value.pos, "\"name\" wants a non-empty string");
    name = n->value.string;
  }
  const JsonValue& objects = Member(doc, "objects", file);
  if (!objects.isArray()) Fail(file, objects.pos, "\"objects\" wants an array");

  auto scene = std::make_unique<Scene>(engine, name, buildIndex);
  std::unordered_map<std::string, SceneObject*> byName;
  std::vector<std::pair<SceneObject*, const JsonValue*>> parents;
  std::vector<PendingComponent> pending;

  for (const JsonValue& o : objects.items) {
    if (!o.isObject()) Fail(file, o.pos, "each object is a JSON object");
    for (const auto& m : o.members) {
      static const char* known[] = {"name", "tag", "active", "parent", "position", "rotation", "scale", "components"};
      bool ok = false;
      for (const char* k : known) ok = ok || m.key == k;
      if (!ok) Fail(file, m.keyPos, "unknown object key '" + m.key + "'");
    }
    const JsonValue& nameValue = Member(o, "name", file);
    if (!nameValue.isString() || nameValue.string.empty())
      Fail(file, nameValue.pos, "\"name\" wants a non-empty string");
    SceneObject& obj = scene->CreateObject(nameValue.string);
    byName.emplace(nameValue.string, &obj);  // the first of a name wins
    if (const auto* m = o.Find("tag")) {
      if (!m->value.isString()) Fail(file, m->value.pos, "\"tag\" wants a string");
      obj.SetTag(m->value.string);
    }
    if (const auto* m = o.Find("active")) {
      if (m->value.kind != JsonValue::Kind::Bool) Fail(file, m->value.pos, "\"active\" wants true or false");
      obj.SetActive(m->value.boolean);
    }
    if (const auto* m = o.Find("position")) obj.SetLocalPosition(Vec3Of(m->value, file, "\"position\""));
    if (const auto* m = o.Find("rotation"))
      obj.SetLocalRotation(Quaternion::Euler(Vec3Of(m->value, file, "\"rotation\"")));
    if (const auto* m = o.Find("scale")) obj.SetLocalScale(Vec3Of(m->value, file, "\"scale\""));
    if (const auto* m = o.Find("parent")) {
      if (!m->value.isNull()) {
        if (!m->value.isString()) Fail(file, m->value.pos, "\"parent\" wants an object name or null");
        parents.emplace_back(&obj, &m->value);
      }
    }
    if (const auto* m = o.Find("components")) {
      if (!m->value.isArray()) Fail(file, m->value.pos, "\"components\" wants an array");
      for (const JsonValue& c : m->value.items) {
        if (!c.isObject()) Fail(file, c.pos, "each component is a JSON object with \"type\" and \"fields\"");
        for (const auto& cm : c.members) {
          if (cm.key != "type" && cm.key != "fields") Fail(file, cm.keyPos, "unknown component key '" + cm.key + "'");
        }
        const JsonValue& type = Member(c, "type", file);
        if (!type.isString()) Fail(file, type.pos, "\"type\" wants a component name");
        std::unique_ptr<Component> made = registry.Create(type.string);
        if (!made) Fail(file, type.pos, "unknown component '" + type.string + "'");
        Component& attached = obj.AddComponent(std::move(made));
        const auto* fields = c.Find("fields");
        pending.push_back({&attached, fields ? &fields->value : nullptr});
      }
    }
  }

  for (auto& [child, parentValue] : parents) {
    std::string parentName = parentValue->string;
    if (!parentName.empty() && parentName[0] == '@') parentName.erase(0, 1);
    auto it = byName.find(parentName);
    if (it == byName.end()) Fail(file, parentValue->pos, "parent '" + parentName + "' is not an object of this scene");
    for (SceneObject* a = it->second; a; a = a->parent()) {
      if (a == child) Fail(file, parentValue->pos, "parent '" + parentName + "' would make a loop");
    }
    child->SetParent(it->second, false);
  }

  ObjectLookup lookup = [&byName](std::string_view n) -> SceneObject* {
    auto it = byName.find(std::string(n));
    return it == byName.end() ? nullptr : it->second;
  };
  for (const PendingComponent& p : pending) {
    if (p.fields) SetFields(*p.component, *p.fields, lookup, file);
  }
  return scene;
}

std::unique_ptr<Scene> BuildSceneFile(Engine& engine, const ComponentRegistry& registry,
                                      const std::filesystem::path& file, int buildIndex) {
  return BuildSceneFromText(engine, registry, ReadTextFile(file), file.string(), buildIndex);
}

}  // namespace tr
