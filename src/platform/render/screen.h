#pragma once
// The size of the screen the game draws on, in pixels.
//
// The window registers one Screen on the engine and keeps it up to date when it is
// resized; without a window (headless runs, tests) the screen is 1280x720.

#include "platform/core/engine.h"

namespace tr {

class Screen {
 public:
  static constexpr int kHeadlessWidth = 1280;
  static constexpr int kHeadlessHeight = 720;

  constexpr Screen() = default;
  constexpr Screen(int width, int height) : width_(width), height_(height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

  // The screen registered on the engine, or the headless 1280x720 one.
  static Screen Of(const Engine& engine);

 private:
  int width_ = kHeadlessWidth;
  int height_ = kHeadlessHeight;
};

}  // namespace tr
