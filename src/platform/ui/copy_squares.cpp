#include "platform/ui/copy_squares.h"

#include <algorithm>
#include <cstddef>
#include <functional>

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

// A planned rectangle in squares, with what it is drawn as.
struct Piece {
  Block block;
  Kind kind;
  int area;  // pixels
};

// What a piece costs to draw, in copied pixels: filling a pixel with one colour costs
// about two fifths of copying one (measured on llvmpipe with large rectangles).
long Cost(const Piece& p, int rectanglePixels) {
  return rectanglePixels + (p.kind == Kind::Fill ? p.area * 2L / 5 : p.area);
}

bool Overlap(const Block& a, const Block& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }
// Apart by no more than one square, or touching.
bool Near(const Block& a, const Block& b) { return a.x0 <= b.x1 + 1 && b.x0 <= a.x1 + 1 && a.y0 <= b.y1 + 1 && b.y0 <= a.y1 + 1; }
Block Union(const Block& a, const Block& b) {
  return {std::min(a.x0, b.x0), std::max(a.x1, b.x1), std::min(a.y0, b.y0), std::max(a.y1, b.y1), 0};
}

// Neighbouring pieces become one copy of the box around them wherever that costs less: a
// software renderer spends far more on a rectangle's edges than on its inside, so a
// panel's thin rims, corners and insides cost more apart than copied as one. A box never
// takes in a square whose picture shows something and is not to be put on screen, and
// takes in whole every piece it touches, so no pixel is drawn twice.
void GatherNeighbours(std::vector<Piece>& pieces, const std::function<bool(const Block&)>& mayCover,
                      const std::function<int(const Block&)>& area, int rectanglePixels) {
  std::vector<std::size_t> members;
  for (bool any = true; any;) {
    any = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      for (std::size_t j = i + 1; j < pieces.size(); ++j) {
        if (!Near(pieces[i].block, pieces[j].block)) continue;
        Block box = Union(pieces[i].block, pieces[j].block);
        if (!mayCover(box)) continue;  // nor may any box that holds it
        members = {i, j};
        for (bool grew = true; grew;) {
          grew = false;
          for (std::size_t k = 0; k < pieces.size(); ++k) {
            if (!Overlap(box, pieces[k].block) || std::find(members.begin(), members.end(), k) != members.end()) continue;
            members.push_back(k);
            box = Union(box, pieces[k].block);
            grew = true;
          }
        }
        long apart = 0;
        for (std::size_t k : members) apart += Cost(pieces[k], rectanglePixels);
        const Piece gathered{box, Kind::Copy, area(box)};
        if (Cost(gathered, rectanglePixels) >= apart || !mayCover(box)) continue;
        std::sort(members.begin(), members.end());
        for (auto k = members.rbegin(); k != members.rend(); ++k) pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(*k));
        i = members.front();
        pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(i), gathered);
        any = true;
        j = i;  // the box grew: try the rest against it again
      }
    }
  }
}

}  // namespace

CopySquares PlanCopySquares(std::span<const std::uint32_t> picture, int width, int height,
                            const std::vector<bool>& squares, int across, std::span<const int> columnEdges,
                            std::span<const int> rowEdges, int fewestFilledPixels, bool gather) {
  CopySquares plan;
  if (across <= 0 || width <= 0 || height <= 0) return plan;
  const int down = static_cast<int>(squares.size()) / across;
  if (columnEdges.size() < static_cast<std::size_t>(across) + 1 || rowEdges.size() < static_cast<std::size_t>(down) + 1 ||
      picture.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return plan;
  const auto column = [&](int x) { return std::clamp(columnEdges[static_cast<std::size_t>(x)], 0, width); };
  const auto row = [&](int y) { return std::clamp(rowEdges[static_cast<std::size_t>(y)], 0, height); };
  // Square (x, y)'s place in the flags and the grid.
  const auto index = [&](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(across) + static_cast<std::size_t>(x); };

  std::vector<Square> grid(squares.size());
  for (int ty = 0; ty < down; ++ty) {
    for (int tx = 0; tx < across; ++tx) {
      const std::size_t at = index(tx, ty);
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
  const auto area = [&](const Block& b) {
    const PixelRect r = rect(b);
    return (r.x1 - r.x0) * (r.y1 - r.y0);
  };
  const auto large = [&](const Block& b) { return area(b) >= fewestFilledPixels; };
  const auto copyInstead = [&](const Block& b, Kind kind) {
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x)
        grid[index(x, y)] = {kind, 0};
  };
  std::vector<Piece> pieces;
  for (const Block& b : BlocksOf(grid, across, down, Kind::Fill)) {
    if (large(b))
      pieces.push_back({b, Kind::Fill, area(b)});
    else
      copyInstead(b, b.pixel >> 24 == 0xff ? Kind::OpaqueCopy : Kind::Copy);
  }
  for (const Block& b : BlocksOf(grid, across, down, Kind::OpaqueCopy)) {
    if (large(b))
      pieces.push_back({b, Kind::OpaqueCopy, area(b)});
    else
      copyInstead(b, Kind::Copy);
  }
  for (const Block& b : BlocksOf(grid, across, down, Kind::Copy)) pieces.push_back({b, Kind::Copy, area(b)});

  if (gather) {
    // A box may take in squares besides the planned ones only where the picture shows
    // nothing, which a copy leaves as the scene is. Squares left out are counted from the
    // top left, so a box holding none is known in four looks; the pixels of one are read
    // only when a box would take it in.
    std::vector<int> leftOut(static_cast<std::size_t>(across + 1) * static_cast<std::size_t>(down + 1), 0);
    const auto at = [&](int x, int y) -> int& {
      return leftOut[static_cast<std::size_t>(y) * static_cast<std::size_t>(across + 1) + static_cast<std::size_t>(x)];
    };
    for (int ty = 0; ty < down; ++ty)
      for (int tx = 0; tx < across; ++tx) at(tx + 1, ty + 1) = at(tx, ty + 1) + at(tx + 1, ty) - at(tx, ty) + (squares[index(tx, ty)] ? 0 : 1);
    const auto showsNothing = [&](int x0, int x1, int y0, int y1) {
      for (int y = y0; y < y1; ++y) {
        const std::uint32_t* line = picture.data() + static_cast<std::size_t>(height - 1 - y) * width;
        if (std::any_of(line + x0, line + x1, [](std::uint32_t p) { return p != 0; })) return false;
      }
      return true;
    };
    enum class Seen : unsigned char { NotYet, Empty, Shows };
    std::vector<Seen> seen(squares.size(), Seen::NotYet);
    const auto mayCover = [&](const Block& b) {
      if (at(b.x1, b.y1) - at(b.x0, b.y1) - at(b.x1, b.y0) + at(b.x0, b.y0) == 0) return true;
      for (int ty = b.y0; ty < b.y1; ++ty)
        for (int tx = b.x0; tx < b.x1; ++tx) {
          const std::size_t i = index(tx, ty);
          if (squares[i]) continue;
          if (seen[i] == Seen::NotYet) seen[i] = showsNothing(column(tx), column(tx + 1), row(ty), row(ty + 1)) ? Seen::Empty : Seen::Shows;
          if (seen[i] == Seen::Shows) return false;
        }
      return true;
    };
    GatherNeighbours(pieces, mayCover, area, fewestFilledPixels);
  }

  for (const Piece& p : pieces) {
    if (p.kind == Kind::Fill)
      plan.fills.push_back({rect(p.block), p.block.pixel});
    else if (p.kind == Kind::OpaqueCopy)
      plan.opaqueCopies.push_back(rect(p.block));
    else
      plan.copies.push_back(rect(p.block));
  }
  return plan;
}

}  // namespace tr
