// Runs the windowed game on a virtual X display and checks the frame it saves: the
// renderer must have drawn a sky above, ground below and more than a clear colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>

#include "png_reader.h"
#include "run_game.h"

namespace tr {
namespace {

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct Band {
  double r = 0, g = 0, b = 0;
};

// Mean colour of the rows [y0, y1).
Band MeanOfRows(const test::DecodedPng& png, int y0, int y1) {
  Band m;
  double n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < png.width; ++x) {
      m.r += png.at(x, y, 0);
      m.g += png.at(x, y, 1);
      m.b += png.at(x, y, 2);
      ++n;
    }
  m.r /= n;
  m.g /= n;
  m.b /= n;
  return m;
}

TEST(Screenshot, CourseFrameShowsSkyGroundAndScenery) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not on PATH (scripts/install-deps installs xvfb)";
  test::TempFolder dir;
  const auto shot = dir / "frame.png";
  const std::string cmd = "ALSOFT_DRIVERS=null TRAILRIDER_SCREENSHOT=" + Quote(shot.string()) +
                          " TRAILRIDER_SCREENSHOT_FRAME=120 xvfb-run -a -s '-screen 0 1280x720x24' " +
                          Quote(TRAILRIDER_BIN) + " --scene 1 --data-dir " + Quote((dir / "data").string()) + " >" +
                          Quote((dir / "out").string()) + " 2>" + Quote((dir / "err").string()) + " </dev/null";
  const int status = std::system(cmd.c_str());
  ASSERT_EQ(status, 0) << test::ReadFile(dir / "err");

  auto decoded = test::DecodeStoredPng(test::ReadFile(shot));
  ASSERT_TRUE(std::holds_alternative<test::DecodedPng>(decoded)) << std::get<std::string>(decoded);
  const auto& png = std::get<test::DecodedPng>(decoded);
  ASSERT_EQ(png.width, 1280);
  ASSERT_EQ(png.height, 720);

  std::set<std::tuple<int, int, int>> colours;  // coarse, so gradients do not count as scenery
  int grass = 0;
  for (int y = 0; y < png.height; y += 2)
    for (int x = 0; x < png.width; x += 2) {
      const int r = png.at(x, y, 0), g = png.at(x, y, 1), b = png.at(x, y, 2);
      colours.insert({r / 32, g / 32, b / 32});
      if (y >= png.height / 2 && g > r + 10 && g > b + 10) ++grass;
    }
  EXPECT_GE(colours.size(), 6u) << "the frame is close to one flat colour";

  const Band top = MeanOfRows(png, 0, png.height / 10);
  EXPECT_GT(top.b, top.r) << "the top of the frame is not sky blue";
  EXPECT_GT(top.b, 150.0);
  const Band bottom = MeanOfRows(png, png.height * 9 / 10, png.height);
  EXPECT_LT(bottom.b, std::max(bottom.r, bottom.g)) << "the bottom of the frame looks like sky";
  EXPECT_GT(grass, png.width * png.height / 4 / 20) << "too little grass in the lower half";
}

}  // namespace
}  // namespace tr
