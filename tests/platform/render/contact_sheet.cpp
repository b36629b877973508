/*
 * Shrinks pictures into the cells of one sheet, and reduces bands of rows to mean colours that can
 * be compared by number. The sheet is filled with grey first and the cells are written over it, so
 * the gaps are simply what is left untouched. The colour functions work on the decoded pictures
 * directly and need no sheet.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <cmath>

namespace tr::test {

RgbImage ContactSheet(const std::vector<DecodedPng>& pictures, int columns, int shrink, int gap) {
  RgbImage sheet;
  // Returning an empty sheet here protects the access to the first picture and the divisions by
  // shrink and columns below.
  if (pictures.empty() || columns <= 0 || shrink <= 0) return sheet;
  // The first picture sets the cell size for the whole sheet. Division drops a remainder: a width
  // of 1283 shrunk by 4 gives 320, and the last 3 columns are not shown.
  const int w = pictures[0].width / shrink, h = pictures[0].height / shrink;
  // Rounds up so that a part-filled row gets its space: 7 pictures in 3 columns give (7 + 2) / 3 =
  // 3 rows.
  const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
  sheet.width = columns * w + (columns + 1) * gap;
  sheet.height = rows * h + (rows + 1) * gap;
  sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height) * 3, 40);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const DecodedPng& p = pictures[i];
    const int x0 = gap + static_cast<int>(i % static_cast<std::size_t>(columns)) * (w + gap);
    const int y0 = gap + static_cast<int>(i / static_cast<std::size_t>(columns)) * (h + gap);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) {
          int sum = 0, n = 0;
          for (int dy = 0; dy < shrink; ++dy)
            for (int dx = 0; dx < shrink; ++dx) {
              const int sx = x * shrink + dx, sy = y * shrink + dy;
              // A picture smaller than the first is averaged over the pixels it has; a block
              // wholly outside it becomes black.
              if (sx >= p.width || sy >= p.height) continue;
              sum += p.at(sx, sy, c);
              ++n;
            }
          sheet.pixels[(static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(sheet.width) +
                        static_cast<std::size_t>(x0 + x)) *
                           3 +
                       static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(n > 0 ? sum / n : 0);
        }
  }
  return sheet;
}

MeanColor MeanOf(const DecodedPng& png, int y0, int y1) {
  MeanColor m;
  double n = 0;
  // The band is clamped to the picture. If no row is left, the sums stay zero and the division is
  // skipped, so the result is black.
  for (int y = std::max(0, y0); y < std::min(y1, png.height); ++y)
    for (int x = 0; x < png.width; ++x) {
      m.r += png.at(x, y, 0);
      m.g += png.at(x, y, 1);
      m.b += png.at(x, y, 2);
      ++n;
    }
  if (n > 0) {
    m.r /= n;
    m.g /= n;
    m.b /= n;
  }
  return m;
}

double MeanColor::DistanceTo(const MeanColor& o) const {
  return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b));
}

}  // namespace tr::test
