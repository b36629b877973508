#pragma once
// Where the interface gets its films' pictures from when a window draws them (see
// FilmFrames): a film is drawn into a picture of its own a few times a second and shown
// as that picture in between, instead of drawing its hundreds of shapes every frame.

#include <string_view>

#include <imgui.h>

#include "platform/ui/immediate_gui.h"
#include "platform/ui/photo_shelf.h"

namespace tr {

struct FilmPicture {
  ImTextureID texture{};
  ImVec2 min, max;           // where the picture goes, window points
  ImVec2 uvMin, uvMax;       // its corners in the texture
};

class FilmSource {
 public:
  virtual ~FilmSource() = default;
  // The picture of film `name` in `box` (window points) at `seconds` of its clock, known
  // by `key` from frame to frame.
  virtual FilmPicture Frame(const void* key, std::string_view name, const GuiRect& box, double seconds) = 0;
  // The course pictures the films are made of, if any (see DrawPhotoFilm).
  virtual PhotoShelf* photos() const { return nullptr; }
};

}  // namespace tr
