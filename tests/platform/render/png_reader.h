#pragma once
// Reads back the PNG files the game writes: 8-bit RGB with stored deflate blocks only.
// Checks every chunk CRC and the zlib Adler-32 with its own arithmetic, so a writer
// fault cannot hide behind a shared helper.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tr::test {

struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // top row first
  std::uint8_t at(int x, int y, int channel) const {
    return rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3 +
               static_cast<std::size_t>(channel)];
  }
};

// The image, or the reason it is not a valid PNG of that kind.
std::variant<DecodedPng, std::string> DecodeStoredPng(const std::string& bytes);

}  // namespace tr::test
