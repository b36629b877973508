#pragma once
// The window's part of settings.ini: the [graphics] section (preset, render scale, window
// size, fullscreen, vsync), read together with the input sections, which the window is
// the only run to use. The command line's --size, --fullscreen and --windowed win over
// the file.

#include <filesystem>

#include "app/command_line.h"
#include "platform/core/log.h"
#include "platform/core/settings_file.h"
#include "platform/input/input_bindings.h"
#include "platform/render/gl_renderer.h"

namespace tr {

struct GraphicsSettings {
  RenderSettings render;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  bool vsync = true;
};

void DeclareGraphicsSettings(SettingsFile& settings);
GraphicsSettings ReadGraphicsSettings(const SettingsFile& settings);
// The command line's window options over the file's.
GraphicsSettings WithCommandLine(GraphicsSettings graphics, const Options& options);

struct WindowSettings {
  GraphicsSettings graphics;
  InputBindings bindings;
};

// Reads settings.ini in the data folder, writing it with every default on the first run.
// Its problems go to `log` as FILE:LINE: reason; those settings keep their defaults.
WindowSettings LoadWindowSettings(const std::filesystem::path& dataFolder, const Options& options, Log& log);

}  // namespace tr
