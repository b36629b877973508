/*
 * Turns scene JSON into a Scene in three passes: create all objects with their components, link
 * parents, then set component fields. The last two passes wait until every object exists, those of
 * included files too, so a reference may name an object listed further down. Between passes the
 * builder queues pointers into the parsed documents and the name scopes, so both have to stay
 * alive and in place until the last pass ends. Bad input throws SceneError with a file position,
 * and the half-built scene is then freed by its unique_ptr.
 */
#include "scenes/scene_file.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/one_line.h"
#include "scenes/field_access.h"
#include "scenes/json_reader.h"
#include "scenes/scene_error.h"

namespace tr {

namespace {

// Being noreturn, it lets callers use a value right after checking it, with no else branch.
[[noreturn]] void Fail(const std::string& file, JsonPos pos, const std::string& what) {
  throw SceneError(PositionedMessage(file, pos, what));
}

// A missing key has no position of its own, so the error points at the object that lacks it. The
// reference returned points into obj's tree and is valid only as long as that tree.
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
    // Must come before the cast, since converting a double beyond the float range is undefined.
    // 1e39 fails here, as the largest float is about 3.4e38.
    if (std::fabs(item.number) > std::numeric_limits<float>::max())
      Fail(file, item.pos, std::string(what) + " is out of the float range");
    a[i] = static_cast<float>(item.number);
  }
  return {a[0], a[1], a[2]};
}

// Names an included file's objects can be found by: its own names first, then the
// including file's.
struct Scope {
  // Keys are names as written in the file, not the names the objects get in the scene. With a
  // fragment included as "Car", its second object "Wheel" is called "Car.Wheel" in the scene but
  // is found here as "Wheel".
  std::unordered_map<std::string, SceneObject*> byName;
  const Scope* outer = nullptr;
  SceneObject* Find(std::string_view n) const {
    auto it = byName.find(std::string(n));
    if (it != byName.end()) return it->second;
    // An inner name hides an outer one; the walk ends at the scope without an outer.
    return outer ? outer->Find(n) : nullptr;
  }
};

// Field values noted while objects are created and applied later by SetAllFields. The pointers are
// borrowed; fields is null when the component entry has no "fields".
struct PendingComponent {
  Component* component;
  const JsonValue* fields;
  const Scope* scope;
  std::string file;
};

// The scene file has depth 0, so files down to depth 8 are read and an include entry inside a
// depth 8 file fails.
constexpr int kMaxIncludeDepth = 8;

// Call AddObjects, ResolveParents and SetAllFields once each, in that order. The scene and the
// registry are held by reference and must outlive the builder.
class SceneBuilder {
 public:
  SceneBuilder(Scene& scene, const ComponentRegistry& registry) : scene_(scene), registry_(registry) {}

  // Adds the objects of one file. `prefix` names a fragment's objects after the include;
  // `root` receives the placement of the include entry.
  void AddObjects(const JsonValue& objects, const std::string& file, Scope& scope, int depth, const std::string& prefix,
                  const std::string& rootName) {
    if (!objects.isArray()) Fail(file, objects.pos, "\"objects\" wants an array");
    bool first = true;
    for (const JsonValue& o : objects.items) {
      if (!o.isObject()) Fail(file, o.pos, "each object is a JSON object");
      if (o.Find("include")) {
        AddInclude(o, file, scope, depth);
      } else {
        std::string finalName;
        SceneObject& obj = AddObject(o, file, scope, prefix, first ? rootName : std::string(), finalName);
        (void)obj;
      }
      first = false;
    }
  }

  // Links are made in the order they were queued, so the parent given by an include entry is
  // applied after one that the fragment's root names itself. A leading '@' is optional: "@Car" and
  // "Car" mean the same object.
  void ResolveParents() {
    for (const auto& p : parents_) {
      std::string parentName = p.value->string;
      if (!parentName.empty() && parentName[0] == '@') parentName.erase(0, 1);
      SceneObject* parent = p.scope->Find(parentName);
      if (!parent) Fail(p.file, p.value->pos, "parent '" + parentName + "' is not an object of this scene");
      // Walks up the links made so far, starting at the parent itself, so an object naming itself
      // fails too. If A already hangs under B, then putting B under A walks A, B, meets the child
      // and fails. Without this check, later walks up the parents would never end.
      for (SceneObject* a = parent; a; a = a->parent()) {
        if (a == p.child) Fail(p.file, p.value->pos, "parent '" + parentName + "' would make a loop");
      }
      p.child->SetParent(parent, false);
    }
  }

  void SetAllFields() {
    // Overrides are queued behind the entries of the fragment they change, so they are applied
    // after them and can replace their values. With nested includes the outermost file therefore
    // has the last word.
    for (const PendingComponent& p : pending_) {
      const Scope* scope = p.scope;
      ObjectLookup lookup = [scope](std::string_view n) { return scope->Find(n); };
      if (p.fields) SetFields(*p.component, *p.fields, lookup, p.file);
    }
  }

  std::vector<std::unique_ptr<Scope>>& scopes() { return scopes_; }

 private:
  // Keeps the JSON value instead of a copied name, so that ResolveParents can still report its
  // line and column.
  struct PendingParent {
    SceneObject* child;
    const JsonValue* value;
    const Scope* scope;
    std::string file;
  };

  SceneObject& AddObject(const JsonValue& o, const std::string& file, Scope& scope, const std::string& prefix,
                         const std::string& rootName, std::string& finalName) {
    // Rejecting unknown keys turns a misspelling such as "postion" into an error at that key
    // instead of a silently ignored setting.
    for (const auto& m : o.members) {
      static const char* known[] = {"name", "tag", "active", "parent", "position", "rotation", "scale", "components"};
      bool ok = false;
      for (const char* k : known) ok = ok || m.key == k;
      if (!ok) Fail(file, m.keyPos, "unknown object key '" + m.key + "'");
    }
    const JsonValue& nameValue = Member(o, "name", file);
    if (!nameValue.isString() || nameValue.string.empty())
      Fail(file, nameValue.pos, "\"name\" wants a non-empty string");
    // A fragment's first object takes the include's name whole and the others get it as a prefix.
    // Included as "Car", the objects "Body" and "Wheel" become "Car" and "Car.Wheel".
    finalName = !rootName.empty() ? rootName : prefix + nameValue.string;
    SceneObject& obj = scene_.CreateObject(finalName);
    scope.byName.emplace(nameValue.string, &obj);  // the first of a name wins
    if (const auto* m = o.Find("tag")) {
      if (!m->value.isString()) Fail(file, m->value.pos, "\"tag\" wants a string");
      obj.SetTag(m->value.string);
    }
    if (const auto* m = o.Find("active")) {
      if (m->value.kind != JsonValue::Kind::Bool) Fail(file, m->value.pos, "\"active\" wants true or false");
      obj.SetActive(m->value.boolean);
    }
    ApplyPlacement(o, file, obj);
    if (const auto* m = o.Find("parent")) {
      if (!m->value.isNull()) {
        if (!m->value.isString()) Fail(file, m->value.pos, "\"parent\" wants an object name or null");
        // Only noted here, because the parent may stand later in the file. The address of scope
        // stays good: the top scope outlives the passes and the others live on the heap.
        parents_.push_back({&obj, &m->value, &scope, file});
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
        std::unique_ptr<Component> made = registry_.Create(type.string);
        if (!made) Fail(file, type.pos, "unknown component '" + type.string + "'");
        Component& attached = obj.AddComponent(std::move(made));
        // The component is attached now but its fields wait, since they may refer to objects not
        // created yet.
        const auto* fields = c.Find("fields");
        pending_.push_back({&attached, fields ? &fields->value : nullptr, &scope, file});
      }
    }
    return obj;
  }

  // Changes only what the entry names. For an include it runs a second time on the root: a
  // "position" there replaces the fragment's own, while a "scale" left out keeps the fragment's
  // value.
  static void ApplyPlacement(const JsonValue& o, const std::string& file, SceneObject& obj) {
    if (const auto* m = o.Find("position")) obj.SetLocalPosition(Vec3Of(m->value, file, "\"position\""));
    if (const auto* m = o.Find("rotation"))
      obj.SetLocalRotation(Quaternion::Euler(Vec3Of(m->value, file, "\"rotation\"")));
    if (const auto* m = o.Find("scale")) obj.SetLocalScale(Vec3Of(m->value, file, "\"scale\""));
  }

  // {"include": "prefabs/x.json", "name": "Player", "position": ..., "overrides": {"Obj/Type": {...}}}
  void AddInclude(const JsonValue& o, const std::string& file, Scope& scope, int depth) {
    for (const auto& m : o.members) {
      // An include entry has no "components" key; it reaches the fragment's components through
      // "overrides".
      static const char* known[] = {"include",  "name",     "tag",   "active",   "parent",
                                    "position", "rotation", "scale", "overrides"};
      bool ok = false;
      for (const char* k : known) ok = ok || m.key == k;
      if (!ok) Fail(file, m.keyPos, "unknown include key '" + m.key + "'");
    }
    const JsonValue& path = Member(o, "include", file);
    if (!path.isString() || path.string.empty()) Fail(file, path.pos, "\"include\" wants a file path");
    // Tested before the file is read, so a file that includes itself ends in this error and not in
    // endless recursion.
    if (depth >= kMaxIncludeDepth) Fail(file, path.pos, "includes nested too deep (a file including itself?)");
    const JsonValue& nameValue = Member(o, "name", file);
    if (!nameValue.isString() || nameValue.string.empty())
      Fail(file, nameValue.pos, "\"name\" wants a non-empty string");
    // Paths are relative to the folder of the including file: "prefabs/x.json" in "scenes/a.json"
    // means "scenes/prefabs/x.json".
    std::filesystem::path fragmentPath = std::filesystem::path(file).parent_path() / path.string;
    std::string fragmentFile = fragmentPath.lexically_normal().string();
    std::string text;
    // The reader's own error would point at 1:1 of the fragment; this one points at the include
    // entry. Parsing stays outside the try, so a syntax error keeps its position in the fragment.
    try {
      text = ReadTextFile(fragmentPath);
    } catch (const SceneError&) {
      Fail(file, path.pos, "cannot read the included file '" + fragmentFile + "'");
    }
    // Lives on the heap because queued entries point into it; moving the unique_ptr into
    // documents_ later leaves those addresses unchanged.
    auto doc = std::make_unique<JsonValue>(ParseJson(text, fragmentFile));
    if (!doc->isObject()) Fail(fragmentFile, doc->pos, "an included file is a JSON object with \"objects\"");
    const JsonValue& objects = Member(*doc, "objects", fragmentFile);
    // The non-empty check also guarantees that the root looked up by firstNew below exists.
    if (!objects.isArray() || objects.items.empty())
      Fail(fragmentFile, objects.pos, "\"objects\" wants a non-empty array; the first object is the root");

    auto inner = std::make_unique<Scope>();
    inner->outer = &scope;
    Scope& innerScope = *inner;
    scopes_.push_back(std::move(inner));
    // Relies on CreateObject appending to objects(): the first object the fragment adds lands at
    // this index. If its first entry is itself an include, that include's root lands there.
    std::size_t firstNew = scene_.objects().size();
    AddObjects(objects, fragmentFile, innerScope, depth + 1, nameValue.string + ".", nameValue.string);
    SceneObject* root = scene_.objects()[firstNew].get();
    // Makes the root known to the including file under the include's name, unless an earlier
    // object there already has it. The fragment's other objects are not entered in that file's
    // scope.
    scope.byName.emplace(nameValue.string, root);
    // The include entry places and names the root.
    if (const auto* m = o.Find("tag")) {
      if (!m->value.isString()) Fail(file, m->value.pos, "\"tag\" wants a string");
      root->SetTag(m->value.string);
    }
    if (const auto* m = o.Find("active")) {
      if (m->value.kind != JsonValue::Kind::Bool) Fail(file, m->value.pos, "\"active\" wants true or false");
      root->SetActive(m->value.boolean);
    }
    ApplyPlacement(o, file, *root);
    if (const auto* m = o.Find("parent"); m && !m->value.isNull()) {
      if (!m->value.isString()) Fail(file, m->value.pos, "\"parent\" wants an object name or null");
      parents_.push_back({root, &m->value, &scope, file});
    }
    // Overrides set fields of the fragment's components from the including file; their
    // references name the including file's objects first.
    if (const auto* m = o.Find("overrides")) {
      if (!m->value.isObject())
        Fail(file, m->value.pos, "\"overrides\" wants an object of \"Object/Component\": {fields}");
      auto overrideScope = std::make_unique<Scope>();
      // A copy is needed because scope is already the outer of innerScope, and linking it back
      // would make the lookup circle. It holds the names entered so far; names added later are
      // looked up last, through innerScope and its outer link.
      overrideScope->byName = scope.byName;
      overrideScope->outer = &innerScope;
      const Scope* os = overrideScope.get();
      scopes_.push_back(std::move(overrideScope));
      for (const auto& entry : m->value.members) {
        // Splits at the last slash, so an object name may contain slashes: "Rig/Arm/Light" means
        // component "Light" of object "Rig/Arm".
        auto slash = entry.key.rfind('/');
        if (slash == std::string::npos) Fail(file, entry.keyPos, "an override is named \"Object/Component\"");
        std::string objName = entry.key.substr(0, slash);
        std::string type = entry.key.substr(slash + 1);
        // The root answers to the include's name as well as to its own name in the fragment.
        SceneObject* target = objName == nameValue.string ? root : innerScope.Find(objName);
        if (!target || target->scene() != &scene_)
          Fail(file, entry.keyPos, "the included file has no object '" + objName + "'");
        Component* c = target->GetComponentByType(type);
        if (!c) Fail(file, entry.keyPos, "object '" + objName + "' of the included file has no " + type);
        pending_.push_back({c, &entry.value, os, file});
      }
    }
    documents_.push_back(std::move(doc));
  }

  Scene& scene_;
  const ComponentRegistry& registry_;
  std::vector<PendingParent> parents_;
  std::vector<PendingComponent> pending_;
  // Held by pointer so that a Scope keeps its address when the vector grows.
  std::vector<std::unique_ptr<Scope>> scopes_;
  std::vector<std::unique_ptr<JsonValue>> documents_;  // included files stay parsed until the fields are set
};

}  // namespace

std::string ReadTextFile(const std::filesystem::path& file) {
  const std::string name = OneLineText(file.string());
  // A folder, a device or a pipe would read as nothing or never end.
  std::error_code error;
  // A missing file passes this test and is reported by the failed open below. The error_code forms
  // keep filesystem_error from escaping in place of SceneError.
  if (std::filesystem::exists(file, error) && !std::filesystem::is_regular_file(file, error))
    throw SceneError(name + ":1:1: not a regular file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneError(name + ":1:1: cannot read the file (" + std::strerror(errno) + ")");
  std::ostringstream ss;
  // An empty file sets only the fail bit of ss, so it is returned as an empty string.
  ss << in.rdbuf();
  if (in.bad()) throw SceneError(name + ":1:1: cannot read the file");
  return ss.str();
}

// The file name serves error messages, the default scene name and the folder that includes start
// from; the top-level text itself is not read from it.
std::unique_ptr<Scene> BuildSceneFromText(Engine& engine, const ComponentRegistry& registry, const std::string& text,
                                          const std::string& file, int buildIndex) {
  JsonValue doc = ParseJson(text, file);
  if (!doc.isObject()) Fail(file, doc.pos, "a scene file is a JSON object with \"name\" and \"objects\"");
  for (const auto& m : doc.members) {
    if (m.key != "name" && m.key != "objects") Fail(file, m.keyPos, "unknown scene key '" + m.key + "'");
  }
  // Without a "name" key, "scenes/course1.json" gives the scene the name "course1".
  std::string name = std::filesystem::path(file).stem().string();
  if (const auto* n = doc.Find("name")) {
    if (!n->value.isString() || n->value.string.empty()) Fail(file, n->value.pos, "\"name\" wants a non-empty string");
    name = n->value.string;
  }
  const JsonValue& objects = Member(doc, "objects", file);

  auto scene = std::make_unique<Scene>(engine, name, buildIndex);
  SceneBuilder builder(*scene, registry);
  Scope top;
  // With an empty prefix and root name, top-level objects keep their names as written. The queues
  // point into doc and top, so all passes must finish before this function returns.
  builder.AddObjects(objects, file, top, 0, "", "");
  builder.ResolveParents();
  builder.SetAllFields();
  return scene;
}

std::unique_ptr<Scene> BuildSceneFile(Engine& engine, const ComponentRegistry& registry,
                                      const std::filesystem::path& file, int buildIndex) {
  return BuildSceneFromText(engine, registry, ReadTextFile(file), file.string(), buildIndex);
}

}  // namespace tr
