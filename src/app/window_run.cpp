// The windowed game: the engine's frame loop in an SDL window at the display's refresh
// rate, with keyboard, mouse, controller and cabinet input; optionally driven by a
// scenario or the autopilot, for a set number of frames or seconds, with a benchmark line
// or a screenshot at the end.

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/auto_preset.h"
#include "app/autopilot.h"
#include "app/content_paths.h"
#include "app/frame_figures.h"
#include "app/game_window.h"
#include "app/interface_timing.h"
#include "app/on_screen_actions.h"
#include "app/run.h"
#include "app/run_facilities.h"
#include "app/scenario_runner.h"
#include "app/screenshot.h"
#include "app/window_settings.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/open_audio.h"
#include "platform/core/engine.h"
#include "platform/input/input_state.h"
#include "platform/input/sdl_devices.h"
#include "platform/input/sdl_input.h"
#include "platform/render/gl_renderer.h"
#include "platform/input/input_settings.h"
#include "platform/render/png_writer.h"
#include "platform/render/screen.h"
#include "platform/store/preference_store.h"
#include "platform/ui/imgui_layer.h"
#include "platform/ui/interface_focus.h"
#include "scenes/scene_list.h"

namespace tr {

namespace {

constexpr int kNoWindow = 2;
// A frame longer than this (a stall, a dragged window) counts as this long, so the fixed
// physics step underneath never has to catch up with more than a few steps.
constexpr double kLongestFrame = 0.1;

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

bool UsesDeviceAccelerometer(TiltSource s) { return s == TiltSource::Auto || s == TiltSource::Sensor; }
bool UsesControllerAccelerometer(TiltSource s) { return s == TiltSource::Auto || s == TiltSource::Controller; }

// Saves the frame just drawn (and where its texts sit); false when it cannot.
bool SaveScreenshot(const ScreenshotRequest& request, GlRenderer& renderer, const ImGuiLayer& interfaceLayer,
                    const GameWindow& window, int width, int height) {
  glFinish();
  if (std::optional<std::string> error = WritePngFile(request.file, renderer.ReadFrame(width, height))) {
    std::cerr << "trailrider: screenshot: " << *error << "\n";
    return false;
  }
  if (request.layout) {
    int pw = 0, ph = 0;
    window.PointSize(pw, ph);
    std::ofstream out(*request.layout, std::ios::trunc);
    out << LayoutOfTexts(interfaceLayer.drawnTexts(), static_cast<float>(pw), static_cast<float>(ph), width, height)
               .dump(1)
        << "\n";
    if (!out) {
      std::cerr << "trailrider: screenshot layout: cannot write " << request.layout->string() << "\n";
      return false;
    }
  }
  std::cerr << "trailrider: saved frame " << request.frame << " (" << width << "x" << height << ") to "
            << request.file.string() << "\n";
  return true;
}

}  // namespace

int RunWindow(RunContext& ctx) {
  const Options& o = ctx.options;
  Log log;
  const std::filesystem::path dataFolder = ctx.prefs.File().parent_path();
  WindowSettings settings = LoadWindowSettings(dataFolder, o, log);

  // A benchmark measures what a frame costs, so it does not wait for the display.
  auto opened = GameWindow::Open(settings.graphics, settings.graphics.vsync && !o.benchmark);
  if (auto* why = std::get_if<std::string>(&opened)) {
    std::cerr << "trailrider: " << *why << "\n";
    return kNoWindow;
  }
  std::unique_ptr<GameWindow> window = std::move(std::get<std::unique_ptr<GameWindow>>(opened));
  const std::optional<ScreenshotRequest> screenshot = ReadScreenshotRequest();

  SdlDevice device;
  EngineServices services;
  services.prefs = &ctx.prefs;
  services.device = &device;
  services.scenes = &ctx.scenes;
  services.log = &log;
  // No sound card is an ordinary case: the device then plays silent and says so once.
  std::unique_ptr<AudioDevice> audio = OpenAudioForWindow(log);
  Screen screen;  // kept up to date with the drawable size; outlives the engine's components
  {
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    screen.SetSize(w, h);
  }
  InterfaceFocus focus;  // keys' and pads' focus; outlives the engine's components
  Engine engine(services);
  engine.SetService<Screen>(&screen);
  engine.SetService<AudioDevice>(audio.get());
  RunFacilities facilities(engine, dataFolder);
  // The interface layer draws the scenes' texts, buttons and images and serves the
  // components' immediate-mode passes (registered before any scene asks for it).
  ImGuiLayer interfaceLayer(engine, window->window(), window->glContext(), ContentFolder() / "previews");
  interfaceLayer.RecordTexts(screenshot && screenshot->layout);
  std::optional<InterfaceTiming> interfaceTiming;
  if (o.benchmark && InterfaceTimingAsked()) interfaceTiming.emplace(engine, interfaceLayer);

  std::optional<ScenarioRunner> runner;
  if (o.script) runner.emplace(LoadScenario(*o.script), engine, ctx.prefs, ctx.out);
  LoadFirstScene(engine, ctx);
  const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const bool softwareRenderer = rendererName && IsSoftwareRenderer(rendererName);
  AutoPreset autoPreset(softwareRenderer);
  if (settings.graphics.autoPreset) {
    settings.graphics.render.preset = autoPreset.preset();
    log.Line(std::string("graphics: ") + (rendererName ? rendererName : "unknown renderer") + ", high preset" +
             (softwareRenderer ? ", low if its frames do not keep up" : "") +
             " (set preset in settings.ini to choose)");
  }
  GlRenderer renderer(log, settings.graphics.render);

  SdlDevices inputDevices(UsesDeviceAccelerometer(settings.bindings.tilt.source),
                          UsesControllerAccelerometer(settings.bindings.tilt.source));
  // Renewed when the player rebinds a key or button.
  auto keyHints = KeyHints(settings.bindings, false), padHints = KeyHints(settings.bindings, true);
  bool padInUse = false;
  interfaceLayer.SetKeyHints(keyHints);
  SdlInput input(std::move(settings.bindings), &inputDevices);
  engine.SetService<SdlInput>(&input);  // the cabinet's input test shows the pedals it holds
  // A script that sets the steering axis or the tilt, or the autopilot, steers itself; the
  // live devices would overwrite it every frame. Keys and buttons still reach the game.
  const bool liveAxes = !(runner && runner->setsAxes()) && !o.autopilot;
  // The options screens' changes, applied at once.
  bool autoChosen = settings.graphics.autoPreset;
  bool fullscreenNow = settings.graphics.fullscreen;
  bool vsyncWanted = settings.graphics.vsync;
  facilities.playerSettings().AddListener([&](const std::vector<std::string>& sections) {
    PlayerSettings& player = facilities.playerSettings();
    const SettingsFile& file = player.settings();
    for (const std::string& section : sections) {
      if (section == "keyboard" || section == "controller") {
        InputBindings bindings = ReadInputBindings(file);
        keyHints = KeyHints(bindings, false);
        padHints = KeyHints(bindings, true);
        interfaceLayer.SetKeyHints(padInUse ? padHints : keyHints);
        input.SetBindings(std::move(bindings), InputOf(engine));
      }
      if (section != "graphics") continue;
      GraphicsSettings g = ReadGraphicsSettings(file);
      autoChosen = g.autoPreset;
      if (g.autoPreset) g.render.preset = autoPreset.preset();
      renderer.SetSettings(g.render);
      std::string note = "APPLIED";
      if (g.fullscreen != fullscreenNow) {
        if (window->SetFullscreen(g.fullscreen)) {
          fullscreenNow = g.fullscreen;
        } else {
          note = "SAVED; THE WINDOW CANNOT SWITCH NOW, IT OPENS SO AT THE NEXT START";
        }
      }
      if (g.vsync != vsyncWanted) {
        vsyncWanted = g.vsync;
        if (!window->SetVsync(g.vsync) && g.vsync) note = "SAVED; THIS DISPLAY HAS NO VSYNC, FRAMES STAY CAPPED TO ITS RATE";
      }
      player.SetNote(note);
    }
  });
  OnScreenActions onScreen;
  engine.SetService<InterfaceFocus>(&focus);
  // Synthetic keys of a scenario go the way the window's own events go.
  const auto feed = [&](const SDL_Event& e) {
    onScreen.Event(e);
    input.ProcessEvent(e, InputOf(engine));
  };
  if (runner) runner->SetEventSink(feed);
  AutopilotKeeper autopilot;
  FramePacer pacer(o.benchmark ? 0.0 : window->refreshSeconds(), window->vsync());

  double loadSeconds = 0;
  if (o.benchmark) {
    const auto loadStart = std::chrono::steady_clock::now();
    audio->PreloadClips();  // a benchmark measures the ride, not the making of the sounds
    loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - loadStart).count();
  }

  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  FrameFigures figures;
  double simulated = 0;
  long long frame = 0;
  const Scene* shownScene = nullptr;
  int status = 0;
  bool running = true;
  while (running && !engine.quitRequested()) {
    const Clock::time_point frameStart = Clock::now();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      // The ride buttons show the keys or the pad's buttons, whichever was used last.
      const bool pad = e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERAXISMOTION;
      if ((pad || e.type == SDL_KEYDOWN) && pad != padInUse) {
        padInUse = pad;
        interfaceLayer.SetKeyHints(pad ? padHints : keyHints);
      }
      // A pointer on an interface element is the interface's, not the game's.
      if (!interfaceLayer.ProcessEvent(e)) feed(e);
    }
    if (!running) break;

    const Clock::time_point now = Clock::now();
    const double wallDt = std::chrono::duration<double>(now - last).count();
    last = now;
    const double dt = o.frameDtGiven ? o.frameDt : std::clamp(wallDt, 1e-4, kLongestFrame);
    if (liveAxes) input.Update(static_cast<float>(dt), InputOf(engine));
    if (runner) runner->RunFrameCommands(frame);
    onScreen.BeforeFrame(input, engine, focus);
    if (o.autopilot) autopilot.BeforeFrame(engine);

    int w = 0, h = 0;
    window->DrawableSize(w, h);
    if (w > 0 && h > 0) screen.SetSize(w, h);
    PreferenceStore::WriteGroup frameWrites(ctx.prefs);  // the frame's stored changes, kept together
    engine.RunFrame(dt);
    audio->Update(dt);
    facilities.adService().Update();
    facilities.CommitFrameWrites(frameWrites);
    simulated += dt;
    ++frame;

    const bool visible = w > 0 && h > 0;  // a minimised window has nothing to draw into
    const bool shotDue = screenshot && frame == screenshot->frame;
    if (visible) {
      renderer.Draw(engine, w, h);
      if (shotDue && screenshot->sceneryOnly) {
        if (!SaveScreenshot(*screenshot, renderer, interfaceLayer, *window, w, h)) status = 1;
        running = false;
      }
      if (interfaceTiming) interfaceTiming->BeforeDrawing();
      interfaceLayer.RenderDrawData();
      if (interfaceTiming) interfaceTiming->AfterDrawing(frame > 1);
    }
    if (screenshot && screenshot->resize && frame == screenshot->resizeFrame())
      window->Resize(screenshot->resize->width, screenshot->resize->height);
    if (shotDue && (!visible || !screenshot->sceneryOnly)) {
      if (!visible || !SaveScreenshot(*screenshot, renderer, interfaceLayer, *window, w, h)) status = 1;
      running = false;
    }
    window->Swap();
    if (!visible) SDL_Delay(10);
    // What the frame cost before any wait for the display decides the auto preset.
    if (const Scene* scene = &engine.currentScene(); scene != shownScene) {
      shownScene = scene;
      autoPreset.SceneChanged();
    }
    if (visible && autoPreset.AddFrame(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count()) &&
        autoChosen) {
      RenderSettings r = renderer.settings();
      r.preset = autoPreset.preset();
      renderer.SetSettings(r);
      char line[160];
      std::snprintf(line, sizeof line, "graphics: high takes %.1f ms a frame here, over %.1f ms; low preset from now on",
                    autoPreset.measuredMs(), AutoPreset::kBudgetMs);
      log.Line(line);
    }
    pacer.AfterSwap();
    // The first frame makes every mesh and shader: it is not what a frame costs. Kept
    // only for the benchmark line, so a long ride does not grow a list of every frame.
    if (o.benchmark && frame > 1) {
      figures.Add(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count(),
                  renderer.lastFrameStats().drawCalls, renderer.lastFrameStats().triangles);
    }

    if (o.frames && frame >= *o.frames) running = false;
    if (o.seconds && simulated + 1e-9 >= *o.seconds) running = false;
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();

  if (o.benchmark) {
    nlohmann::json b = BenchmarkLine("window", frame, simulated, wall, loadSeconds);
    b["frame_ms_median"] = figures.MedianMs();
    b["frame_ms_p99"] = figures.P99Ms();
    b["draw_calls"] = figures.MedianDrawCalls();
    b["triangles"] = figures.MedianTriangles();
    b["preset"] = renderer.settings().preset == GraphicsPreset::Low ? "low" : "high";  // the one drawn at the end
    b["render_scale"] = settings.graphics.render.renderScale;
    b["width"] = screen.width();
    b["height"] = screen.height();
    if (interfaceTiming) interfaceTiming->AddTo(b);
    ctx.out << b.dump() << '\n';
  }
  return std::max(status, facilities.FinishStoring(ctx.prefs));
}

}  // namespace tr
