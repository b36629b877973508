// The plan that puts the still layer's picture on screen: whatever it fills and copies
// must leave the window exactly as copying every flagged square would, touch nothing
// outside them that the picture shows, copy without blending only what is opaque, and use
// few rectangles, filling only where that pays and gathering neighbours where that does.

#include "platform/ui/copy_squares.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tr {
namespace {

constexpr std::uint32_t kPanel = 0xd8141a26u;  // a see-through dark panel, weighed by its cover
constexpr std::uint32_t kFace = 0xff2a6fd0u;   // an opaque button face

struct Picture {
  int width, height;
  std::vector<std::uint32_t> bottomUp;  // as read back: rows from the bottom
  Picture(int w, int h, const std::function<std::uint32_t(int, int)>& at) : width(w), height(h), bottomUp(w * h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) bottomUp[static_cast<std::size_t>((h - 1 - y) * w + x)] = at(x, y);
  }
  std::uint32_t operator()(int x, int y) const { return bottomUp[static_cast<std::size_t>((height - 1 - y) * width + x)]; }
};

struct Grid {
  int across, down;
  std::vector<bool> squares;
  std::vector<int> columns, rows;
  // Squares of `side` pixels over the picture, flagged where `flagged` says (all when empty).
  Grid(const Picture& p, int side, const std::function<bool(int, int)>& flagged = {})
      : across((p.width + side - 1) / side), down((p.height + side - 1) / side) {
    for (int y = 0; y < down; ++y)
      for (int x = 0; x < across; ++x) squares.push_back(!flagged || flagged(x, y));
    for (int x = 0; x <= across; ++x) columns.push_back(x * side);
    for (int y = 0; y <= down; ++y) rows.push_back(y * side);
  }
};

CopySquares Plan(const Picture& p, const Grid& g, bool gather = false) {
  return PlanCopySquares(p.bottomUp, p.width, p.height, g.squares, g.across, g.columns, g.rows, kFewestFilledPixels,
                         gather);
}

// What the plan writes at each pixel (nothing, a fill's colour or the picture's pixel)
// against copying every flagged square; the first pixel that differs, if any.
std::optional<std::string> Mismatch(const Picture& p, const Grid& g, const CopySquares& plan) {
  std::vector<std::optional<std::uint32_t>> drawn(static_cast<std::size_t>(p.width * p.height));
  const auto put = [&](const PixelRect& r, const std::function<std::uint32_t(int, int)>& value) -> std::optional<std::string> {
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x) {
        auto& d = drawn[static_cast<std::size_t>(y * p.width + x)];
        if (d) return "pixel " + std::to_string(x) + "," + std::to_string(y) + " drawn twice";
        d = value(x, y);
      }
    return std::nullopt;
  };
  for (const CopySquares::Fill& f : plan.fills)
    if (auto e = put(f.rect, [&](int, int) { return f.pixel; })) return e;
  for (const PixelRect& r : plan.copies)
    if (auto e = put(r, p)) return e;
  // Drawn without reading the scene: only right where the picture covers it whole.
  for (const PixelRect& r : plan.opaqueCopies) {
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x)
        if (p(x, y) >> 24 != 0xff) return "copied as opaque where it is not at " + std::to_string(x) + "," + std::to_string(y);
    if (auto e = put(r, p)) return e;
  }
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::size_t square = static_cast<std::size_t>(std::min(y / (g.rows[1]), g.down - 1) * g.across +
                                                          std::min(x / g.columns[1], g.across - 1));
      const auto& d = drawn[static_cast<std::size_t>(y * p.width + x)];
      const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
      // A blended copy of nothing leaves the scene as it is; anything else there shows.
      if (!g.squares[square] && d && *d != 0) return "drawn outside the flagged squares" + at;
      // Leaving out what shows nothing is the same as copying it.
      if (g.squares[square] && d.value_or(0) != p(x, y)) return "not what the picture shows" + at;
    }
  return std::nullopt;
}

bool Inside(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }
// A pixel of a text or icon: different from its neighbours.
std::uint32_t Ink(int x, int y) { return 0xff000000u | static_cast<std::uint32_t>((x * 37 + y * 91) & 0xff) * 0x010101u; }

TEST(CopySquares, PutsOnScreenExactlyWhatCopyingTheFlaggedSquaresWouldWithFewRectangles) {
  struct Case {
    const char* what;
    Picture picture;
    int side;
    std::function<bool(int, int)> flagged;
    std::size_t fills, opaqueCopies, copies;  // the rectangles expected
  };
  const std::vector<Case> cases = {
      {"a panel of one colour is one fill",
       Picture(128, 96, [](int x, int y) { return Inside(x, y, 16, 16, 80, 64) ? kPanel : 0u; }), 8, {}, 1, 0, 0},
      {"its rounded corners are copied with the short rows between them, the rest filled",
       Picture(128, 96,
               [](int x, int y) {
                 if (!Inside(x, y, 16, 16, 80, 64)) return 0u;
                 const bool corner = (x < 18 || x >= 78) && (y < 18 || y >= 62);
                 return corner ? 0x80101010u : kPanel;
               }),
       8, {}, 1, 0, 2},
      {"a line of opaque text on a panel is copied in one piece, without blending",
       Picture(160, 96,
               [](int x, int y) {
                 if (Inside(x, y, 40, 40, 120, 56)) return Ink(x, y);
                 return Inside(x, y, 0, 16, 160, 80) ? kPanel : 0u;
               }),
       8, {}, 4, 1, 0},
      {"a few squares of one colour are copied with their neighbours, opaque all of them",
       Picture(96, 64,
               [](int x, int y) {
                 if (Inside(x, y, 32, 16, 48, 32)) return kFace;
                 return Inside(x, y, 8, 8, 88, 48) ? Ink(x, y) : 0u;
               }),
       8, {}, 0, 1, 0},
      {"opaque ink and see-through ink side by side are copied apart",
       Picture(128, 32,
               [](int x, int y) {
                 if (!Inside(x, y, 0, 8, 128, 24)) return 0u;
                 return x < 64 ? Ink(x, y) : (Ink(x, y) & 0x00ffffffu) | 0x80000000u;
               }),
       8, {}, 0, 1, 1},
      {"colours side by side stay apart; opaque and see-through alike",
       Picture(128, 64, [](int x, int y) { return y < 8 || y >= 56 ? 0u : x < 64 ? kPanel : kFace; }), 8, {}, 2, 0, 0},
      {"squares left unflagged are not touched, whatever the picture holds there",
       Picture(128, 64, [](int, int) { return kFace; }), 8, [](int x, int) { return x < 6 || x >= 10; }, 2, 0, 0},
      {"colour without cover still adds light, so it is not left out",
       Picture(64, 64, [](int x, int y) { return Inside(x, y, 0, 0, 64, 32) ? 0x00303030u : 0u; }), 8, {}, 1, 0, 0},
      {"a picture that shows nothing puts nothing on screen", Picture(64, 64, [](int, int) { return 0u; }), 8, {}, 0, 0, 0},
      {"larger squares (a dense display), cut short by the picture's edge",
       Picture(100, 70, [](int x, int y) { return Inside(x, y, 60, 40, 70, 50) ? Ink(x, y) : kPanel; }), 16, {}, 4, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Grid grid(c.picture, c.side, c.flagged);
    const CopySquares plan = Plan(c.picture, grid);
    const std::optional<std::string> mismatch = Mismatch(c.picture, grid, plan);
    EXPECT_FALSE(mismatch) << *mismatch;
    EXPECT_EQ(plan.fills.size(), c.fills);
    EXPECT_EQ(plan.opaqueCopies.size(), c.opaqueCopies);
    EXPECT_EQ(plan.copies.size(), c.copies);
  }
}

TEST(CopySquares, AFillCarriesThePicturesOwnColourOverItsWholeRectangle) {
  const Picture p(64, 64, [](int x, int y) { return Inside(x, y, 8, 8, 56, 56) ? kPanel : 0u; });
  const CopySquares plan = Plan(p, Grid(p, 8));
  ASSERT_EQ(plan.fills.size(), 1u);
  EXPECT_EQ(plan.fills[0], (CopySquares::Fill{{8, 8, 56, 56}, kPanel}));
}

TEST(CopySquares, NeighboursAreGatheredIntoOneCopyWhereTheBoxCostsLessThanTheyDoApart) {
  // A small panel (a read-out, a button): an outline a pixel wide, rounded corners and one
  // colour inside, so its rims are copied and its inside filled when planned apart.
  const auto panel = [](int x, int y, int x0, int y0, int x1, int y1) -> std::uint32_t {
    if (!Inside(x, y, x0, y0, x1, y1)) return 0u;
    if ((x < x0 + 2 || x >= x1 - 2) && (y < y0 + 2 || y >= y1 - 2)) return 0x80101010u;
    if (x == x0 || x == x1 - 1 || y == y0 || y == y1 - 1) return 0xff808080u;
    return kPanel;
  };
  struct Case {
    const char* what;
    Picture picture;
    std::function<bool(int, int)> flagged;
    std::size_t fills, opaqueCopies, copies;
  };
  const std::vector<Case> cases = {
      {"a small panel's rims and inside go as one copy",
       Picture(64, 64, [&](int x, int y) { return panel(x, y, 8, 8, 56, 48); }), {}, 0, 0, 1},
      {"two such panels a square apart go as one box over the gap, which shows nothing",
       Picture(120, 48, [&](int x, int y) { return panel(x, y, 0, 0, 56, 48) | panel(x, y, 64, 0, 120, 48); }), {}, 0, 0, 1},
      {"panels far apart stay apart",
       Picture(320, 48, [&](int x, int y) { return panel(x, y, 0, 0, 56, 48) | panel(x, y, 264, 0, 320, 48); }), {}, 0, 0, 2},
      {"a box never takes in a square left out that shows something (a picture drawn over it)",
       Picture(64, 64, [&](int x, int y) { return panel(x, y, 8, 8, 56, 48); }),
       [](int x, int y) { return !(x == 3 && y == 3); }, 0, 0, 4},
      {"a large panel of one colour with a little ink keeps its fill",
       Picture(320, 240, [](int x, int y) { return Inside(x, y, 152, 112, 168, 120) ? Ink(x, y) : kPanel; }), {}, 4, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Grid grid(c.picture, 8, c.flagged);
    const CopySquares plan = Plan(c.picture, grid, true);
    const std::optional<std::string> mismatch = Mismatch(c.picture, grid, plan);
    EXPECT_FALSE(mismatch) << *mismatch;
    EXPECT_EQ(plan.fills.size(), c.fills);
    EXPECT_EQ(plan.opaqueCopies.size(), c.opaqueCopies);
    EXPECT_EQ(plan.copies.size(), c.copies);
  }
}

TEST(CopySquares, ShapesThatDoNotFitThePictureGiveAnEmptyPlan) {
  const Picture p(32, 32, [](int, int) { return kFace; });
  Grid g(p, 8);
  g.columns.pop_back();  // an edge short
  const CopySquares plan = Plan(p, g);
  EXPECT_TRUE(plan.fills.empty());
  EXPECT_TRUE(plan.copies.empty());
  const CopySquares none = PlanCopySquares({}, 32, 32, Grid(p, 8).squares, 4, Grid(p, 8).columns, Grid(p, 8).rows);
  EXPECT_TRUE(none.fills.empty() && none.copies.empty());
}

}  // namespace
}  // namespace tr
