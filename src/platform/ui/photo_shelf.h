#pragma once
// Pictures of the real courses, taken by the game itself and kept with its content, that
// the courses' films are made of (see ui_pictures.h). A window shelves them as textures;
// without a shelf (headless, tests) the films are drawn from shapes alone.

#include <optional>
#include <string_view>

#include <imgui.h>

namespace tr {

struct Photo {
  ImTextureID texture{};
  int width = 0, height = 0;
};

class PhotoShelf {
 public:
  virtual ~PhotoShelf() = default;
  // The picture called `name`, or nothing when there is none to show.
  virtual std::optional<Photo> Find(std::string_view name) = 0;
};

}  // namespace tr
