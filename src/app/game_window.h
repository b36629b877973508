#pragma once
// The game's SDL window with its OpenGL 3.3 core context, and the pacing of its frames:
// vsync where the driver gives it, otherwise a cap at the display's refresh rate.

#include <chrono>
#include <memory>
#include <string>
#include <variant>

#include "app/window_settings.h"

struct SDL_Window;

namespace tr {

class GameWindow {
 public:
  // Initialises SDL (video, controllers, joysticks) and opens the window; the reason,
  // ready for the player, when there is no display or no usable OpenGL.
  static std::variant<std::unique_ptr<GameWindow>, std::string> Open(const GraphicsSettings& graphics, bool vsync);
  GameWindow() = default;  // closed; Open makes a usable one
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  SDL_Window* window() const { return window_; }
  void* glContext() const { return context_; }
  // Pixels to draw into, and the window's size in interface points (they differ on HiDPI).
  void DrawableSize(int& width, int& height) const;
  void PointSize(int& width, int& height) const;
  bool vsync() const { return vsync_; }
  // The display's refresh interval (1/60 s when it does not say).
  double refreshSeconds() const;
  void Swap();
  void Resize(int width, int height);
  // Switched while the window is open (the options screen); false where it cannot be.
  bool SetFullscreen(bool fullscreen);
  bool SetVsync(bool vsync);

 private:
  bool sdl_ = false;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
};

// Keeps the frame loop at the display's pace. With vsync the swap already waits; a driver
// that accepts vsync but does not wait (a virtual display) is noticed over the first
// frames and capped like one without vsync. An interval of 0 never waits (benchmarks).
class FramePacer {
 public:
  FramePacer(double intervalSeconds, bool vsync);
  // Once a frame, right after the swap.
  void AfterSwap();
  bool capping() const { return cap_; }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::duration interval_;
  bool cap_;
  Clock::time_point next_;
  Clock::time_point probeStart_;
  int probed_ = 0;
};

}  // namespace tr
