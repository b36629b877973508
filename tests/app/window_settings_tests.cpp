// The window's settings: settings.ini's [graphics] section with the command line over it,
// written with its defaults on the first run and never rewritten.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/auto_preset.h"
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

TEST(WindowSettings, SoftwareRenderersAreRecognisedByName) {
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

// Scenes given as runs of frame times; the preset after each scene and how many times it
// changed. Only the frames after a scene has settled count, two slow runs of measured
// frames in a row are needed, and Low is kept once taken.
TEST(AutoPreset, HighStaysWhereItFitsAndLowComesOnceForTheRestOfTheRun) {
  struct Scene {
    int frames;
    double settlingMs, ms;
    bool goesOn = false;  // the same scene as before, further on
  };
  struct Case {
    const char* name;
    bool software;
    std::vector<Scene> scenes;
    std::vector<GraphicsPreset> after;
    int changes;
  };
  const auto H = GraphicsPreset::High, L = GraphicsPreset::Low;
  const Case cases[] = {
      {"a graphics chip is never watched", false, {{600, 40, 40}}, {H}, 0},
      {"fast software frames keep High", true, {{600, 9, 12}}, {H}, 0},
      {"slow first frames while settling do not count", true, {{600, 300, 12}}, {H}, 0},
      {"a slow scene moves to Low once", true, {{600, 20, 21}, {600, 9, 9}}, {L, L}, 1},
      {"a light menu, then a heavy course", true, {{600, 9, 10}, {600, 20, 20}}, {H, L}, 1},
      {"a scene too short to measure stays as it was", true, {{100, 30, 30}, {600, 9, 9}}, {H, H}, 0},
      {"a scene that grows heavier later on", true, {{200, 9, 9}, {400, 19, 19, true}}, {H, L}, 1},
      // Runs are frames 31-120, 121-210, 211-300, ...
      {"one slow run between fast ones keeps High", true, {{120, 9, 12}, {90, 20, 20, true}, {300, 12, 12, true}},
       {H, H, H}, 0},
      {"two slow runs in a row move to Low", true, {{120, 9, 12}, {180, 20, 20, true}, {300, 9, 9, true}}, {H, L, L}, 1},
      {"slow runs in two scenes do not add up", true, {{120, 9, 20}, {120, 9, 20}, {120, 9, 20}}, {H, H, H}, 0},
  };
  for (const Case& c : cases) {
    AutoPreset preset(c.software);
    int changes = 0;
    for (std::size_t i = 0; i < c.scenes.size(); ++i) {
      const Scene& s = c.scenes[i];
      if (!s.goesOn) preset.SceneChanged();
      for (int f = 0; f < s.frames; ++f)
        changes += preset.AddFrame(f < AutoPreset::kSettleFrames && !s.goesOn ? s.settlingMs : s.ms) ? 1 : 0;
      EXPECT_EQ(preset.preset(), c.after[i]) << c.name << ", part " << i;
    }
    EXPECT_EQ(changes, c.changes) << c.name;
  }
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
