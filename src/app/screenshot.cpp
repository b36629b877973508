/*
 * Reads the screenshot settings from the environment and describes drawn texts as JSON. With no
 * file named there is no request and the other variables are not looked at. A frame, size or
 * scenery value that does not fit is reported on stderr and leaves its default in place, so the
 * run goes on.
 */
#include "app/screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

namespace tr {

std::optional<ScreenshotRequest> ReadScreenshotRequest() {
  const char* file = std::getenv("TRAILRIDER_SCREENSHOT");
  if (!file || !*file) return std::nullopt;
  ScreenshotRequest request;
  request.file = file;
  if (const char* frame = std::getenv("TRAILRIDER_SCREENSHOT_FRAME"); frame && *frame) {
    char* end = nullptr;
    const long n = std::strtol(frame, &end, 10);
    // The end pointer catches trailing text such as 12a. A number too large for long comes back as
    // the largest or smallest long, which the range then refuses.
    if (*end != '\0' || n < 1 || n > 1000000) {
      std::cerr << "trailrider: TRAILRIDER_SCREENSHOT_FRAME: '" << frame << "' is not a frame number from 1; using "
                << request.frame << "\n";
    } else {
      request.frame = static_cast<int>(n);
    }
  }
  if (const char* layout = std::getenv("TRAILRIDER_SCREENSHOT_LAYOUT"); layout && *layout) request.layout = layout;
  if (const char* size = std::getenv("TRAILRIDER_SCREENSHOT_RESIZE"); size && *size) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // The fourth conversion is there to fail: 800x600 fills three fields, while 800x600px fills
    // four and is refused.
    if (std::sscanf(size, "%d%c%d%c", &w, &x, &h, &rest) == 3 && x == 'x' && w >= 320 && h >= 240 && w <= 16384 &&
        h <= 16384) {
      request.resize = ScreenshotRequest::Size{w, h};
    } else {
      std::cerr << "trailrider: TRAILRIDER_SCREENSHOT_RESIZE: '" << size
                << "' is not WIDTHxHEIGHT of at least 320x240; not resizing\n";
    }
  }
  if (const char* scenery = std::getenv("TRAILRIDER_SCREENSHOT_SCENERY"); scenery && *scenery) {
    if (std::string_view(scenery) == "1")
      request.sceneryOnly = true;
    else if (std::string_view(scenery) != "0")
      std::cerr << "trailrider: TRAILRIDER_SCREENSHOT_SCENERY: '" << scenery << "' is not 0 or 1; keeping the interface\n";
  }
  return request;
}

nlohmann::json LayoutOfTexts(const std::vector<DrawnText>& drawn, float pointsWidth, float pointsHeight,
                             int pixelsWidth, int pixelsHeight) {
  // Width and height scale apart: 1280 points over 2560 pixels give 2, so an x of 10 becomes 20. A
  // size of 0 gives factor 1 instead of a division by zero.
  const float sx = pointsWidth > 0 ? static_cast<float>(pixelsWidth) / pointsWidth : 1.0f;
  const float sy = pointsHeight > 0 ? static_cast<float>(pixelsHeight) / pointsHeight : 1.0f;
  nlohmann::json texts = nlohmann::json::array();
  for (const DrawnText& t : drawn) {
    const auto pixels = [&](const GuiRect& r) {
      return nlohmann::json::array({r.x * sx, r.y * sy, r.width * sx, r.height * sy});
    };
    texts.push_back({{"name", t.object},
                     {"text", t.text},
                     {"rect", pixels(t.rect)},
                     {"ink", pixels(t.ink)},
                     {"panel", pixels(t.panel)},
                     {"layer", t.layer},
                     {"placed", t.autoPlaced ? "column" : "rect"}});
  }
  return {{"width", pixelsWidth}, {"height", pixelsHeight}, {"texts", texts}};
}

}  // namespace tr
