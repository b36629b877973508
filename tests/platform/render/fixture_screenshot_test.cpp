// Runs the windowed game on the renderer's look-at scene under a virtual X display and
// checks that the terrain, a shape and the road show where the camera puts them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/math.h"
#include "png_reader.h"
#include "run_game.h"

namespace tr {
namespace {

// The fixture's camera (tests/fixtures/render/generate.py).
const Vector3 kCameraPosition{0, 5, -12};
const Quaternion kCameraRotation = Quaternion::Euler(12, 0, 0);
constexpr float kFieldOfView = 60.0f;

struct Pixel {
  int x, y;  // from the top left
};

Pixel Project(Vector3 world, int width, int height) {
  const Vector3 local = Quaternion::Inverse(kCameraRotation) * (world - kCameraPosition);
  const float t = std::tan(kFieldOfView * 0.5f * kDeg2Rad);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const float x = (local.x / (local.z * t * aspect) + 1.0f) * 0.5f * static_cast<float>(width);
  const float y = (local.y / (local.z * t) + 1.0f) * 0.5f * static_cast<float>(height);
  return {static_cast<int>(std::lround(x)), height - 1 - static_cast<int>(std::lround(y))};
}

struct Mean {
  double r = 0, g = 0, b = 0;
};

// Mean colour of the (2k+1)^2 pixels around p.
Mean Around(const test::DecodedPng& png, Pixel p, int k = 3) {
  Mean m;
  int n = 0;
  for (int y = p.y - k; y <= p.y + k; ++y)
    for (int x = p.x - k; x <= p.x + k; ++x) {
      if (x < 0 || y < 0 || x >= png.width || y >= png.height) continue;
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

TEST(FixtureScreenshot, TerrainShapeAndRoadShowWhereExpected) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not on PATH (scripts/install-deps installs xvfb)";
  test::TempFolder dir;
  const auto shot = dir / "frame.png";
  const std::string cmd = "ALSOFT_DRIVERS=null TRAILRIDER_SCREENSHOT=" + test::ShellQuote(shot.string()) +
                          " TRAILRIDER_SCREENSHOT_FRAME=30 xvfb-run -a -s '-screen 0 1280x720x24' " +
                          test::ShellQuote(TRAILRIDER_BIN) + " --flow " + test::ShellQuote(test::FixturePath("render/list.json").string()) +
                          " --data-dir " + test::ShellQuote((dir / "data").string()) + " >" + test::ShellQuote((dir / "out").string()) +
                          " 2>" + test::ShellQuote((dir / "err").string()) + " </dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << test::ReadFile(dir / "err");
  auto decoded = test::DecodeStoredPng(test::ReadFile(shot));
  ASSERT_TRUE(std::holds_alternative<test::DecodedPng>(decoded)) << std::get<std::string>(decoded);
  const auto& png = std::get<test::DecodedPng>(decoded);
  const int w = png.width, h = png.height;

  // The red crate beside the road.
  const Mean crate = Around(png, Project({-8, 1.5f, 30}, w, h));
  EXPECT_GT(crate.r, 100.0);
  EXPECT_GT(crate.r, 2.0 * crate.g) << "no red crate at its place";
  EXPECT_GT(crate.r, 2.0 * crate.b);

  // The road's gravel left of the vehicle: warm and not green.
  const Mean road = Around(png, Project({-2.6f, 0, 8}, w, h));
  EXPECT_GT(road.r, road.b + 15.0) << "no road where the route runs";
  EXPECT_GE(road.r, road.g);
  EXPECT_GT(road.r, 80.0);

  // Grass on the hills to the left.
  const Mean grass = Around(png, Project({-40, 0, 40}, w, h), 6);
  EXPECT_GT(grass.g, grass.r + 10.0) << "no grass on the terrain";
  EXPECT_GT(grass.g, grass.b + 10.0);

  // Sky above the hills.
  const Mean sky = Around(png, {w / 2, h / 20}, 6);
  EXPECT_GT(sky.b, sky.r);
  EXPECT_GT(sky.b, 150.0);
}

}  // namespace
}  // namespace tr
