// Runs the windowed game on a virtual X display through the screens a player sees and
// checks each saved frame: not blank, plenty of colours, a named text drawn where the
// window's layout file says it sits (sharp light-on-dark edges inside its rectangle, far
// more than around it), and every drawn text whole: its glyphs inside its box, inside
// what it is written on and inside the window, and clear of every other text of its
// layer. The pictures stay in the build folder's screenshots/ to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "contact_sheet.h"
#include "platform/render/png_writer.h"
#include "png_reader.h"
#include "run_game.h"

namespace tr {
namespace {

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

int Luminance(const test::DecodedPng& png, int x, int y) {
  return (png.at(x, y, 0) * 299 + png.at(x, y, 1) * 587 + png.at(x, y, 2) * 114) / 1000;
}

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
  bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

Box BoxOf(const nlohmann::json& rect, const test::DecodedPng& png, int grow = 0) {
  const auto clampX = [&](double v) { return std::clamp(static_cast<int>(v), 0, png.width); };
  const auto clampY = [&](double v) { return std::clamp(static_cast<int>(v), 0, png.height); };
  const double x = rect[0], y = rect[1], w = rect[2], h = rect[3];
  return {clampX(x - grow), clampY(y - grow), clampX(x + w + grow), clampY(y + h + grow)};
}

struct Edges {
  long count = 0;
  double density = 0;  // per pixel looked at
};

// The pixels of `inside` (but not of `skip`) that meet their right-hand neighbour with a
// jump in brightness only drawn text makes: a glyph against its shadow.
Edges TextEdges(const test::DecodedPng& png, const Box& inside, const std::vector<Box>& skip) {
  long edges = 0, pixels = 0;
  for (int y = inside.y0; y < inside.y1; ++y)
    for (int x = inside.x0; x + 1 < inside.x1; ++x) {
      if (std::any_of(skip.begin(), skip.end(), [&](const Box& b) { return b.Contains(x, y); })) continue;
      ++pixels;
      if (std::abs(Luminance(png, x, y) - Luminance(png, x + 1, y)) > 80) ++edges;
    }
  return {edges, pixels > 0 ? static_cast<double>(edges) / static_cast<double>(pixels) : 0.0};
}

struct Shot {
  std::string name;
  std::vector<std::string> args;  // after the binary
  int frame;                      // saved frame, counted from 1, on a 1/60 s clock
  std::string text;               // the object whose UiText must show
  std::string shows;              // part of what it says ("" for anything)
  bool scenery;                   // a course: sky above, ground below
  int width = 1280, height = 720;  // a window resized half way there ends at this size
  std::string script = "";         // a scenario of its own, written for the run ("" for none)
  std::vector<std::string> also = {};  // more texts that must be drawn (a ride button's key: "Name:key")
};

struct Rect {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Rect RectOf(const nlohmann::json& r) {
  const double x = r[0], y = r[1], w = r[2], h = r[3];
  return {x, y, x + w, y + h};
}

// `inner` lies in `outer`, give or take `slack` pixels.
bool Inside(const Rect& inner, const Rect& outer, double slack) {
  return inner.x0 >= outer.x0 - slack && inner.y0 >= outer.y0 - slack && inner.x1 <= outer.x1 + slack &&
         inner.y1 <= outer.y1 + slack;
}

bool Overlap(const Rect& a, const Rect& b, double slack) {
  return a.x0 < b.x1 - slack && b.x0 < a.x1 - slack && a.y0 < b.y1 - slack && b.y0 < a.y1 - slack;
}

std::string Describe(const nlohmann::json& t) {
  return t["name"].get<std::string>() + " \"" + t["text"].get<std::string>() + "\" " + t["ink"].dump();
}

// Every text of the layout whole and on its own: what a player would see cut or written over.
std::vector<std::string> LayoutFaults(const nlohmann::json& placed) {
  std::vector<std::string> faults;
  const Rect window{0, 0, placed["width"].get<double>(), placed["height"].get<double>()};
  std::vector<const nlohmann::json*> drawn;
  for (const auto& t : placed["texts"]) {
    if (t["text"].get<std::string>().empty()) continue;
    const Rect ink = RectOf(t["ink"]);
    if (!Inside(ink, RectOf(t["rect"]), 2))
      faults.push_back(Describe(t) + " sticks out of its box " + t["rect"].dump());
    if (!Inside(ink, RectOf(t["panel"]), 2))
      faults.push_back(Describe(t) + " sticks out of what it is written on " + t["panel"].dump());
    if (!Inside(ink, window, 0)) faults.push_back(Describe(t) + " is cut by the window's edge");
    drawn.push_back(&t);
  }
  for (std::size_t i = 0; i < drawn.size(); ++i)
    for (std::size_t j = i + 1; j < drawn.size(); ++j) {
      const nlohmann::json &a = *drawn[i], &b = *drawn[j];
      if (a["layer"] != b["layer"]) continue;  // a modal card over a dimmed screen
      if (Overlap(RectOf(a["ink"]), RectOf(b["ink"]), 1)) faults.push_back(Describe(a) + " overlaps " + Describe(b));
    }
  return faults;
}

TEST(Screenshot, EveryScreenShowsItsTextWhereTheLayoutPutsIt) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not on PATH (scripts/install-deps installs xvfb)";
  const std::filesystem::path folder = TRAILRIDER_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  const std::string fixtures = test::FixturePath("screenshots").string();
  std::vector<Shot> shots = {
      {"main_menu", {"--scene", "0"}, 60, "CoinLabel", "0", false},
      {"shop", {"--scene", "0", "--script", fixtures + "/shop.scenario"}, 60, "ShopTitle", "PARTS SHOP", false},
      {"course1_ride",
       {"--scene", "1", "--autopilot", "--script", fixtures + "/ride.scenario"},
       480,
       "ProgressText",
       "km",
       true},
      {"result_end_of_time",
       {"--scene", "1", "--script", fixtures + "/end_of_time.scenario"},
       500,
       "gameOver",
       "GAME OVER",
       true},
      {"cabinet_start", {"--flow", "cabinet", "--scene", "1"}, 60, "CreditsText", "KREDYTY", false},
      {"cabinet_start_price", {"--flow", "cabinet", "--script", fixtures + "/cabinet_price.scenario"}, 60, "PriceText",
       "2 COINS 1 CREDIT", false},
      {"cabinet_attract_price", {"--flow", "cabinet", "--script", fixtures + "/attract_price.scenario"}, 90,
       "InsertCoinHint", "2 COINS 1 CREDIT", false},
      {"cabinet_start_free_play", {"--flow", "cabinet", "--script", fixtures + "/free_play.scenario"}, 60, "PriceText",
       "FREE PLAY", false},
      // The operator's service menu, page by page.
      {"cabinet_service_bookkeeping", {"--flow", "cabinet", "--scene", "7", "--script", fixtures + "/service_book.scenario"},
       60, "BookLabel0", "COINS INSERTED", false},
      {"cabinet_service_settings",
       {"--flow", "cabinet", "--scene", "7", "--script", fixtures + "/service_settings.scenario"}, 60, "ServicePriceText",
       "2 COINS 1 CREDIT", false},
      {"cabinet_service_input_test",
       {"--flow", "cabinet", "--scene", "7", "--script", fixtures + "/service_input.scenario"}, 400, "StuckText",
       "STUCK: COIN", false},
      {"cabinet_service_reset", {"--flow", "cabinet", "--scene", "7", "--script", fixtures + "/service_reset.scenario"},
       60, "ResetQuestion", "CLEAR THE COUNTS", false},
      // The renderer, the interface and the layout follow a window the player resizes.
      {"course1_resized", {"--scene", "1"}, 60, "ProgressText", "km", true, 800, 600},
      // Every notice of the ride at once stacks, at 16:9 and at 4:3.
      {"notices",
       {"--scene", "1", "--script", fixtures + "/notices.scenario"},
       60,
       "Notice",
       "CHECKPOINT",
       true,
       1280,
       720,
       "",
       {"ThrottleButton:key", "PauseButton:key", "BrakeTilt:key"}},
      {"notices_4x3",
       {"--scene", "1", "--script", fixtures + "/notices.scenario"},
       60,
       "StartPrompt",
       "HOLD GAS",
       true,
       800,
       600},
      {"result_win", {"--scene", "1", "--script", fixtures + "/win.scenario"}, 120, "WinCoins", "COINS EARNED", true},
      {"result_end_of_time_1920",
       {"--scene", "1", "--script", fixtures + "/end_of_time.scenario"},
       500,
       "LossTime",
       "TIME",
       true,
       1920,
       1080},
      {"main_menu_4x3", {"--scene", "0"}, 60, "StartButon", "PLAY", false, 1024, 768},
      {"shop_800x600",
       {"--scene", "0", "--script", fixtures + "/shop.scenario"},
       60,
       "ShopTitle",
       "PARTS SHOP",
       false,
       800,
       600},
      // The player's options: each page, the controls one also in a small window, and
      // the popup opened from a course's pause panel.
      {"settings", {"--scene", "0", "--script", fixtures + "/settings_options.scenario"}, 30, "ControlsOptions",
       "CONTROLS", false},
      {"options_sound", {"--scene", "0", "--script", fixtures + "/options_sound.scenario"}, 30, "MusicVolumeText",
       "MUSIC  95 %", false},
      {"options_graphics", {"--scene", "0", "--script", fixtures + "/options_graphics.scenario"}, 30, "ScaleText",
       "RENDER SCALE  75 %", false},
      {"options_controls", {"--scene", "0", "--script", fixtures + "/options_controls.scenario"}, 30, "ActionText",
       "BOOST", false},
      {"options_controls_small", {"--scene", "0", "--script", fixtures + "/options_controls.scenario"}, 30,
       "ControlsNote", "PRESS THE NEW KEY", false, 800, 600},
      {"options_controls_1920", {"--scene", "0", "--script", fixtures + "/options_controls.scenario"}, 30,
       "SensitivityText", "SENSITIVITY  1.0", false, 1920, 1080},
      {"pause_options", {"--scene", "1", "--script", fixtures + "/pause_options.scenario"}, 140, "MasterText",
       "MASTER  100 %", true},
  };
  // The cabinet's instruction panels, each at the sizes of a cabinet monitor and a desktop.
  const std::vector<std::tuple<std::string, std::string, int, int>> panels = {
      {"Handlebar", "SKRECAJ", 800, 600}, {"Brake", "HAMUJE", 800, 600},  {"Pedals", "PEDALUJ", 1024, 768},
      {"Button", "DOPALACZA", 1280, 720}, {"Timer", "CZASU", 1920, 1080}, {"Brake", "HAMUJE", 1920, 1080}};
  for (const auto& [panel, says, w, h] : panels) {
    shots.push_back({"cabinet_" + panel + "_" + std::to_string(w) + "x" + std::to_string(h),
                     {"--flow", "cabinet", "--scene", "1"},
                     30,
                     "Panel" + panel + "Text",
                     says,
                     false,
                     w,
                     h,
                     "5 activate InstructionBackground 1\n5 activate Panel" + panel + " 1\n"});
  }
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    test::TempFolder dir;
    const auto png = folder / (shot.name + ".png");
    const auto layout = folder / (shot.name + ".json");
    std::filesystem::remove(png);
    std::filesystem::remove(layout);
    std::string cmd =
        "ALSOFT_DRIVERS=null TRAILRIDER_SCREENSHOT=" + test::ShellQuote(png.string()) +
        " TRAILRIDER_SCREENSHOT_FRAME=" + std::to_string(shot.frame) +
        " TRAILRIDER_SCREENSHOT_LAYOUT=" + test::ShellQuote(layout.string()) +
        (shot.width != 1280 || shot.height != 720
             ? " TRAILRIDER_SCREENSHOT_RESIZE=" + std::to_string(shot.width) + "x" + std::to_string(shot.height)
             : std::string()) +
        " xvfb-run -a -s '-screen 0 1920x1080x24' " + test::ShellQuote(TRAILRIDER_BIN) +
        " --size 1280x720 --frame-dt 0.0166666667 --data-dir " + test::ShellQuote((dir / "data").string());
    for (const std::string& a : shot.args) cmd += " " + test::ShellQuote(a);
    if (!shot.script.empty()) cmd += " --script " + test::ShellQuote(dir.Write("shot.scenario", shot.script).string());
    cmd += " >" + test::ShellQuote((dir / "out").string()) + " 2>" + test::ShellQuote((dir / "err").string()) + " </dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << test::ReadFile(dir / "err");

    auto decoded = test::DecodeStoredPng(test::ReadFile(png));
    ASSERT_TRUE(std::holds_alternative<test::DecodedPng>(decoded)) << std::get<std::string>(decoded);
    const auto& image = std::get<test::DecodedPng>(decoded);
    ASSERT_EQ(image.width, shot.width);
    ASSERT_EQ(image.height, shot.height);

    std::set<std::tuple<int, int, int>> exact, coarse;  // coarse, so gradients do not count as scenery
    for (int y = 0; y < image.height; y += 2)
      for (int x = 0; x < image.width; x += 2) {
        const int r = image.at(x, y, 0), g = image.at(x, y, 1), b = image.at(x, y, 2);
        exact.insert({r, g, b});
        coarse.insert({r / 32, g / 32, b / 32});
      }
    EXPECT_GE(exact.size(), 200u) << "the frame is close to blank";
    EXPECT_GE(coarse.size(), shot.scenery ? 6u : 3u) << "too few colours for a drawn screen";

    const nlohmann::json placed = nlohmann::json::parse(test::ReadFile(layout));
    EXPECT_EQ(placed["width"], shot.width);
    EXPECT_EQ(placed["height"], shot.height);
    const nlohmann::json* text = nullptr;
    std::vector<Box> others;
    for (const auto& t : placed["texts"]) {
      if (t["name"] == shot.text && !text)
        text = &t;
      else
        others.push_back(BoxOf(t["rect"], image));
    }
    ASSERT_NE(text, nullptr) << shot.text << " is not drawn; layout: " << placed.dump();
    for (const std::string& fault : LayoutFaults(placed)) ADD_FAILURE() << fault;
    for (const std::string& name : shot.also) {
      EXPECT_TRUE(std::any_of(
          placed["texts"].begin(), placed["texts"].end(),
          [&](const nlohmann::json& t) { return t["name"] == name && !t["text"].get<std::string>().empty(); }))
          << name << " is not drawn";
    }
    EXPECT_NE((*text)["text"].get<std::string>().find(shot.shows), std::string::npos) << (*text)["text"];
    const Box box = BoxOf((*text)["rect"], image);
    ASSERT_GT(box.x1 - box.x0, 4);
    ASSERT_GT(box.y1 - box.y0, 4);
    const Edges inside = TextEdges(image, box, {});
    std::vector<Box> skip = others;
    skip.push_back(box);
    const Edges around = TextEdges(image, BoxOf((*text)["rect"], image, 16), skip);
    EXPECT_GE(inside.count, 8) << "no text-like edges in " << shot.text << "'s rectangle";
    EXPECT_GT(inside.density, 2.0 * around.density)
        << shot.text << "'s rectangle looks no different from its surroundings";

    if (shot.scenery) {
      const Band top = MeanOfRows(image, 0, image.height / 10);
      EXPECT_GT(top.b, top.r) << "the top of the frame is not sky blue";
      const Band bottom = MeanOfRows(image, image.height * 9 / 10, image.height);
      EXPECT_LT(bottom.b, std::max(bottom.r, bottom.g)) << "the bottom of the frame looks like sky";
    }
  }
}

}  // namespace
}  // namespace tr

namespace tr {
namespace {

// Spread of brightness over a patch of ground in front of the camera: flat colour has
// next to none, surface detail plenty.
double GroundSpread(const test::DecodedPng& png) {
  double sum = 0, squares = 0, n = 0;
  for (int y = png.height * 62 / 100; y < png.height * 79 / 100; ++y)
    for (int x = png.width * 18 / 100; x < png.width * 40 / 100; ++x) {
      const double l = Luminance(png, x, y);
      sum += l;
      squares += l * l;
      ++n;
    }
  const double mean = sum / n;
  return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

// Every course seen from its start, half way round and at its landmark, on High and on
// Low, through its own view cameras; the pictures go on one contact sheet
// (screenshots/courses.png: a row per course, High's three then Low's three). The five
// places must differ at a glance, in their ground and their sky, and the ground must
// show surface detail on both presets.
TEST(Screenshot, EachCourseIsItsOwnPlaceOnHighAndOnLow) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not on PATH (scripts/install-deps installs xvfb)";
  const std::filesystem::path folder = TRAILRIDER_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  const std::vector<std::string> views = {"ViewStart", "ViewMid", "ViewLandmark"};
  std::vector<test::DecodedPng> pictures;
  std::vector<test::MeanColor> grounds, skies;  // of the start views on High, course by course
  for (int course = 1; course <= 5; ++course)
    for (const char* preset : {"high", "low"})
      for (const std::string& view : views) {
        SCOPED_TRACE("course " + std::to_string(course) + " " + preset + " " + view);
        test::TempFolder dir;
        std::filesystem::create_directories(dir / "data");
        dir.Write("data/settings.ini", std::string("[graphics]\npreset = ") + preset + "\n");
        const auto script = dir.Write("view.scenario", "0 pref int TopSpeed 76\n1 activate IntroRig 0\n"
                                                       "1 activate RideCamera 0\n1 activate " + view + " 1\n");
        const auto png = folder / ("course" + std::to_string(course) + "_" + preset + "_" + view + ".png");
        std::filesystem::remove(png);
        const std::string cmd = "ALSOFT_DRIVERS=null TRAILRIDER_SCREENSHOT=" + test::ShellQuote(png.string()) +
                                " TRAILRIDER_SCREENSHOT_FRAME=30 xvfb-run -a -s '-screen 0 1280x720x24' " +
                                test::ShellQuote(TRAILRIDER_BIN) + " --size 1280x720 --frame-dt 0.0166666667 --data-dir " +
                                test::ShellQuote((dir / "data").string()) + " --scene " + std::to_string(course) +
                                " --script " + test::ShellQuote(script.string()) + " >/dev/null 2>" +
                                test::ShellQuote((dir / "err").string()) + " </dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << test::ReadFile(dir / "err");
        auto decoded = test::DecodeStoredPng(test::ReadFile(png));
        ASSERT_TRUE(std::holds_alternative<test::DecodedPng>(decoded)) << std::get<std::string>(decoded);
        const auto& image = std::get<test::DecodedPng>(decoded);
        if (view != "ViewStart") {
          EXPECT_GT(GroundSpread(image), 4.0) << "the ground in front of the camera is a flat colour";
        }
        if (view == "ViewStart" && std::string(preset) == "high") {
          grounds.push_back(test::MeanOf(image, image.height * 6 / 10, image.height * 8 / 10));
          skies.push_back(test::MeanOf(image, image.height * 15 / 100, image.height * 30 / 100));
        }
        pictures.push_back(image);
      }
  ASSERT_EQ(pictures.size(), 30u);
  const RgbImage sheet = test::ContactSheet(pictures, 6, 4);
  EXPECT_EQ(WritePngFile(folder / "courses.png", sheet), std::nullopt);
  for (std::size_t a = 0; a < grounds.size(); ++a)
    for (std::size_t b = a + 1; b < grounds.size(); ++b) {
      const double apart = grounds[a].DistanceTo(grounds[b]) + skies[a].DistanceTo(skies[b]);
      std::cout << "courses " << a + 1 << " and " << b + 1 << ": " << apart << " apart\n";
      EXPECT_GT(apart, 20.0) << "courses " << a + 1 << " and " << b + 1 << " look alike";
    }
}

}  // namespace
}  // namespace tr
