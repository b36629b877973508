#pragma once
// Named assets that scene files refer to: sound clips and pictures. The game makes its
// sounds and pictures itself at load time; a scene names them.

#include <string>

namespace tr {

struct ClipRef {
  std::string name;  // empty: no clip
  explicit operator bool() const { return !name.empty(); }
  friend bool operator==(const ClipRef&, const ClipRef&) = default;
};

struct PictureRef {
  std::string name;  // empty: no picture
  explicit operator bool() const { return !name.empty(); }
  friend bool operator==(const PictureRef&, const PictureRef&) = default;
};

}  // namespace tr
