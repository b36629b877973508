#pragma once
// A colour of the on-screen interface: red, green, blue and opacity, each 0..1.

namespace tr {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  static constexpr Color White() { return {}; }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace tr
