#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <iostream>
#include <limits>

#include <nlohmann/json.hpp>

#include "app/autopilot.h"
#include "app/frame_figures.h"
#include "app/frame_times.h"
#include "app/headless_figures.h"
#include "app/on_screen_actions.h"
#include "app/run.h"
#include "app/run_facilities.h"
#include "app/scenario_runner.h"
#include "app/scripted_keyboard.h"
#include "menus/adverts.h"
#include "menus/game_services_ids.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/open_audio.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_scene.h"
#include "platform/services/local_ad_service.h"
#include "platform/services/local_game_services.h"
#include "platform/store/preference_store.h"
#include "platform/ui/interface_focus.h"
#include "scenes/field_access.h"
#include "scenes/scene_error.h"
#include "scenes/scene_file.h"
#include "scenes/scene_list.h"
#include "state/first_run.h"
#include "state/pref_keys.h"

namespace tr {

namespace {

constexpr double kDefaultHeadlessSeconds = 60.0;

}  // namespace

void LoadFirstScene(Engine& engine, RunContext& ctx) {
  // The first start of any flow stores the stock vehicle, as the phone menu's first run
  // does: a course entered straight on a fresh data folder has a top speed to ride with.
  if (ctx.prefs.GetInt(keys::FirstTime, 0) == 0) StoreStockVehicle(ctx.prefs);
  int index = 0;
  if (ctx.options.scene) {
    const std::string& s = *ctx.options.scene;
    bool numeric = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    if (numeric) {
      const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), index);
      if (error != std::errc() || end != s.data() + s.size() || index >= ctx.scenes.count())
        throw UsageError("--scene " + s + ": the scene list " + ctx.scenes.listFile().string() + " has " +
                         std::to_string(ctx.scenes.count()) + " scenes");
    } else {
      index = ctx.scenes.IndexOfFile(s);
      if (index < 0) {
        // A scene file outside the list plays on its own, with no build index.
        engine.ReplaceScene(BuildSceneFile(engine, ctx.registry, s, -1));
        return;
      }
    }
  }
  if (ctx.scenes.count() == 0) throw UsageError("the scene list " + ctx.scenes.listFile().string() + " is empty");
  engine.ReplaceScene(ctx.scenes.Build(engine, index));
}

int RunHeadless(RunContext& ctx) {
  const Options& o = ctx.options;
  HeadlessDevice device;
  EngineServices services;
  services.prefs = &ctx.prefs;
  services.device = &device;
  services.scenes = &ctx.scenes;
  // Declared before the engine so that it outlives every audio source.
  std::unique_ptr<AudioDevice> audio = MakeSilentAudio();
  InterfaceFocus focus;  // keys' and pads' focus; outlives the engine's components
  Engine engine(services);
  engine.SetService<InterfaceFocus>(&focus);
  engine.SetService<AudioDevice>(audio.get());
  RunFacilities facilities(engine, ctx.prefs.File().parent_path());

  ScriptedKeyboard keyboard(LoadKeyboardBindings(ctx.prefs.File().parent_path(), engine.log()));
  // The screens that ask the window what its keys hold ask the script's keyboard here.
  engine.SetService<SdlInput>(&keyboard.mapping());
  struct Unregister {
    Engine& engine;
    ~Unregister() { engine.SetService<SdlInput>(nullptr); }
  } unregister{engine};
  std::optional<ScenarioRunner> runner;
  if (o.script) {
    runner.emplace(LoadScenario(*o.script), engine, ctx.prefs, ctx.out);
    runner->SetKeyboard([&](std::string_view key, bool down) { return keyboard.Feed(key, down, engine); });
    // A script's keyboard and pad events take the window's way to the game and its interface.
    runner->SetEventSink([&](const SDL_Event& e) { keyboard.Event(e, engine); });
  }

  // A run longer than the frame counter can count simply runs until stopped.
  constexpr long long kMostFrames = std::numeric_limits<long long>::max();
  const auto framesFor = [&](double seconds) {
    const double n = std::ceil(seconds / o.frameDt - 1e-9);
    return n < static_cast<double>(kMostFrames) ? static_cast<long long>(n) : kMostFrames;
  };
  long long frames = 0;
  if (o.frames)
    frames = *o.frames;
  else if (o.seconds)
    frames = framesFor(*o.seconds);
  else if (runner)
    frames = runner->lastFrame() < kMostFrames ? runner->lastFrame() + 1 : kMostFrames;
  else
    frames = framesFor(kDefaultHeadlessSeconds);
  if (runner && runner->lastFrame() >= frames) {
    engine.log().Line("note: the run ends at frame " + std::to_string(frames) +
                      ", before the script's commands at frame " + std::to_string(runner->lastFrame()));
  }

  LoadFirstScene(engine, ctx);

  // A benchmark measures the ride, not the making of the sounds.
  auto loadStart = std::chrono::steady_clock::now();
  if (o.benchmark) audio->PreloadClips();
  double loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - loadStart).count();

  // The first frame creates the scene (the terrain, its collider, the fixed boxes): that
  // is the course's build, reported on its own and left out of the ride's figures.
  HeadlessFigures figures(o.frameDt);
  auto start = std::chrono::steady_clock::now();
  auto frameStart = start;
  long long ran = 0;
  AutopilotKeeper autopilot;
  for (long long f = 0; f < frames; ++f) {
    // A frame's stored changes are kept together: a purchase or a reward is never half stored.
    PreferenceStore::WriteGroup frameWrites(ctx.prefs);
    if (runner) runner->RunFrameCommands(f);
    if (o.autopilot) autopilot.BeforeFrame(engine, &keyboard);
    keyboard.BeforeFrame(static_cast<float>(o.frameDt), engine, focus);
    engine.RunFrame(o.frameDt);
    facilities.CommitFrameWrites(frameWrites);
    audio->Update(o.frameDt);
    ++ran;
    if (o.benchmark) {
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
      figures.Add(f, seconds, engine.time().timeScale() > 0.0f && engine.FindWithTag("Player"));
      // The bookkeeping is no part of the next frame.
      frameStart = std::chrono::steady_clock::now();
    }
    if (engine.quitRequested()) break;
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  if (o.benchmark) {
    double simulated = static_cast<double>(ran) * o.frameDt;
    nlohmann::json b = BenchmarkLine("headless", ran, simulated, wall, loadSeconds);
    // The ride's own ratio: the frames after the build.
    const double rideWall = wall - figures.buildSeconds();
    b["ratio"] = ran > 1 && rideWall > 0 ? static_cast<double>(ran - 1) * o.frameDt / rideWall : 0.0;
    figures.AddTo(b);
    ctx.out << b.dump() << '\n';
  }
  return facilities.FinishStoring(ctx.prefs);
}

}  // namespace tr
