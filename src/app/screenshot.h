#pragma once
// Screenshots of the window, for tests and docs.
//
//   TRAILRIDER_SCREENSHOT=FILE.png        save one frame as PNG, then end the run
//   TRAILRIDER_SCREENSHOT_FRAME=N         which frame, counted from 1 (default 120)
//   TRAILRIDER_SCREENSHOT_LAYOUT=FILE     also write where every drawn text sits (JSON)
//   TRAILRIDER_SCREENSHOT_RESIZE=WxH      resize the window half way there, as a player
//                                         dragging its edge would
//   TRAILRIDER_SCREENSHOT_SCENERY=1       the 3D scene alone, without the interface (the
//                                         menu's course films are made of such pictures)
//
// Environment variables rather than options keep the command line as players see it.

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/scene_interface.h"

namespace tr {

struct ScreenshotRequest {
  std::filesystem::path file;
  int frame = 120;
  std::optional<std::filesystem::path> layout;
  struct Size {
    int width = 0, height = 0;
  };
  std::optional<Size> resize;
  bool sceneryOnly = false;
  int resizeFrame() const { return std::max(1, frame / 2); }
};

// Nothing when no screenshot is asked for; a bad frame number is reported on stderr and
// the default used.
std::optional<ScreenshotRequest> ReadScreenshotRequest();

// The texts the interface drew this frame, in drawable pixels (origin top left):
// {"width", "height", "texts": [{"name", "text", "rect": [x, y, w, h], "ink": where the glyphs went,
// "panel": what it is written on, "layer": modal layers under it, "placed": "rect"|"column"}]}.
// `points` is the window's size in interface points, `pixels` its drawable size.
nlohmann::json LayoutOfTexts(const std::vector<DrawnText>& drawn, float pointsWidth, float pointsHeight,
                             int pixelsWidth, int pixelsHeight);

}  // namespace tr
