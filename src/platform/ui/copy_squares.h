#pragma once
// How the still layer's picture goes over the scene, worked out from its pixels: the
// squares where it shows one colour throughout are filled with that colour, the rest
// copied pixel for pixel, and the squares where it shows nothing left out. A software
// renderer fills a colour at under half the cost of copying a picture, and most of a
// panel is one colour. Neighbouring squares go as one rectangle where they can: every
// rectangle drawn costs about as much as a few hundred pixels, and its edges cost more
// than its inside, so neighbouring rectangles are copied as the box around them where
// that costs less (measured on llvmpipe: the copy of a course's heads-up display takes
// a sixth less time, the main menu's a seventh).

#include <cstdint>
#include <span>
#include <vector>

namespace tr {

// Pixels of the window, from its top left corner; `x1` and `y1` are past the end.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool operator==(const PixelRect&) const = default;
};

struct CopySquares {
  struct Fill {
    PixelRect rect;
    std::uint32_t pixel = 0;  // as the picture holds it: colours weighed by their cover
    bool operator==(const Fill&) const = default;
  };
  std::vector<Fill> fills;
  std::vector<PixelRect> copies;
  // Copies where every pixel is opaque: they need nothing of the scene under them.
  std::vector<PixelRect> opaqueCopies;
};

// About what drawing one more rectangle costs, in pixels. A rectangle of one colour, or of
// opaque pixels, smaller than this goes with the copies around it: drawing it apart would
// cost more than filling it, or copying it without reading the scene, saves. Neighbours
// are gathered into one box when the box is smaller than they are apart, counting this
// for each.
inline constexpr int kFewestFilledPixels = 512;

// `picture` holds `width` by `height` pixels in rows from the bottom, as a drawing context
// reads them back: the bytes red, green, blue and alpha (so alpha is the top byte of each). `squares` flags the squares to put over the scene, in
// rows of `across` from the top; square (x, y) covers the pixels from columnEdges[x] to
// columnEdges[x + 1] and rowEdges[y] to rowEdges[y + 1] (from the top, clipped to the
// picture), so there are across + 1 column edges and one more row edge than rows.
// With `gather`, neighbours go as one copy where that costs less, taking in squares not
// flagged only where the picture shows nothing (a copy leaves the scene as it is there).
CopySquares PlanCopySquares(std::span<const std::uint32_t> picture, int width, int height,
                            const std::vector<bool>& squares, int across, std::span<const int> columnEdges,
                            std::span<const int> rowEdges, int fewestFilledPixels = kFewestFilledPixels,
                            bool gather = true);

}  // namespace tr
