/*
 * Moves values between JSON and component fields by handing a FieldBinder to the component's
 * Describe, which offers its fields one at a time by name. FieldSetter carries one name and one
 * JSON value and converts the value when that name comes up; FieldReader goes the other way,
 * keeping either one named value or the whole set. A name that Describe does not offer throws when
 * setting and gives an empty result when reading. References are resolved through the caller's
 * lookup during the call, so the objects and components they name must already exist.
 */
#include "scenes/field_access.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/operations.h"
#include "platform/core/scene_object.h"
#include "scenes/scene_error.h"

namespace tr {

// Widening a float directly would expose its rounding: 0.1f as a double prints as
// 0.10000000149011612. Writing the shortest float text, "0.1", and parsing that as a double gives
// 0.1 instead. JSON has no infinity or NaN, so those become null.
nlohmann::json FloatJson(float v) {
  if (!std::isfinite(v)) return nullptr;
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  double d = 0.0;
  std::from_chars(buf, res.ptr, d);
  return d;
}

namespace {

// ---- setting -------------------------------------------------------------------

class FieldSetter : public FieldBinder {
 public:
  FieldSetter(Component& c, const std::string& name, JsonPos keyPos, const JsonValue& v, const ObjectLookup& lookup,
              const std::string& file)
      : component_(c), name_(name), keyPos_(keyPos), v_(v), lookup_(lookup), file_(file) {}

  bool matched() const { return matched_; }

  void Field(std::string_view n, int& f) override {
    if (Want(n)) f = Int(v_);
  }
  void Field(std::string_view n, float& f) override {
    if (Want(n)) f = Float(v_);
  }
  void Field(std::string_view n, bool& f) override {
    if (!Want(n)) return;
    if (v_.kind != JsonValue::Kind::Bool) Fail(v_, "wants true or false");
    f = v_.boolean;
  }
  void Field(std::string_view n, std::string& f) override {
    if (Want(n)) f = String(v_);
  }
  void Field(std::string_view n, Vector2& f) override {
    if (!Want(n)) return;
    auto a = Numbers(v_, 2);
    f = {a[0], a[1]};
  }
  void Field(std::string_view n, Vector3& f) override {
    if (Want(n)) f = Vec3(v_);
  }
  // Four numbers are a quaternion in constructor order, scaled to unit length; otherwise the value
  // has to be three Euler angles, so an array of five fails with the message about 3 numbers.
  void Field(std::string_view n, Quaternion& f) override {
    if (!Want(n)) return;
    if (v_.isArray() && v_.items.size() == 4) {
      auto a = Numbers(v_, 4);
      f = Quaternion{a[0], a[1], a[2], a[3]}.normalized();
    } else {
      f = Quaternion::Euler(Vec3(v_));
    }
  }
  // Clearing comes before conversion, so when an item is refused the items ahead of it are already
  // in f. The other vector overloads work the same way.
  void Field(std::string_view n, std::vector<int>& f) override {
    if (!Want(n)) return;
    f.clear();
    for (auto& item : Array(v_).items) f.push_back(Int(item));
  }
  void Field(std::string_view n, std::vector<float>& f) override {
    if (!Want(n)) return;
    f.clear();
    for (auto& item : Array(v_).items) f.push_back(Float(item));
  }
  void Field(std::string_view n, std::vector<Vector3>& f) override {
    if (!Want(n)) return;
    f.clear();
    for (auto& item : Array(v_).items) f.push_back(Vec3(item));
  }
  void Field(std::string_view n, std::vector<std::string>& f) override {
    if (!Want(n)) return;
    f.clear();
    for (auto& item : Array(v_).items) f.push_back(String(item));
  }
  void Field(std::string_view n, Ref<SceneObject>& f) override {
    if (Want(n)) f = Ref<SceneObject>(ObjectRef(v_));
  }
  // References are resolved into a local list first, so one to a missing object throws while f
  // still holds its former contents.
  void Field(std::string_view n, RefList<SceneObject>& f) override {
    if (!Want(n)) return;
    std::vector<Ref<SceneObject>> items;
    for (auto& item : Array(v_).items) items.emplace_back(ObjectRef(item));
    f = RefList<SceneObject>(std::move(items));
  }
  void Field(std::string_view n, ClipRef& f) override {
    if (Want(n)) f = ClipRef{NameOrEmpty(v_)};
  }
  void Field(std::string_view n, std::vector<ClipRef>& f) override {
    if (!Want(n)) return;
    f.clear();
    for (auto& item : Array(v_).items) f.push_back(ClipRef{NameOrEmpty(item)});
  }
  void Field(std::string_view n, PictureRef& f) override {
    if (Want(n)) f = PictureRef{NameOrEmpty(v_)};
  }
  void Field(std::string_view n, std::vector<BoundOperation>& f) override {
    if (!Want(n)) return;
    f.clear();
    for (auto& item : Array(v_).items) f.push_back(Operation(item));
  }
  // The slot is assigned once, after the references have been resolved and type-checked. A single
  // slot also gets a list, of one element, which is a null pointer for JSON null.
  void ComponentField(std::string_view n, ComponentSlot slot) override {
    if (!Want(n)) return;
    std::vector<Component*> items;
    if (slot.isList) {
      for (auto& item : Array(v_).items) items.push_back(ComponentRef(item, slot));
    } else {
      items.push_back(ComponentRef(v_, slot));
    }
    slot.assign(std::move(items));
  }
  // Accepts a name or its number: with Left, Center and Right valued 0, 1 and 2, both "Center" and
  // 1 assign 1. Names are matched exactly, including case, and a number without a name is refused.
  void EnumField(std::string_view n, EnumSlot slot) override {
    if (!Want(n)) return;
    std::string allowed;
    for (auto& [name, value] : slot.names) allowed += (allowed.empty() ? "" : ", ") + name;
    if (v_.isString()) {
      for (auto& [name, value] : slot.names) {
        if (name == v_.string) return slot.assign(value);
      }
      Fail(v_, "'" + v_.string + "' is not one of " + allowed);
    }
    int number = Int(v_);
    for (auto& [name, value] : slot.names) {
      if (value == number) return slot.assign(value);
    }
    Fail(v_, std::to_string(number) + " is not one of " + allowed);
  }
  // Properties have no setter, so naming one fails here with its own message instead of falling
  // through to the unknown-field error in SetField.
  void Property(std::string_view n, std::function<nlohmann::json()>) override {
    if (n == name_) Fail(keyPos_, "'" + name_ + "' of " + std::string(component_.typeName()) + " is read-only");
  }
  void Operation(std::string_view, std::function<void()>) override {}

 private:
  // Claims the field: the first match turns matched_ on, which makes later fields described under
  // the same name be skipped and tells SetField that the name exists.
  bool Want(std::string_view n) {
    if (matched_ || n != name_) return false;
    matched_ = true;
    return true;
  }
  [[noreturn]] void Fail(JsonPos pos, const std::string& what) {
    throw SceneError(PositionedMessage(file_, pos, what));
  }
  [[noreturn]] void Fail(const JsonValue& at, const std::string& what) {
    Fail(at.pos, "field '" + name_ + "' of " + std::string(component_.typeName()) + " " + what);
  }
  double Number(const JsonValue& v) {
    if (!v.isNumber()) Fail(v, std::string("wants a number, not ") + JsonValue::KindName(v.kind));
    return v.number;
  }
  // `integral` reflects how the number was written, so 3.0 and 1e3 are refused although they are
  // whole. The range test has to precede the cast, since converting a double outside the int range
  // is undefined behaviour; 2147483648 fails here.
  int Int(const JsonValue& v) {
    double d = Number(v);
    if (!v.integral || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
      Fail(v, "wants a whole number in the int range");
    return static_cast<int>(d);
  }
  float Float(const JsonValue& v) {
    double d = Number(v);
    if (std::fabs(d) > std::numeric_limits<float>::max()) Fail(v, "is out of the float range");
    return static_cast<float>(d);
  }
  std::string String(const JsonValue& v) {
    if (!v.isString()) Fail(v, std::string("wants a string, not ") + JsonValue::KindName(v.kind));
    return v.string;
  }
  std::string NameOrEmpty(const JsonValue& v) { return v.isNull() ? std::string() : String(v); }
  const JsonValue& Array(const JsonValue& v) {
    if (!v.isArray()) Fail(v, std::string("wants an array, not ") + JsonValue::KindName(v.kind));
    return v;
  }
  // The count is checked before the items convert, which lets callers index the result up to n - 1
  // without a test of their own.
  std::vector<float> Numbers(const JsonValue& v, std::size_t n) {
    if (!v.isArray() || v.items.size() != n) Fail(v, "wants an array of " + std::to_string(n) + " numbers");
    std::vector<float> out;
    for (auto& item : v.items) out.push_back(Float(item));
    return out;
  }
  Vector3 Vec3(const JsonValue& v) {
    auto a = Numbers(v, 3);
    return {a[0], a[1], a[2]};
  }
  SceneObject* Lookup(const JsonValue& at, std::string_view name) {
    SceneObject* o = lookup_(name);
    if (!o) Fail(at, "refers to a missing object '" + std::string(name) + "'");
    return o;
  }
  // A lone "@" has no name and is refused. A slash is refused so that a component reference put in
  // an object field gets a message of its own.
  SceneObject* ObjectRef(const JsonValue& v) {
    if (v.isNull()) return nullptr;
    if (!v.isString() || v.string.size() < 2 || v.string[0] != '@') Fail(v, "wants a reference \"@Object\" or null");
    if (v.string.find('/') != std::string::npos) Fail(v, "wants an object reference \"@Object\", not a component");
    return Lookup(v, std::string_view(v.string).substr(1));
  }
  // Two separate checks follow the lookup: the object must have a component of the written type,
  // and the slot must accept that component.
  Component* ComponentRef(const JsonValue& v, const ComponentSlot& slot) {
    if (v.isNull()) return nullptr;
    std::string want = "wants a reference \"@Object/" + std::string(slot.expectedType) + "\" or null";
    if (!v.isString() || v.string.size() < 2 || v.string[0] != '@') Fail(v, want);
    std::string_view text = std::string_view(v.string).substr(1);
    // The last slash separates the type, so "@Hall/Door/UiText" means the object "Hall/Door" and
    // its UiText.
    auto slash = text.rfind('/');
    if (slash == std::string_view::npos) Fail(v, want);
    SceneObject* o = Lookup(v, text.substr(0, slash));
    std::string_view type = text.substr(slash + 1);
    Component* c = o->GetComponentByType(type);
    if (!c) Fail(v, "refers to '" + std::string(text) + "', but that object has no " + std::string(type));
    if (!slot.accepts(c)) Fail(v, "wants a " + std::string(slot.expectedType) + ", not a " + std::string(type));
    return c;
  }
  // Splits at the last slash and last dot. In "Lamp/Switch.Toggle" the slash is at 4 and the dot
  // at 11, giving object "Lamp", type "Switch" and operation "Toggle". Unlike references, the text
  // has no leading @, and null is refused.
  BoundOperation Operation(const JsonValue& v) {
    const char* want = "wants operations written \"Object/Component.Operation\"";
    if (!v.isString()) Fail(v, want);
    std::string_view text = v.string;
    auto slash = text.rfind('/');
    auto dot = text.rfind('.');
    // Each part must be non-empty and the dot must come after the slash: "/A.B", "Lamp/.B",
    // "Lamp/A." and "Room.2/Lamp" are all refused.
    if (slash == std::string_view::npos || dot == std::string_view::npos || dot < slash || slash == 0 ||
        dot == slash + 1 || dot + 1 == text.size())
      Fail(v, want);
    SceneObject* o = Lookup(v, text.substr(0, slash));
    std::string_view type = text.substr(slash + 1, dot - slash - 1);
    std::string_view op = text.substr(dot + 1);
    Component* c = o->GetComponentByType(type);
    if (!c) Fail(v, "binds '" + std::string(text) + "', but that object has no " + std::string(type));
    if (!HasOperation(*c, op))
      Fail(v, "binds '" + std::string(text) + "', but " + std::string(type) + " has no operation " + std::string(op));
    return BoundOperation{Ref<Component>(c), std::string(op), std::string(text)};
  }

  Component& component_;
  const std::string& name_;
  JsonPos keyPos_;
  const JsonValue& v_;
  const ObjectLookup& lookup_;
  const std::string& file_;
  bool matched_ = false;
};

// ---- reading -------------------------------------------------------------------

nlohmann::json ObjectRefJson(SceneObject* o) { return o ? nlohmann::json("@" + o->name()) : nlohmann::json(nullptr); }
nlohmann::json ComponentRefJson(Component* c) {
  return c ? nlohmann::json("@" + c->object().name() + "/" + std::string(c->typeName())) : nlohmann::json(nullptr);
}
nlohmann::json Vec3Json(Vector3 v) { return nlohmann::json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }

// Runs in one of two modes: by default it captures the field called `wanted` in `value`; with
// `all` set it ignores that name and gathers whatever is described into `everything`.
class FieldReader : public FieldBinder {
 public:
  explicit FieldReader(std::string_view wanted) : wanted_(wanted) {}
  bool all = false;
  std::optional<nlohmann::json> value;
  nlohmann::json everything = nlohmann::json::object();

  void Field(std::string_view n, int& f) override { Put(n, f); }
  void Field(std::string_view n, float& f) override { Put(n, FloatJson(f)); }
  void Field(std::string_view n, bool& f) override { Put(n, f); }
  void Field(std::string_view n, std::string& f) override { Put(n, f); }
  void Field(std::string_view n, Vector2& f) override {
    Put(n, nlohmann::json::array({FloatJson(f.x), FloatJson(f.y)}));
  }
  void Field(std::string_view n, Vector3& f) override { Put(n, Vec3Json(f)); }
  // Rotations are written as three Euler angles even if they were set from four numbers;
  // FieldSetter takes that shape back through Quaternion::Euler.
  void Field(std::string_view n, Quaternion& f) override { Put(n, Vec3Json(f.eulerAngles())); }
  void Field(std::string_view n, std::vector<int>& f) override { Put(n, f); }
  // Put tests the name too, but asking first avoids building an array that would be thrown away.
  void Field(std::string_view n, std::vector<float>& f) override {
    if (!Wants(n)) return;
    nlohmann::json a = nlohmann::json::array();
    for (float x : f) a.push_back(FloatJson(x));
    Put(n, a);
  }
  void Field(std::string_view n, std::vector<Vector3>& f) override {
    if (!Wants(n)) return;
    nlohmann::json a = nlohmann::json::array();
    for (Vector3 x : f) a.push_back(Vec3Json(x));
    Put(n, a);
  }
  void Field(std::string_view n, std::vector<std::string>& f) override { Put(n, f); }
  void Field(std::string_view n, Ref<SceneObject>& f) override { Put(n, ObjectRefJson(f.get())); }
  void Field(std::string_view n, RefList<SceneObject>& f) override {
    if (!Wants(n)) return;
    nlohmann::json a = nlohmann::json::array();
    for (auto& r : f) a.push_back(ObjectRefJson(r.get()));
    Put(n, a);
  }
  void Field(std::string_view n, ClipRef& f) override {
    Put(n, f.name.empty() ? nlohmann::json(nullptr) : nlohmann::json(f.name));
  }
  void Field(std::string_view n, std::vector<ClipRef>& f) override {
    if (!Wants(n)) return;
    nlohmann::json a = nlohmann::json::array();
    for (auto& c : f) a.push_back(c.name.empty() ? nlohmann::json(nullptr) : nlohmann::json(c.name));
    Put(n, a);
  }
  void Field(std::string_view n, PictureRef& f) override {
    Put(n, f.name.empty() ? nlohmann::json(nullptr) : nlohmann::json(f.name));
  }
  void Field(std::string_view n, std::vector<BoundOperation>& f) override {
    if (!Wants(n)) return;
    nlohmann::json a = nlohmann::json::array();
    for (auto& op : f) a.push_back(op.text);
    Put(n, a);
  }
  void ComponentField(std::string_view n, ComponentSlot slot) override {
    if (!Wants(n)) return;
    auto items = slot.read();
    if (!slot.isList) return Put(n, ComponentRefJson(items.empty() ? nullptr : items[0]));
    nlohmann::json a = nlohmann::json::array();
    for (Component* c : items) a.push_back(ComponentRefJson(c));
    Put(n, a);
  }
  void EnumField(std::string_view n, EnumSlot slot) override {
    if (!Wants(n)) return;
    int v = slot.read();
    for (auto& [name, value] : slot.names) {
      if (value == v) return Put(n, name);
    }
    Put(n, v);
  }
  // `read` runs only for a wanted property, since it may compute its value or throw. Exceptions
  // other than MissingReference pass to the caller.
  void Property(std::string_view n, std::function<nlohmann::json()> read) override {
    if (!Wants(n)) return;
    try {
      Put(n, read());
    } catch (const MissingReference&) {
      Put(n, nullptr);  // a property that needs a missing reference has no value
    }
  }
  void Operation(std::string_view, std::function<void()>) override {}

 private:
  // The first description of a name wins in both modes: later ones find the key already in
  // `everything`, or `value` already filled. A stored JSON null counts as filled.
  bool Wants(std::string_view n) const { return all ? !everything.contains(std::string(n)) : (!value && n == wanted_); }
  void Put(std::string_view n, nlohmann::json v) {
    if (!Wants(n)) return;
    if (all)
      everything[std::string(n)] = std::move(v);
    else
      value = std::move(v);
  }
  std::string_view wanted_;
};

}  // namespace

void SetField(Component& component, const std::string& fieldName, JsonPos keyPos, const JsonValue& value,
              const ObjectLookup& lookup, const std::string& file) {
  FieldSetter setter(component, fieldName, keyPos, value, lookup, file);
  component.Describe(setter);
  if (!setter.matched())
    throw SceneError(
        PositionedMessage(file, keyPos, "unknown field '" + fieldName + "' of " + std::string(component.typeName())));
}

// Applies members in file order and does not undo: when one throws, those before it stay set. Each
// member runs Describe afresh.
void SetFields(Component& component, const JsonValue& fields, const ObjectLookup& lookup, const std::string& file) {
  if (!fields.isObject()) throw SceneError(PositionedMessage(file, fields.pos, "\"fields\" must be an object"));
  for (const auto& m : fields.members) SetField(component, m.key, m.keyPos, m.value, lookup, file);
}

// An empty optional means the name was not described, while a JSON null is a real answer, such as
// an unset reference or a non-finite float.
std::optional<nlohmann::json> ReadField(Component& component, std::string_view fieldName) {
  FieldReader reader(fieldName);
  component.Describe(reader);
  return reader.value;
}

nlohmann::json ReadAllFields(Component& component) {
  FieldReader reader("");
  reader.all = true;
  component.Describe(reader);
  return reader.everything;
}

}  // namespace tr
