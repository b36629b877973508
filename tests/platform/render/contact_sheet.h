#pragma once
// Pictures of the courses laid out on one sheet: each picture shrunk by a whole factor
// (the mean of each block of pixels) and placed in a grid, row by row.

#include <vector>

#include "platform/render/png_writer.h"
#include "png_reader.h"

namespace tr::test {

// `pictures` row-major, `columns` a row; all of one size. Gaps of `gap` pixels, dark grey.
RgbImage ContactSheet(const std::vector<DecodedPng>& pictures, int columns, int shrink, int gap = 6);

// Mean colour (0..255) of the rows [y0, y1) of a picture.
struct MeanColor {
  double r = 0, g = 0, b = 0;
  double DistanceTo(const MeanColor& o) const;
};
MeanColor MeanOf(const DecodedPng& png, int y0, int y1);

}  // namespace tr::test
