#pragma once
// Setting and reading component fields by name, from scene files and scenario scripts.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "scenes/json_reader.h"

namespace tr {

class SceneObject;

// Finds the objects that "@Name" references mean.
using ObjectLookup = std::function<SceneObject*(std::string_view name)>;

// Sets one field from a JSON value. Throws SceneError positioned at `value` (or at
// `keyPos` for an unknown field) naming what is wrong.
void SetField(Component& component, const std::string& fieldName, JsonPos keyPos, const JsonValue& value,
              const ObjectLookup& lookup, const std::string& file);

// Sets every member of a "fields" object; the first bad field throws.
void SetFields(Component& component, const JsonValue& fields, const ObjectLookup& lookup, const std::string& file);

// The field's (or property's) current value as JSON, or nothing if there is no such name.
std::optional<nlohmann::json> ReadField(Component& component, std::string_view fieldName);

// Every field and property of the component, by name.
nlohmann::json ReadAllFields(Component& component);

// Float values as the game shows them: the shortest text that reads back as the float.
nlohmann::json FloatJson(float v);

}  // namespace tr
