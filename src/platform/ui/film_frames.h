#pragma once
// The films of the interface drawn into pictures of their own (see FilmSource), each
// drawn again when a film frame is due, kFramesPerSecond times a second of its clock, or
// when its box or its film changes. A film not asked for in a frame gives its picture
// back at the end of that frame.

#include <map>
#include <string>

#include <imgui.h>

#include "platform/ui/film_source.h"
#include "platform/ui/photo_shelf.h"

namespace tr {

class FilmFrames final : public FilmSource {
 public:
  // The films play as films do: their scenery rolls slowly, and a picture drawn for the
  // frame and copied costs a fraction of the shapes it stands for.
  static constexpr double kFramesPerSecond = 24.0;

  FilmFrames() = default;
  FilmFrames(const FilmFrames&) = delete;
  FilmFrames& operator=(const FilmFrames&) = delete;
  ~FilmFrames() { Release(); }
  // Gives the pictures back; while the window's drawing context is still there.
  void Release();

  // The course pictures the films are made of; none (the default) draws them from shapes.
  void UsePhotos(PhotoShelf* photos) { photos_ = photos; }
  PhotoShelf* photos() const override { return photos_; }

  FilmPicture Frame(const void* key, std::string_view name, const GuiRect& box, double seconds) override;
  // Before the frame's interface is drawn: draws the films whose frame is due into their
  // pictures, and gives back those not shown this frame.
  void Refresh(const ImDrawData& frame);

 private:
  struct Film {
    explicit Film(ImDrawListSharedData* shared) : shapes(shared) {}
    ImDrawList shapes;
    std::string name;
    ImVec2 min, max;  // window pixels
    double drawnAt = 0;
    unsigned texture = 0, framebuffer = 0;
    bool due = true, shown = false;
  };
  static void Free(Film& film);
  static void Make(Film& film);
  void Draw(Film& film, const ImDrawData& frame);

  std::map<const void*, Film> films_;
  PhotoShelf* photos_ = nullptr;
};

}  // namespace tr
