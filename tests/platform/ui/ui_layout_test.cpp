// Layout maths of the on-screen interface: anchored rectangles and automatic columns.

#include "platform/ui/ui_layout.h"

#include <gtest/gtest.h>

namespace tr {
namespace {

// EXPECT rather than ASSERT lets one call report all four members, and EXPECT_FLOAT_EQ tolerates a
// few units in the last place, so scaled results such as 0.8 × 200 still match their decimal
// expectations.
void ExpectRect(const GuiRect& actual, const GuiRect& expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
  EXPECT_FLOAT_EQ(actual.width, expected.width);
  EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// Strict comparisons mean that rectangles which only share an edge do not overlap: x 0 with width
// 10 against x 10 fails on 10 < 10.
bool Overlap(const GuiRect& a, const GuiRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The expected scale is height / 720, held at 0.25 or more: 360 gives 0.5, while 10 would give
// about 0.014 and is raised to the floor. The floor also keeps a window of height 0 from scaling
// everything to nothing.
TEST(UiScale, FollowsWindowHeightWithAFloor) {
  EXPECT_FLOAT_EQ(UiScale(720.0f), 1.0f);
  EXPECT_FLOAT_EQ(UiScale(1440.0f), 2.0f);
  EXPECT_FLOAT_EQ(UiScale(360.0f), 0.5f);
  EXPECT_FLOAT_EQ(UiScale(10.0f), 0.25f);
  EXPECT_FLOAT_EQ(UiScale(0.0f), 0.25f);
}

// With both sizes given, the smaller of width / 1280 and height / 720 wins. For 1024x768 that is
// 0.8 against about 1.07; for 100x720 it is about 0.08, so the 0.25 floor applies again.
TEST(UiScale, AWindowNarrowerThanSixteenByNineIsScaledByItsWidth) {
  EXPECT_FLOAT_EQ(UiScale(1280.0f, 720.0f), 1.0f);
  EXPECT_FLOAT_EQ(UiScale(1560.0f, 720.0f), 1.0f) << "wider: the height decides";
  EXPECT_FLOAT_EQ(UiScale(1024.0f, 768.0f), 0.8f) << "4:3: the width decides";
  EXPECT_FLOAT_EQ(UiScale(2560.0f, 1440.0f), 2.0f);
  EXPECT_FLOAT_EQ(UiScale(100.0f, 720.0f), 0.25f);
}

struct AnchorCase {
  const char* what;
  AnchoredRect rect;
  float width, height;
  GuiRect expected;
};

// Each rect lists its two anchors, then pivot, offset and size, with y growing downwards. Size is
// added to the span between the anchors: "stretched across the top" is 1280 - 40 = 1240 wide, and
// its 0.5 pivot puts x at 640 - 620 = 20. In the 4:3 case the scale is 0.8, so x is 1024 - 16 -
// 160 = 848. A negative extent has to be clamped before the pivot is applied, or the last case
// would land at x 665 instead of 640.
TEST(PlaceAnchored, TableOfCases) {
  const AnchorCase cases[] = {
      {"centred fixed size",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 50}},
       1280,
       720,
       {540, 335, 200, 50}},
      {"fixed size doubles with the window height",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 50}},
       2560,
       1440,
       {1080, 670, 400, 100}},
      {"bottom right corner, pivot at its own corner",
       {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}},
       1280,
       720,
       {1170, 670, 100, 40}},
      {"top left with offset", {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 40}}, 1280, 720, {20, 30, 100, 40}},
      {"stretched across the top", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, 60}}, 1280, 720, {20, 0, 1240, 60}},
      {"stretched over the whole window", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, 800, 600, {0, 0, 800, 600}},
      {"a 4:3 window scales by its width", {{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 50}}, 1024, 768,
       {848, 16, 160, 40}},
      {"negative extent clamps to nothing",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-50, -50}},
       1280,
       720,
       {640, 360, 0, 0}},
  };
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRect(PlaceAnchored(c.rect, c.width, c.height), c.expected);
  }
}

// The scale is passed in and applies to offset and size only, because the container is already in
// window pixels. In "same, bigger window" the anchor point is (300, 350); at scale 1.5 the offset
// is -15 and the size 150x60, so x = 300 - 75 = 225 and y = 335 - 60 = 275.
TEST(PlaceAnchoredIn, AContainerTakesTheWindowsPlaceAtTwoWindowSizes) {
  // A panel's contents: anchors are fractions of the panel, pixels scale with the window.
  struct Case {
    const char* what;
    AnchoredRect rect;
    GuiRect container;
    float scale;
    GuiRect expected;
  };
  const Case cases[] = {
      {"stretched with a margin", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}}, {100, 50, 400, 300}, 1,
       {120, 70, 360, 260}},
      {"same at twice the window height", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}}, {200, 100, 800, 600}, 2,
       {240, 140, 720, 520}},
      {"bottom middle of the container", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {100, 40}}, {100, 50, 400, 300}, 1,
       {250, 300, 100, 40}},
      {"same, bigger window", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {100, 40}}, {100, 50, 400, 300}, 1.5f,
       {225, 275, 150, 60}},
      {"left half row", {{0, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {10, 0}, {-20, 30}}, {0, 0, 600, 200}, 1,
       {10, 85, 280, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRect(PlaceAnchoredIn(c.rect, c.container, c.scale), c.expected);
  }
}

// The third style value serves as both margin and gap. On the right, x is 1280 - 10 - 200 = 1070
// and slot 2 starts at 10 + 2 × 60 = 130; at 1440 high every one of these lengths doubles.
TEST(ColumnSlots, StackFromTheTopOnTheirSideScaledWithHeight) {
  const ColumnStyle style{200, 50, 10};
  const std::vector<GuiRect> right = ColumnSlots(3, ColumnSide::Right, style, 1280, 720);
  ASSERT_EQ(right.size(), 3u);
  ExpectRect(right[0], {1070, 10, 200, 50});
  ExpectRect(right[2], {1070, 130, 200, 50});

  const std::vector<GuiRect> left = ColumnSlots(2, ColumnSide::Left, style, 2560, 1440);
  ExpectRect(left[0], {20, 20, 400, 100});
  ExpectRect(left[1], {20, 140, 400, 100});

  EXPECT_TRUE(ColumnSlots(0, ColumnSide::Left, style, 1280, 720).empty());
  EXPECT_TRUE(ColumnSlots(-1, ColumnSide::Left, style, 1280, 720).empty());
}

// Thirty slots force extra columns in these windows. Just the bottom edge is checked against the
// window, not how far the columns reach sideways.
TEST(ColumnSlots, NeverOverlapAndStayInsideTheWindowHeight) {
  struct Window {
    float width, height;
  };
  for (const Window w : {Window{1280, 720}, Window{640, 360}, Window{1920, 1080}, Window{800, 200}}) {
    for (const ColumnSide side : {ColumnSide::Left, ColumnSide::Right}) {
      SCOPED_TRACE(testing::Message() << w.width << "x" << w.height << (side == ColumnSide::Left ? " left" : " right"));
      const std::vector<GuiRect> slots = ColumnSlots(30, side, kButtonColumn, w.width, w.height);
      ASSERT_EQ(slots.size(), 30u);
      for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_LE(slots[i].y + slots[i].height, w.height) << "slot " << i;
        for (std::size_t j = i + 1; j < slots.size(); ++j) EXPECT_FALSE(Overlap(slots[i], slots[j])) << i << "," << j;
      }
    }
  }
}

// A full column hands over to the next one, 200 + 20 = 220 further in, and rows restart at the
// margin. Right slot 5 is row 0 of the second column, x = 1060 - 220 = 840; left slot 6 is row 1,
// x = 20 + 220 = 240 and y = 20 + 120 = 140.
TEST(ColumnSlots, OverflowGoesOnInAColumnTowardsTheMiddle) {
  const ColumnStyle style{200, 100, 20};
  // 720 high: (720 - 20) / 120 = 5 slots a column.
  const std::vector<GuiRect> right = ColumnSlots(7, ColumnSide::Right, style, 1280, 720);
  ExpectRect(right[4], {1060, 500, 200, 100});
  ExpectRect(right[5], {840, 20, 200, 100});
  const std::vector<GuiRect> left = ColumnSlots(7, ColumnSide::Left, style, 1280, 720);
  ExpectRect(left[6], {240, 140, 200, 100});
}

}  // namespace
}  // namespace tr
