#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tr {

enum class StoredType { Int, Float };

// One key's value: the field named by `type` holds it, the other is 0.
struct StoredValue {
  StoredType type = StoredType::Int;
  int intValue = 0;
  float floatValue = 0.0f;

  static StoredValue OfInt(int value) { return {StoredType::Int, value, 0.0f}; }
  static StoredValue OfFloat(float value) { return {StoredType::Float, 0, value}; }

  // Floats compare by bits, so -0.0 differs from 0.0 and a NaN equals itself.
  bool SameAs(const StoredValue& other) const {
    if (type != other.type) {
      return false;
    }
    return type == StoredType::Int
               ? intValue == other.intValue
               : std::bit_cast<std::uint32_t>(floatValue) == std::bit_cast<std::uint32_t>(other.floatValue);
  }
};

// Transparent hashing lets a std::string_view key look up the map without building a std::string.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using StoredValues = std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>>;

}  // namespace tr
