/*
 * Brings up SDL, the window and its GL context in that order, answers size and refresh questions
 * from the live window, and holds the frame loop to an interval when swaps return early. Open
 * fills a GameWindow step by step, so a failure returns text and the destructor undoes just the
 * steps that were done. FramePacer calls no SDL: it gets the interval and the vsync outcome once,
 * then works from the clock in AfterSwap.
 */
#include "app/game_window.h"

#include <SDL.h>

#include <thread>

namespace tr {

namespace {

constexpr int kProbeFrames = 30;
constexpr double kDefaultRefreshHz = 60.0;

std::string NoWindow(const std::string& why) {
  return "cannot open a window (" + why + "); run with --headless to play without a display";
}

}  // namespace

std::variant<std::unique_ptr<GameWindow>, std::string> GameWindow::Open(const GraphicsSettings& graphics,
                                                                          bool vsync) {
  auto w = std::make_unique<GameWindow>();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0) return NoWindow(SDL_GetError());
  // Set only after SDL_Init succeeds; from here on an early return makes the destructor call
  // SDL_Quit.
  w->sdl_ = true;
  // Without a display SDL falls back to drawing off screen, where nobody would see the
  // game; that is only wanted when asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
    return NoWindow("no display found: DISPLAY and WAYLAND_DISPLAY are not set or not reachable");
  // The attributes come before the window because SDL applies them when it creates the window and
  // context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (graphics.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow("Trail Rider", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, graphics.windowWidth,
                                graphics.windowHeight, flags);
  if (!w->window_) return NoWindow(SDL_GetError());
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    return "cannot create an OpenGL 3.3 context (" + std::string(SDL_GetError()) +
           "); run with --headless to play without one";
  }
  // Needs the current context made just above. The flag records what the driver accepted, not what
  // was asked.
  w->vsync_ = vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!w->vsync_) SDL_GL_SetSwapInterval(0);
  return w;
}

GameWindow::~GameWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdl_) SDL_Quit();
}

void GameWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void GameWindow::PointSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

double GameWindow::refreshSeconds() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return 1.0 / mode.refresh_rate;
  return 1.0 / kDefaultRefreshHz;
}

void GameWindow::Swap() { SDL_GL_SwapWindow(window_); }

void GameWindow::Resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

FramePacer::FramePacer(double intervalSeconds, bool vsync)
    : interval_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(intervalSeconds))),
      cap_(!vsync && intervalSeconds > 0),
      next_(Clock::now()),
      probeStart_(next_) {}

void FramePacer::AfterSwap() {
  if (interval_ == Clock::duration::zero()) return;
  const Clock::time_point now = Clock::now();
  // Decides once, at the 30th swap. At 60 Hz, 30 frames should last about 500 ms; if they took
  // under 250 ms, the cap goes on and stays on.
  if (!cap_ && probed_ < kProbeFrames && ++probed_ == kProbeFrames) {
    // Frames much shorter than the refresh interval: the swap does not wait for the display.
    cap_ = (now - probeStart_) < interval_ * kProbeFrames / 2;
    next_ = now;
  }
  if (!cap_) return;
  // Steps from the last deadline, not from now, so a sleep that overruns slightly does not stretch
  // every later frame.
  next_ += interval_;
  if (next_ < now) next_ = now;  // a slow frame starts a new rhythm instead of racing to catch up
  std::this_thread::sleep_until(next_);
}

}  // namespace tr

namespace tr {

bool GameWindow::SetFullscreen(bool fullscreen) {
  return window_ && SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool GameWindow::SetVsync(bool vsync) {
  const bool set = SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0;
  // A FramePacer copies the flag when it is built, so a change here does not reach an existing
  // one.
  vsync_ = vsync && set;
  return set;
}

}  // namespace tr
