// The windowed game: an SDL window with an OpenGL 3.3 core context, the engine's frame
// loop at the display's refresh rate, and keyboard and controller input.

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <iostream>
#include <memory>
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
#include "platform/services/local_ad_service.h"
#include "platform/services/local_game_services.h"
#include "platform/store/preference_store.h"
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

  SdlDevice device;
  EngineServices services;
  services.prefs = &ctx.prefs;
  services.device = &device;
  services.scenes = &ctx.scenes;
  // No sound card is an ordinary case: the device then plays silent and says so once.
  Log log;
  services.log = &log;
  std::unique_ptr<AudioDevice> audio = OpenAudioForWindow(log);
  Engine engine(services);
  engine.SetService<AudioDevice>(audio.get());
  RunFacilities facilities(engine, ctx.prefs.File().parent_path());
  LoadFirstScene(engine, ctx);

  InputBindings bindings = LoadInputBindings(ctx);
  SdlDevices inputDevices(UsesDeviceAccelerometer(bindings.tilt.source),
                          UsesControllerAccelerometer(bindings.tilt.source));
  SdlInput input(std::move(bindings), &inputDevices);

  Uint64 last = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  bool running = true;
  AutopilotKeeper autopilot;
  while (running && !engine.quitRequested()) {
    if (ctx.options.autopilot) autopilot.BeforeFrame(engine);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      input.ProcessEvent(e, engine.input());
    }

    Uint64 now = SDL_GetPerformanceCounter();
    double dt = std::clamp(static_cast<double>(now - last) / frequency, 1e-4, 0.1);
    last = now;
    input.Update(static_cast<float>(dt), engine.input());
    engine.RunFrame(dt);
    audio->Update(dt);
    facilities.adService().Update();

    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window.get(), &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.55f, 0.72f, 0.88f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window.get());
  }
  return 0;
}

}  // namespace tr
