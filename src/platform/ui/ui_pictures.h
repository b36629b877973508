#pragma once
// The interface's pictures, drawn by our own code from a name.
//
// Icons ("coin", "can", "arrow", "arrow-left", "ring", "clock", "flag", "speed",
// "pause", "play", "reset", "buggy" (also "bike"), "lock", "trophy", "star", "music",
// "gear", "podium", "tilt"), the cabinet's instruction drawings ("handlebar", "brake",
// "pedals", "button", "stopwatch"), and animated films of the five courses with the
// game's two vehicles ("film-meadow", "film-valley", "film-mountain", "film-village",
// "film-city") that play on their own clock: made of the course's own pictures where a
// shelf has them (see photo_shelf.h), of shapes otherwise. Icons keep their square
// shape inside any box; films fill it. An unknown name draws a framed placeholder.

#include <functional>
#include <string_view>

#include <imgui.h>

#include "platform/ui/color.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/photo_shelf.h"

namespace tr {

// Where the picture's unit square (u to the right, v downwards, both 0..1) lands on the
// screen: origin + u * across + v * down. Rotated pictures just have turned axes.
struct PictureFrame {
  ImVec2 origin{0, 0};
  ImVec2 across{1, 0};
  ImVec2 down{0, 1};

  ImVec2 At(float u, float v) const {
    return {origin.x + across.x * u + down.x * v, origin.y + across.y * u + down.y * v};
  }
  // Screen pixels per picture unit (along u).
  float scale() const;
  // The frame of an upright box.
  static PictureFrame Of(const GuiRect& r) { return {{r.x, r.y}, {r.width, 0}, {0, r.height}}; }
};

// True for the pictures that keep their square shape (icons), false for films.
bool PictureKeepsSquare(std::string_view name);
// Draws film `name` from the course pictures `photos` has, and says so; false, drawing
// nothing, when it is not a course's film or its pictures are not there. A picture or two a
// frame: cheaper drawn straight into the interface than through a picture of its own.
bool DrawPhotoFilm(ImDrawList& list, std::string_view name, const PictureFrame& frame, Color tint, double seconds,
                   PhotoShelf* photos);
// The largest centred square inside `r`, for an icon.
GuiRect SquareIn(const GuiRect& r);

// Draws the picture `name` into `frame`, tinted, `fill` of it shown (the ring fills
// round from the top, clockwise), animated at `seconds`. A picture with a moving part (a
// hand, a needle, the ring's share) calls `beforeMoving`, when given, between the parts
// that look the same from frame to frame and the ones that move, so that the interface
// can keep the first with its still layer.
void DrawNamedPicture(ImDrawList& list, std::string_view name, const PictureFrame& frame, Color tint, float fill,
                      double seconds, PhotoShelf* photos = nullptr, const std::function<void()>& beforeMoving = {});

}  // namespace tr
