#include "platform/ui/copy_squares.h"

#include <algorithm>
#include <cstddef>

namespace tr {

namespace {

enum class Kind : unsigned char { None, Fill, OpaqueCopy, Copy };

struct Square {
  Kind kind = Kind::None;
  std::uint32_t pixel = 0;  // of a Fill
};

// Squares from column x0 to x1 and row y0 to y1 (past the end).
struct Block {
  int x0, x1, y0, y1;
  std::uint32_t pixel;
};

// The squares of `kind` as rectangles: runs along each row (of one colour, for fills), and
// a run over the same columns as one that ended in the row above makes that one taller.
std::vector<Block> BlocksOf(const std::vector<Square>& grid, int across, int down, Kind kind) {
  std::vector<Block> done, open, next;
  for (int y = 0; y < down; ++y) {
    next.clear();
    const Square* row = grid.data() + static_cast<std::ptrdiff_t>(y) * across;
    for (int x = 0; x < across;) {
      if (row[x].kind != kind) {
        ++x;
        continue;
      }
      const std::uint32_t pixel = row[x].pixel;
      int end = x + 1;
      while (end < across && row[end].kind == kind && row[end].pixel == pixel) ++end;
      const auto above = std::find_if(open.begin(), open.end(),
                                      [&](const Block& b) { return b.x0 == x && b.x1 == end && b.pixel == pixel; });
      if (above != open.end()) {
        next.push_back({x, end, above->y0, y + 1, pixel});
        open.erase(above);
      } else {
        next.push_back({x, end, y, y + 1, pixel});
      }
      x = end;
    }
    done.insert(done.end(), open.begin(), open.end());
    std::swap(open, next);
  }
  done.insert(done.end(), open.begin(), open.end());
  return done;
}

}  // namespace

CopySquares PlanCopySquares(std::span<const std::uint32_t> picture, int width, int height,
                            const std::vector<bool>& squares, int across, std::span<const int> columnEdges,
                            std::span<const int> rowEdges, int fewestFilledPixels) {
  CopySquares plan;
  if (across <= 0 || width <= 0 || height <= 0) return plan;
  const int down = static_cast<int>(squares.size()) / across;
  if (columnEdges.size() < static_cast<std::size_t>(across) + 1 || rowEdges.size() < static_cast<std::size_t>(down) + 1 ||
      picture.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return plan;
  const auto column = [&](int x) { return std::clamp(columnEdges[static_cast<std::size_t>(x)], 0, width); };
  const auto row = [&](int y) { return std::clamp(rowEdges[static_cast<std::size_t>(y)], 0, height); };

  std::vector<Square> grid(squares.size());
  for (int ty = 0; ty < down; ++ty) {
    for (int tx = 0; tx < across; ++tx) {
      const std::size_t at = static_cast<std::size_t>(ty) * static_cast<std::size_t>(across) + static_cast<std::size_t>(tx);
      const int x0 = column(tx), x1 = column(tx + 1), y0 = row(ty), y1 = row(ty + 1);
      if (!squares[at] || x0 >= x1 || y0 >= y1) continue;
      const std::uint32_t first = picture[static_cast<std::size_t>(height - 1 - y0) * width + x0];
      bool same = true, opaque = true;
      for (int y = y0; y < y1 && (same || opaque); ++y) {
        const std::uint32_t* line = picture.data() + static_cast<std::size_t>(height - 1 - y) * width;
        for (int x = x0; x < x1; ++x) {
          same = same && line[x] == first;
          opaque = opaque && line[x] >> 24 == 0xff;
        }
      }
      // Nothing at all: copied, it would leave the scene as it is.
      if (same && first == 0) continue;
      grid[at] = same ? Square{Kind::Fill, first} : Square{opaque ? Kind::OpaqueCopy : Kind::Copy, 0};
    }
  }

  const auto rect = [&](const Block& b) { return PixelRect{column(b.x0), row(b.y0), column(b.x1), row(b.y1)}; };
  const auto large = [&](const PixelRect& r) { return (r.x1 - r.x0) * (r.y1 - r.y0) >= fewestFilledPixels; };
  const auto copyInstead = [&](const Block& b, Kind kind) {
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x)
        grid[static_cast<std::size_t>(y) * static_cast<std::size_t>(across) + static_cast<std::size_t>(x)] = {kind, 0};
  };
  for (const Block& b : BlocksOf(grid, across, down, Kind::Fill)) {
    if (large(rect(b)))
      plan.fills.push_back({rect(b), b.pixel});
    else
      copyInstead(b, b.pixel >> 24 == 0xff ? Kind::OpaqueCopy : Kind::Copy);
  }
  for (const Block& b : BlocksOf(grid, across, down, Kind::OpaqueCopy)) {
    if (large(rect(b)))
      plan.opaqueCopies.push_back(rect(b));
    else
      copyInstead(b, Kind::Copy);
  }
  for (const Block& b : BlocksOf(grid, across, down, Kind::Copy)) plan.copies.push_back(rect(b));
  return plan;
}

}  // namespace tr
