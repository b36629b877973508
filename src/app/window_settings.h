#pragma once
// The window's part of settings.ini: the [graphics] section (preset, render scale, window
// size, fullscreen, vsync), read together with the input sections, which the window is
// the only run to use. The command line's --size, --fullscreen and --windowed win over
// the file.

#include <filesystem>
#include <string_view>

#include "app/command_line.h"
#include "platform/core/log.h"
#include "platform/core/settings_file.h"
#include "platform/input/input_bindings.h"
#include "platform/render/gl_renderer.h"

namespace tr {

struct GraphicsSettings {
  RenderSettings render;
  bool autoPreset = true;  // "auto": the window picks the preset once it knows the renderer
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  bool vsync = true;
};

void DeclareGraphicsSettings(SettingsFile& settings);
GraphicsSettings ReadGraphicsSettings(const SettingsFile& settings);
// True for OpenGL drivers that draw with the processor (Mesa's llvmpipe and the like),
// from the GL_RENDERER string: the "auto" preset takes low there.
bool IsSoftwareRenderer(std::string_view glRenderer);
// The command line's window options over the file's.
GraphicsSettings WithCommandLine(GraphicsSettings graphics, const Options& options);

struct WindowSettings {
  GraphicsSettings graphics;
  InputBindings bindings;
};

// Declares every setting of settings.ini, in the order the first run writes them.
void DeclareAllSettings(SettingsFile& settings);

// Reads settings.ini in the data folder, writing it with every default on the first run.
// Its problems go to `log` as FILE:LINE: reason; those settings keep their defaults.
WindowSettings LoadWindowSettings(const std::filesystem::path& dataFolder, const Options& options, Log& log);

}  // namespace tr
