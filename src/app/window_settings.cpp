/*
 * Declares the settings of settings.ini, loads the file and turns its values into the structure
 * the window opens with. LoadWindowSettings runs the steps in their needed order: declare, load,
 * read, then lay the command line over the graphics part. Declaring and reading meet only through
 * the section and key strings, so a key renamed in one must be renamed in the other.
 */
#include "app/window_settings.h"

#include "menus/game_services_ids.h"
#include "platform/audio/audio_settings.h"
#include "platform/input/input_settings.h"
#include "platform/services/local_ad_service.h"

namespace tr {

// The defaults given here are the ones that count: ReadGraphicsSettings overwrites the window
// size, fullscreen, vsync and preset initialisers of GraphicsSettings with what the file object
// holds.
void DeclareGraphicsSettings(SettingsFile& settings) {
  settings.DescribeSection("graphics", "The window and how much the renderer draws.");
  settings.DeclareChoice("graphics", "preset", "auto", {"auto", "high", "low"},
                         "high: the full scenery, shading and effects. low: fewer and plainer objects,\n"
                         "for weak or integrated graphics chips that cannot keep up. auto: high, and low\n"
                         "where the processor draws the picture (no graphics driver) and high does not keep up.");
  settings.DeclareFloat("graphics", "render_scale", 1.0f, 0.25f, 1.0f,
                        "The 3D scene is drawn at this share of the window's pixels and stretched to fit;\n"
                        "the interface stays sharp. Lower it (0.5, 0.75) when the frame rate is low.");
  settings.DeclareInt("graphics", "window_width", 1280, 320, 16384,
                      "Width of the window when it opens, in pixels (--size WxH on the command line wins\n"
                      "over both).");
  settings.DeclareInt("graphics", "window_height", 720, 240, 16384, "Height of the window when it opens, in pixels.");
  settings.DeclareBool("graphics", "fullscreen", false,
                       "Fill the screen at the desktop's resolution (--fullscreen or --windowed win).");
  settings.DeclareBool("graphics", "vsync", true,
                       "Wait for the display's refresh between frames, so the picture does not tear.\n"
                       "Off, or where it cannot be set, the game still draws no faster than the display.");
}

GraphicsSettings ReadGraphicsSettings(const SettingsFile& settings) {
  GraphicsSettings g;
  const std::string preset = settings.GetString("graphics", "preset");
  // "auto" sets the flag and leaves High as the starting preset, which the window replaces with
  // its own choice; "low" gives no flag and Low.
  g.autoPreset = preset == "auto";
  g.render.preset = preset == "low" ? GraphicsPreset::Low : GraphicsPreset::High;
  g.render.renderScale = settings.GetFloat("graphics", "render_scale");
  g.windowWidth = settings.GetInt("graphics", "window_width");
  g.windowHeight = settings.GetInt("graphics", "window_height");
  g.fullscreen = settings.GetBool("graphics", "fullscreen");
  g.vsync = settings.GetBool("graphics", "vsync");
  return g;
}

GraphicsSettings WithCommandLine(GraphicsSettings graphics, const Options& options) {
  if (options.sizeGiven) {
    graphics.windowWidth = options.width;
    graphics.windowHeight = options.height;
  }
  // The option can only switch fullscreen on; when it is absent the file's value stands.
  if (options.fullscreen) graphics.fullscreen = true;
  // Tested last, so windowed wins when both options are given.
  if (options.windowedGiven) graphics.fullscreen = false;
  return graphics;
}

bool IsSoftwareRenderer(std::string_view glRenderer) {
  // A case-sensitive search anywhere in the string, so a name followed by version details still
  // matches; an empty string matches nothing.
  for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
    if (glRenderer.find(name) != std::string_view::npos) return true;
  return false;
}

void DeclareAllSettings(SettingsFile& settings) {
  DeclareGraphicsSettings(settings);
  DeclareAudioSettings(settings);
  DeclareInputSettings(settings);
  // Read and reported by their own services; declared so the first run writes them too.
  DeclareGameServicesIds(settings);
  DeclareLocalAdServiceSettings(settings);
}

WindowSettings LoadWindowSettings(const std::filesystem::path& dataFolder, const Options& options, Log& log) {
  SettingsFile settings(dataFolder / "settings.ini");
  // Must come before the load, which needs the declared defaults to write a first file and to fall
  // back on for bad values.
  DeclareAllSettings(settings);
  LoadSettingsReporting(settings, {kGameServicesSettingsSection, kAdvertsSettingsSection}, log);
  // The options change only the returned copy, after the load, so a --size given for one run does
  // not alter `settings`.
  return {WithCommandLine(ReadGraphicsSettings(settings), options), ReadInputBindings(settings)};
}

}  // namespace tr
