// Times the renderer on a scene in a real window, for the frame-time figures in reviews:
//
//   xvfb-run -a -s '-screen 0 1280x720x24' taskset -c 0,1
//       build/tests/platform/render/render_frame_timer content/phone.json 1 [frames] [--autopilot]
//       [--skid] [--shot FILE.png [--shot-low]]
//
// (one command line). --skid slides the vehicle round in circles with its tyres smoking,
// to look at smoke and skid marks; --shot saves the last frame drawn (High at full scale, or Low at half scale).
//
// It runs the scene with the engine's frame loop and, after a warm-up, times Draw plus
// glFinish (the GPU work included) for each preset and render scale, printing the median
// and the draw calls and triangles of the last frame. Not part of the test suite.

#include <SDL.h>
#include <sys/resource.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/game_components.h"
#include "app/run_facilities.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/open_audio.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/tyre_effects.h"
#include "platform/render/png_writer.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/screen.h"
#include "platform/store/preference_store.h"
#include "scenes/scene_list.h"

namespace {

// Processor time of the whole process (every rasteriser thread included), in ms.
double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
          static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0);
}

// The same for the calling thread alone: the part that does not spread over the cores.
double ThreadCpuMs() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
          static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0);
}

constexpr int kWidth = 1280, kHeight = 720;

// Drifts the vehicle round a circle and makes every tyre smoke and mark the ground.
void Slide(tr::Engine& engine) {
  using namespace tr;
  SceneObject* player = engine.FindWithTag("Player");
  if (!player) return;
  // The drive model would end the trails of tyres it does not see slipping.
  if (Component* drive = player->GetComponentByType("CarController")) drive->SetEnabled(false);
  if (PhysicsBody* body = player->GetComponent<PhysicsBody>(); body && body->created()) {
    const Vector3 forward = player->forward();
    body->SetVelocity(forward * 3.5f + player->right() * 1.5f + Vector3{0, body->velocity().y, 0});
    body->SetAngularVelocity({0, 0.9f, 0});
  }
  for (SceneObject* o : engine.AllObjects())
    for (TyreEffects* t : o->GetComponents<TyreEffects>())
      if (t->created() && o->IsLive()) t->EmitTyreSmoke();
}

struct Session {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  ~Session() {
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

}  // namespace

int main(int argc, char** argv) {
  using namespace tr;
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool autopilot = std::erase(args, std::string("--autopilot")) > 0;
  const bool skid = std::erase(args, std::string("--skid")) > 0;
  std::string shot;
  if (auto it = std::find(args.begin(), args.end(), std::string("--shot")); it != args.end() && it + 1 != args.end()) {
    shot = *(it + 1);
    args.erase(it, it + 2);
  }
  RenderSettings shotSettings;
  if (auto it = std::find(args.begin(), args.end(), std::string("--shot-low")); it != args.end()) {
    shotSettings = {GraphicsPreset::Low, 0.5f};
    args.erase(it);
  }
  if (args.empty()) {
    std::fprintf(stderr, "usage: render_frame_timer LIST.json [SCENE_INDEX] [FRAMES] [--autopilot]\n");
    return 2;
  }
  const int sceneIndex = args.size() > 1 ? std::stoi(args[1]) : 0;
  const int frames = args.size() > 2 ? std::stoi(args[2]) : 240;

  Session s;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "render_frame_timer: no display (%s)\n", SDL_GetError());
    return 2;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  s.window = SDL_CreateWindow("render timer", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
  if (s.window) s.gl = SDL_GL_CreateContext(s.window);
  if (!s.gl) {
    std::fprintf(stderr, "render_frame_timer: no OpenGL 3.3 context (%s)\n", SDL_GetError());
    return 2;
  }
  SDL_GL_SetSwapInterval(0);

  const std::filesystem::path data = std::filesystem::temp_directory_path() / "render_frame_timer";
  std::filesystem::create_directories(data);
  const ComponentRegistry registry = GameComponents();
  SceneList scenes = SceneList::Load(args[0], registry);
  PreferenceStore prefs = PreferenceStore::Open(data);
  HeadlessDevice device;
  EngineServices services;
  services.prefs = &prefs;
  services.device = &device;
  services.scenes = &scenes;
  std::unique_ptr<AudioDevice> audio = MakeSilentAudio();
  Screen screen(kWidth, kHeight);
  Engine engine(services);
  engine.SetService<Screen>(&screen);
  engine.SetService<AudioDevice>(audio.get());
  RunFacilities facilities(engine, data);
  engine.ReplaceScene(scenes.Build(engine, sceneIndex));
  Log log;
  GlRenderer renderer(log);
  AutopilotKeeper pilot;

  auto frame = [&]() -> double {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    if (autopilot) pilot.BeforeFrame(engine);
    if (skid) Slide(engine);
    engine.RunFrame(1.0 / 60.0);
    const auto start = std::chrono::steady_clock::now();
    renderer.Draw(engine, kWidth, kHeight);
    glFinish();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    SDL_GL_SwapWindow(s.window);
    return ms;
  };
  for (int i = 0; i < 60; ++i) frame();

  const struct {
    const char* name;
    RenderSettings settings;
  } configs[] = {{"High 1.0", {GraphicsPreset::High, 1.0f}},
                 {"High 0.5", {GraphicsPreset::High, 0.5f}},
                 {"Low 1.0", {GraphicsPreset::Low, 1.0f}},
                 {"Low 0.5", {GraphicsPreset::Low, 0.5f}}};
  for (const auto& c : configs) {
    renderer.SetSettings(c.settings);
    for (int i = 0; i < 10; ++i) frame();  // new meshes and targets are made outside the timing
    std::vector<double> times;
    const double cpuStart = ProcessCpuMs(), mainStart = ThreadCpuMs();
    for (int i = 0; i < frames; ++i) times.push_back(frame());
    const double cpuPerFrame = (ProcessCpuMs() - cpuStart) / frames;
    const double mainPerFrame = (ThreadCpuMs() - mainStart) / frames;
    std::sort(times.begin(), times.end());
    // Processor time counts the simulation and the swap too; on a busy machine it is
    // steadier than the wall clock.
    std::printf("%-9s median %.2f ms  p90 %.2f ms  cpu %.2f ms/frame (main thread %.2f)  draw calls %d  triangles %d\n",
                c.name, times[times.size() / 2], times[times.size() * 9 / 10], cpuPerFrame, mainPerFrame,
                renderer.lastFrameStats().drawCalls, renderer.lastFrameStats().triangles);
  }
  if (skid)
    for (SceneObject* o : engine.AllObjects())
      for (TyreEffects* t : o->GetComponents<TyreEffects>())
        std::printf("%s: %zu puffs, %zu skid pieces; last puff at %.2f %.2f %.2f\n", o->name().c_str(),
                    t->record().SmokePuffs().size(), t->record().SkidSegments().size(),
                    t->record().SmokePuffs().back().position.x, t->record().SmokePuffs().back().position.y,
                    t->record().SmokePuffs().back().position.z);
  if (!shot.empty()) {
    renderer.SetSettings(shotSettings);
    for (int i = 0; i < 60; ++i) frame();
    renderer.Draw(engine, kWidth, kHeight);  // read before a swap leaves the back buffer undefined
    if (auto error = WritePngFile(shot, renderer.ReadFrame(kWidth, kHeight))) std::fprintf(stderr, "%s\n", error->c_str());
  }
  return 0;
}
