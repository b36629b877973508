#pragma once
// Field binding: every field of a component's data model is reachable by its name.
//
// A component lists its fields, properties and bound operations once, in Describe():
//
//   void Describe(FieldBinder& b) override {
//     b.Field("m_Topspeed", m_Topspeed);
//     b.Field("kaaamera", kaaamera);             // Ref<SceneObject>
//     b.Field("PredkoscText", PredkoscText);     // Ref<UiText>
//     b.Enum("m_SpeedType", m_SpeedType, {{"MPH", SpeedType::MPH}, {"KPH", SpeedType::KPH}});
//     b.Property("CurrentSpeed", [this] { return CurrentSpeed(); });
//     b.Operation("Gaz", [this] { Gaz(); });
//   }
//
// The scene loader walks that list to set fields, the scenario runner to read them, and
// UI buttons to find their operations.

#include <concepts>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/math.h"
#include "platform/core/missing_reference.h"
#include "platform/core/resources.h"

namespace tr {

class Component;
class SceneObject;

// A type-erased slot for a Ref<T> or RefList<T> of some component type T.
struct ComponentSlot {
  std::string_view expectedType;                        // the component class wanted, for messages
  std::function<bool(Component*)> accepts;              // true if the component is a T
  std::function<void(std::vector<Component*>)> assign;  // one item for a single ref
  std::function<std::vector<Component*>()> read;
  bool isList = false;
};

struct EnumSlot {
  std::vector<std::pair<std::string, int>> names;
  std::function<void(int)> assign;
  std::function<int()> read;
};

// A button's bound operation, as written in a scene file: "Object/Component.Operation".
struct BoundOperation {
  Ref<Component> target;
  std::string operation;
  std::string text;  // as written, for dumps and messages
};

class FieldBinder {
 public:
  virtual ~FieldBinder() = default;

  virtual void Field(std::string_view name, int& v) = 0;
  virtual void Field(std::string_view name, float& v) = 0;
  virtual void Field(std::string_view name, bool& v) = 0;
  virtual void Field(std::string_view name, std::string& v) = 0;
  virtual void Field(std::string_view name, Vector2& v) = 0;
  virtual void Field(std::string_view name, Vector3& v) = 0;
  virtual void Field(std::string_view name, Quaternion& v) = 0;
  virtual void Field(std::string_view name, std::vector<int>& v) = 0;
  virtual void Field(std::string_view name, std::vector<float>& v) = 0;
  virtual void Field(std::string_view name, std::vector<Vector3>& v) = 0;
  virtual void Field(std::string_view name, std::vector<std::string>& v) = 0;
  virtual void Field(std::string_view name, Ref<SceneObject>& v) = 0;
  virtual void Field(std::string_view name, RefList<SceneObject>& v) = 0;
  virtual void Field(std::string_view name, ClipRef& v) = 0;
  virtual void Field(std::string_view name, std::vector<ClipRef>& v) = 0;
  virtual void Field(std::string_view name, PictureRef& v) = 0;
  virtual void Field(std::string_view name, std::vector<BoundOperation>& v) = 0;
  virtual void ComponentField(std::string_view name, ComponentSlot slot) = 0;
  virtual void EnumField(std::string_view name, EnumSlot slot) = 0;
  // Read-only values computed on demand (properties, private state worth dumping).
  virtual void Property(std::string_view name, std::function<nlohmann::json()> read) = 0;
  // An operation a button can be bound to: no arguments, no result.
  virtual void Operation(std::string_view name, std::function<void()> run) = 0;

  template <class T>
  requires std::derived_from<T, Component>
  void Field(std::string_view name, Ref<T>& ref) {
    ComponentField(name, ComponentSlot{T::kTypeName, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; },
                                       [&ref](std::vector<Component*> items) {
                                         ref = items.empty() ? Ref<T>() : Ref<T>(dynamic_cast<T*>(items[0]));
                                       },
                                       [&ref]() { return std::vector<Component*>{ref.get()}; }, false});
  }

  template <class T>
  requires std::derived_from<T, Component>
  void Field(std::string_view name, RefList<T>& list) {
    ComponentField(name, ComponentSlot{T::kTypeName, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; },
                                       [&list](std::vector<Component*> items) {
                                         std::vector<Ref<T>> refs;
                                         for (Component* c : items)
                                           refs.emplace_back(c ? dynamic_cast<T*>(c) : nullptr);
                                         list = RefList<T>(std::move(refs));
                                       },
                                       [&list]() {
                                         std::vector<Component*> out;
                                         for (auto& r : list) out.push_back(r.get());
                                         return out;
                                       },
                                       true});
  }

  template <class E>
  requires std::is_enum_v<E>
  void Enum(std::string_view name, E& value, std::initializer_list<std::pair<const char*, E>> names) {
    EnumSlot slot;
    for (auto& [n, v] : names) slot.names.emplace_back(n, static_cast<int>(v));
    slot.assign = [&value](int v) { value = static_cast<E>(v); };
    slot.read = [&value]() { return static_cast<int>(value); };
    EnumField(name, std::move(slot));
  }
};

}  // namespace tr
