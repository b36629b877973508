// The windowed game: an SDL window with an OpenGL 3.3 core context, the engine's frame
// loop at the display's refresh rate, and keyboard and controller input.

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/autopilot.h"
#include "app/run.h"
#include "app/run_facilities.h"
#include "menus/adverts.h"
#include "menus/game_services_ids.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/open_audio.h"
#include "platform/core/engine.h"
#include "platform/core/settings_file.h"
#include "platform/input/input_settings.h"
#include "platform/input/sdl_devices.h"
#include "platform/input/sdl_input.h"
#include "platform/physics/physics_scene.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/png_writer.h"
#include "platform/render/screen.h"
#include "platform/services/local_ad_service.h"
#include "platform/services/local_game_services.h"
#include "platform/store/preference_store.h"
#include "platform/ui/imgui_layer.h"
#include "scenes/scene_list.h"

namespace tr {

namespace {

constexpr int kNoWindow = 2;

struct SdlSession {
  bool ok = false;
  SdlSession() { ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) == 0; }
  ~SdlSession() { SDL_Quit(); }
};

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct ContextDeleter {
  void operator()(void* c) const { SDL_GL_DeleteContext(c); }
};

class SdlDevice : public Device {
 public:
  void HidePointer() override { SDL_ShowCursor(SDL_DISABLE); }
  void KeepScreenAwake(bool on) override {
    if (on)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
};

// The input bindings come from settings.ini beside the stored settings; its problems are
// reported and the settings concerned keep their defaults.
InputBindings LoadInputBindings(const RunContext& ctx) {
  SettingsFile settings(ctx.prefs.File().parent_path() / "settings.ini");
  DeclareInputSettings(settings);
  DeclareGameServicesIds(settings);  // read by the games service; declared so the file lists it
  DeclareLocalAdServiceSettings(settings);
  for (const SettingsProblem& problem : settings.Load()) std::cerr << problem.ToString() << "\n";
  return ReadInputBindings(settings);
}

// A screenshot for tests and docs: TRAILRIDER_SCREENSHOT=FILE.png makes the window run
// save the frame numbered TRAILRIDER_SCREENSHOT_FRAME (counted from 1, default 120) as
// PNG and quit. Environment variables rather than options keep the command line as it is.
struct ScreenshotRequest {
  std::string file;
  int frame = 120;
};

std::optional<ScreenshotRequest> ReadScreenshotRequest() {
  const char* file = std::getenv("TRAILRIDER_SCREENSHOT");
  if (!file || !*file) return std::nullopt;
  ScreenshotRequest request{file};
  if (const char* frame = std::getenv("TRAILRIDER_SCREENSHOT_FRAME"); frame && *frame) {
    char* end = nullptr;
    const long n = std::strtol(frame, &end, 10);
    if (*end != '\0' || n < 1 || n > 1000000) {
      std::cerr << "trailrider: TRAILRIDER_SCREENSHOT_FRAME: '" << frame << "' is not a frame number from 1; using "
                << request.frame << "\n";
    } else {
      request.frame = static_cast<int>(n);
    }
  }
  return request;
}

bool UsesDeviceAccelerometer(TiltSource s) { return s == TiltSource::Auto || s == TiltSource::Sensor; }
bool UsesControllerAccelerometer(TiltSource s) { return s == TiltSource::Auto || s == TiltSource::Controller; }

}  // namespace

int RunWindow(RunContext& ctx) {
  const Options& o = ctx.options;
  SdlSession sdl;
  if (!sdl.ok) {
    std::cerr << "trailrider: cannot open a window (" << SDL_GetError()
              << "); run with --headless to play without a display\n";
    return kNoWindow;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<SDL_Window, WindowDeleter> window(
      SDL_CreateWindow("Trail Rider", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags));
  if (!window) {
    std::cerr << "trailrider: cannot open a window (" << SDL_GetError()
              << "); run with --headless to play without a display\n";
    return kNoWindow;
  }
  std::unique_ptr<void, ContextDeleter> gl(SDL_GL_CreateContext(window.get()));
  if (!gl) {
    std::cerr << "trailrider: cannot create an OpenGL 3.3 context (" << SDL_GetError()
              << "); run with --headless to play without one\n";
    return kNoWindow;
  }
  SDL_GL_SetSwapInterval(1);
  const std::optional<ScreenshotRequest> screenshot = ReadScreenshotRequest();

  SdlDevice device;
  EngineServices services;
  services.prefs = &ctx.prefs;
  services.device = &device;
  services.scenes = &ctx.scenes;
  // No sound card is an ordinary case: the device then plays silent and says so once.
  Log log;
  services.log = &log;
  std::unique_ptr<AudioDevice> audio = OpenAudioForWindow(log);
  Screen screen;  // kept up to date with the drawable size; outlives the engine's components
  {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window.get(), &w, &h);
    screen.SetSize(w, h);
  }
  Engine engine(services);
  engine.SetService<Screen>(&screen);
  engine.SetService<AudioDevice>(audio.get());
  RunFacilities facilities(engine, ctx.prefs.File().parent_path());
  // The interface layer draws the scenes' texts, buttons and images and serves the
  // components' immediate-mode passes (registered before any scene asks for it); it
  // needs the GL context made above.
  ImGuiLayer interfaceLayer(engine, window.get(), gl.get());
  LoadFirstScene(engine, ctx);
  GlRenderer renderer(log);

  InputBindings bindings = LoadInputBindings(ctx);
  SdlDevices inputDevices(UsesDeviceAccelerometer(bindings.tilt.source),
                          UsesControllerAccelerometer(bindings.tilt.source));
  SdlInput input(std::move(bindings), &inputDevices);

  Uint64 last = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  bool running = true;
  AutopilotKeeper autopilot;
  int framesDrawn = 0;
  Uint64 firstFrameEnd = 0;
  while (running && !engine.quitRequested()) {
    if (ctx.options.autopilot) autopilot.BeforeFrame(engine);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      // A pointer on an interface element is the interface's, not the game's.
      if (!interfaceLayer.ProcessEvent(e)) input.ProcessEvent(e, engine.input());
    }

    Uint64 now = SDL_GetPerformanceCounter();
    double dt = std::clamp(static_cast<double>(now - last) / frequency, 1e-4, 0.1);
    last = now;
    input.Update(static_cast<float>(dt), engine.input());
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window.get(), &w, &h);
    screen.SetSize(w, h);
    PreferenceStore::WriteGroup frameWrites(ctx.prefs);  // the frame's stored changes, kept together
    engine.RunFrame(dt);
    audio->Update(dt);
    facilities.adService().Update();
    facilities.CommitFrameWrites(frameWrites);

    renderer.Draw(engine, w, h);
    interfaceLayer.RenderDrawData();
    ++framesDrawn;
    if (screenshot && framesDrawn == screenshot->frame) {
      glFinish();
      const double meanMs = framesDrawn > 1 ? static_cast<double>(SDL_GetPerformanceCounter() - firstFrameEnd) /
                                                  frequency * 1000.0 / (framesDrawn - 1)
                                            : 0.0;
      if (std::optional<std::string> error = WritePngFile(screenshot->file, renderer.ReadFrame(w, h))) {
        std::cerr << "trailrider: screenshot: " << *error << "\n";
        return 1;
      }
      std::cerr << "trailrider: saved frame " << framesDrawn << " (" << w << "x" << h << ") to " << screenshot->file
                << "; mean frame " << meanMs << " ms\n";
      return 0;
    }
    SDL_GL_SwapWindow(window.get());
    if (framesDrawn == 1) firstFrameEnd = SDL_GetPerformanceCounter();
  }
  return 0;
}

}  // namespace tr
