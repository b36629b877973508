// The window's settings: settings.ini's [graphics] section with the command line over it,
// written with its defaults on the first run and never rewritten.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/command_line.h"
#include "app/frame_figures.h"
#include "app/window_settings.h"
#include "run_game.h"

namespace tr {
namespace {

TEST(WindowSettings, FirstRunWritesAutoGraphicsAndLeavesTheFileAlone) {
  test::TempFolder dir;
  std::ostringstream out;
  Log log(out);
  WindowSettings s = LoadWindowSettings(dir.path(), Options{}, log);
  EXPECT_EQ(out.str(), "");
  EXPECT_TRUE(s.graphics.autoPreset);
  EXPECT_EQ(s.graphics.render.renderScale, 1.0f);
  EXPECT_EQ(s.graphics.windowWidth, 1280);
  EXPECT_EQ(s.graphics.windowHeight, 720);
  EXPECT_FALSE(s.graphics.fullscreen);
  EXPECT_TRUE(s.graphics.vsync);
  const std::string written = test::ReadFile(dir / "settings.ini");
  for (const char* line : {"[graphics]", "preset = auto", "render_scale = 1.0", "vsync = true", "[keyboard]",
                           "[adverts]", "[games_service]"})
    EXPECT_NE(written.find(line), std::string::npos) << line;

  // The player's own file is read, never rewritten; a bad line keeps that setting's default.
  const std::string mine =
      "[graphics]\npreset = Low\nrender_scale = 2\nfullscreen = true\n[adverts]\nno_fill = perhaps\n";
  dir.Write("settings.ini", mine);
  std::ostringstream again;
  Log log2(again);
  s = LoadWindowSettings(dir.path(), Options{}, log2);
  EXPECT_FALSE(s.graphics.autoPreset);
  EXPECT_EQ(s.graphics.render.preset, GraphicsPreset::Low);
  EXPECT_EQ(s.graphics.render.renderScale, 1.0f);
  EXPECT_TRUE(s.graphics.fullscreen);
  EXPECT_NE(again.str().find("settings.ini:3: [graphics] render_scale = 2"), std::string::npos) << again.str();
  // The adverts' reader reports its own lines; said here too it would be said twice.
  EXPECT_EQ(again.str().find(":6:"), std::string::npos) << again.str();
  EXPECT_EQ(test::ReadFile(dir / "settings.ini"), mine);
}

TEST(WindowSettings, CommandLineWinsOverTheFile) {
  GraphicsSettings file;
  file.fullscreen = true;
  file.windowWidth = 800;
  file.windowHeight = 600;
  GraphicsSettings g = WithCommandLine(file, ParseCommandLine({"--windowed", "--size", "1920x1080"}));
  EXPECT_FALSE(g.fullscreen);
  EXPECT_EQ(g.windowWidth, 1920);
  EXPECT_EQ(g.windowHeight, 1080);
  g = WithCommandLine(GraphicsSettings{}, ParseCommandLine({"--fullscreen"}));
  EXPECT_TRUE(g.fullscreen);
  EXPECT_EQ(g.windowWidth, 1280);
  g = WithCommandLine(file, ParseCommandLine({}));
  EXPECT_TRUE(g.fullscreen);
  EXPECT_EQ(g.windowWidth, 800);
}

TEST(WindowSettings, AutoPresetTakesLowOnlyOnSoftwareRenderers) {
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Google SwiftShader", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"", false},
  };
  for (const auto& [name, software] : cases) EXPECT_EQ(IsSoftwareRenderer(name), software) << name;
}

TEST(FrameFigures, MedianAndNinetyNinthPercentile) {
  FrameFigures f;
  EXPECT_EQ(f.MedianMs(), 0.0);
  for (int i = 100; i >= 1; --i) f.Add(i, i % 2 ? 10 : 12, 1000);
  EXPECT_DOUBLE_EQ(f.MedianMs(), 50.5);
  EXPECT_DOUBLE_EQ(f.P99Ms(), 99.0);
  EXPECT_DOUBLE_EQ(f.MedianDrawCalls(), 11.0);
  f.Add(5000, 12, 1000);  // one stall moves the 99th percentile by a rank, not to the stall
  EXPECT_DOUBLE_EQ(f.P99Ms(), 100.0);
}

}  // namespace
}  // namespace tr
